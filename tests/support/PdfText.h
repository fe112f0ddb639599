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

// How many pages the PDF file at path has (pdfinfo).
inline int PdfPageCount(const QString &path)
{
    QProcess tool;
    tool.start("pdfinfo", {path});
    EXPECT_TRUE(tool.waitForFinished(30000)) << "pdfinfo (poppler-utils) is missing or hangs";
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    for (const QString &line : QString::fromUtf8(tool.readAllStandardOutput()).split('\n'))
        if (line.startsWith("Pages:"))
            return line.mid(6).trimmed().toInt();
    ADD_FAILURE() << "pdfinfo gave no number of pages";
    return 0;
}

// A page of the PDF file at path, the first unless another is named, at
// dpi dots per inch (pdftoppm).
inline QImage PdfPageImage(const QString &path, int dpi, int page = 1)
{
    QTemporaryDir out;
    QProcess tool;
    tool.start("pdftoppm", {"-r", QString::number(dpi), "-f", QString::number(page), "-l", QString::number(page), "-png",
                            "-singlefile", path, out.filePath("page")});
    EXPECT_TRUE(tool.waitForFinished(30000)) << "pdftoppm (poppler-utils) is missing or hangs";
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    return QImage(out.filePath("page.png"));
}
