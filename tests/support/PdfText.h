// What a PDF file holds, as poppler's tools (poppler-utils) read it: its
// text, and its first page rendered to an image, so that a test sees the
// file as a reader of it does rather than as the writer meant it.
#pragma once

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The text of the PDF file at path, in reading order (pdftotext); a tool
// that is missing or fails fails the test.
inline QString PdfText(const QString &path)
{
    QProcess tool;
    tool.start("pdftotext", {"-enc", "UTF-8", path, "-"});
    EXPECT_TRUE(tool.waitForFinished(30000)) << "pdftotext (poppler-utils) is missing or hangs";
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    return QString::fromUtf8(tool.readAllStandardOutput());
}

// The first page of the PDF file at path at dpi dots per inch (pdftoppm).
inline QImage PdfPageImage(const QString &path, int dpi)
{
    QTemporaryDir out;
    QProcess tool;
    tool.start("pdftoppm", {"-r", QString::number(dpi), "-png", "-singlefile", path, out.filePath("page")});
    EXPECT_TRUE(tool.waitForFinished(30000)) << "pdftoppm (poppler-utils) is missing or hangs";
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    return QImage(out.filePath("page.png"));
}
