#include "Files.h"
#include "PdfPage.h"

#include "PdfText.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBoundaryFinder>

#include <gtest/gtest.h>

#include <cerrno>

namespace {

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// One A4 page, in points from its top left corner, whose text a reader
// finds, and a picture placed by SetOrigin where the origin says.
TEST(PdfPage, IsOneA4PageInPointsWithItsTextAndPicturesInPlace)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("page.pdf");
    {
        TPdfPage page("陳小美 的紀錄");
        TCanvas &canvas = page.Canvas();
        canvas.Font.Name = "華康竹風體W4";
        canvas.Font.Height = 14;
        canvas.Font.Color = clBlack;
        canvas.TextOut(40, 40, "陳小美 <b>BMI</b> 25.95");
        // A square 50 points wide, drawn at 0, 0 of a picture placed at 300, 400.
        canvas.SetOrigin(300, 400);
        canvas.Brush = {clBlack, TBrushStyle::Solid};
        canvas.FillRect({0, 0, 50, 50});
        canvas.SetOrigin(0, 0);
        page.Save(path.toStdString());
    }
    const QByteArray bytes = bytesOf(path);
    EXPECT_TRUE(bytes.startsWith("%PDF-")) << bytes.left(8).toStdString();
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 1)
        << "one page";
    const QRegularExpressionMatch box =
        QRegularExpression(R"(/MediaBox\s*\[\s*0\s+0\s+([\d.]+)\s+([\d.]+)\s*\])").match(QString::fromLatin1(bytes));
    ASSERT_TRUE(box.hasMatch()) << "no page size";
    EXPECT_NEAR(box.captured(1).toDouble(), 595.3, 1.0) << "A4 is 210 mm wide";
    EXPECT_NEAR(box.captured(2).toDouble(), 841.9, 1.0) << "A4 is 297 mm high";

    // Markup in the text is written as it is typed.
    EXPECT_TRUE(PdfText(path).contains("陳小美 <b>BMI</b> 25.95")) << PdfText(path).toStdString();

    // At 72 dots per inch a dot is a point: the square lies at 300..350, 400..450.
    const QImage image = PdfPageImage(path, 72);
    ASSERT_FALSE(image.isNull());
    EXPECT_NEAR(image.width(), 595, 1);
    EXPECT_NEAR(image.height(), 842, 1);
    EXPECT_LT(qGray(image.pixel(325, 425)), 60) << "the square is not where its origin puts it";
    for (const QPoint outside : {QPoint(25, 25), QPoint(290, 425), QPoint(360, 425), QPoint(325, 460)})
        EXPECT_GT(qGray(image.pixel(outside)), 200) << outside.x() << "," << outside.y();
}

// A page that cannot be saved leaves nothing, and says why.
TEST(PdfPage, APageThatCannotBeSavedRaisesTheReasonAndLeavesNothing)
{
    QTemporaryDir dir;
    const String path = dir.filePath("no such folder/page.pdf").toStdString();
    TPdfPage page("x");
    page.Canvas().TextOut(10, 10, "x");
    try {
        page.Save(path);
        ADD_FAILURE() << "saved into a folder that does not exist";
    } catch (const EFileError &e) {
        EXPECT_EQ(e.Error, ENOENT);
    }
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
}

// A name too wide for the page's heading is cut where the reader sees a
// character end: an accent stays on its letter and an emoji sequence stays
// whole, and what is left with its "…" fits.
TEST(PdfPage, TextCutToAWidthKeepsEveryCharacterWhole)
{
    TPdfPage page("x");
    TCanvas &canvas = page.Canvas();
    canvas.Font.Name = "華康竹風體W4";
    canvas.Font.Height = 18;
    const String text = "Zoe\u0301 陳👩\u200D👩\u200D👧 e\u0301e\u0301👍🏽 林大華";
    const QString whole = QString::fromStdString(text);
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, whole);
    const int full = canvas.TextWidth(text);
    EXPECT_EQ(canvas.Elided(text, full), text) << "a text that fits stays whole";
    const String ellipsis = "…";
    int cuts = 0;
    for (int width = canvas.TextWidth(ellipsis); width < full; ++width) {
        const String cut = canvas.Elided(text, width);
        ASSERT_GE(cut.size(), ellipsis.size()) << width;
        ASSERT_EQ(cut.substr(cut.size() - ellipsis.size()), ellipsis) << cut;
        const QString kept = QString::fromStdString(cut.substr(0, cut.size() - ellipsis.size()));
        ASSERT_TRUE(whole.startsWith(kept)) << cut;
        characters.setPosition(int(kept.size()));
        EXPECT_TRUE(characters.isAtBoundary()) << "cut inside a character: " << cut;
        EXPECT_LE(canvas.TextWidth(cut), width) << cut;
        cuts += !kept.isEmpty();
    }
    EXPECT_GT(cuts, 10);
}

} // namespace
