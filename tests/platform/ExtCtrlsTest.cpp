#include "ExtCtrls.h"
#include "FormLoader.h"
#include "Forms.h"

#include "Modal.h"
#include "Pixels.h"

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>


namespace {

class TPictureForm : public TForm
{
public:
    TPaintBox *PaintBox1 = nullptr;
    std::function<void(TCanvas &)> draw;
    TFont fontSeen;

    TPictureForm() : TForm(nullptr)
    {
        TFormLoader::Load(*this, "TEST", "TPictureForm",
                          "object Test: TPictureForm\n"
                          "  Width = 200\n"
                          "  Height = 100\n"
                          "  object PaintBox1: TPaintBox\n"
                          "    Left = 10\n"
                          "    Top = 10\n"
                          "    Width = 60\n"
                          "    Height = 40\n"
                          "    Font.Height = 17\n"
                          "    OnPaint = Paint\n"
                          "  end\n"
                          "end\n",
                          {Field("PaintBox1", PaintBox1), Handler("Paint", &TPictureForm::Paint)});
    }

    void Paint(TObject *)
    {
        fontSeen = PaintBox1->Canvas().Font;
        if (draw)
            draw(PaintBox1->Canvas());
    }

    QImage Drawn() { return PaintBox1->Handle()->grab().toImage(); }
};

TEST(PaintBox, PaintsThroughItsHandlerWithItsOwnFont)
{
    TPictureForm form;
    form.draw = [](TCanvas &canvas) {
        canvas.Brush = {RGBColor(0, 0, 255), TBrushStyle::Solid};
        canvas.FillRect({5, 6, 15, 16});
    };
    const QImage image = form.Drawn();
    EXPECT_EQ(form.fontSeen.Height, 17);
    EXPECT_EQ(image.size(), QSize(60, 40));
    // Right and Bottom lie just outside the rectangle.
    EXPECT_EQ(image.pixelColor(5, 6), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(14, 15), QColor(0, 0, 255));
    EXPECT_NE(image.pixelColor(15, 15), QColor(0, 0, 255));
    EXPECT_NE(image.pixelColor(14, 16), QColor(0, 0, 255));
}

// A failing picture is reported after its paint, not from inside it, where
// the report's own event loop would paint it again; and only once while it
// keeps failing.
TEST(PaintBox, ReportsAFailingPaintOnceAfterThePaint)
{
    TPictureForm form;
    bool fail = true;
    form.draw = [&fail](TCanvas &) {
        if (fail)
            throw Exception("the picture failed");
    };
    DialogScript script({DialogScript::Click("OK"), DialogScript::Click("OK")});
    form.Drawn();
    EXPECT_TRUE(script.seen.empty()) << "a report opened in the middle of the paint";
    ProcessEventsUntilIdle();
    ASSERT_EQ(script.seen.size(), 1u);
    EXPECT_EQ(script.seen[0].text, "the picture failed.");
    form.Drawn();
    ProcessEventsUntilIdle();
    EXPECT_EQ(script.seen.size(), 1u) << "a picture that keeps failing is reported once";
    fail = false;
    form.Drawn();
    fail = true;
    form.Drawn();
    ProcessEventsUntilIdle();
    EXPECT_EQ(script.seen.size(), 2u) << "a new failure after a good paint is reported";
}

// Drawing on a canvas outside its paint handler is a fault of the caller,
// and it stops the program with a message saying what to do, in this build
// too, which like the program's is built with NDEBUG.
TEST(CanvasDeathTest, DrawingOutsideThePaintHandlerStopsWithItsMessage)
{
    // Qt has threads running, so the child starts afresh rather than forking.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TPictureForm form;
    EXPECT_DEATH(form.PaintBox1->Canvas().FillRect({0, 0, 1, 1}),
                 "TCanvas used outside a paint: draw on a control's Canvas only from within its OnPaint handler");
}

// Text too faint for what is behind it comes out dark enough to be read; a
// colour that can already be read is drawn as asked.
TEST(Canvas, TextOutMakesFaintTextLegibleOnItsBrush)
{
    TPictureForm form;
    const struct
    {
        TColor text, brush;
        bool keptAsAsked;
    } cases[] = {
        {RGBColor(230, 230, 230), clWhite, false},
        {RGBColor(255, 255, 0), RGBColor(255, 255, 255), false},
        {clBlack, clWhite, true},
        {clWhite, RGBColor(0, 0, 128), true},
    };
    for (const auto &c : cases) {
        form.draw = [&c](TCanvas &canvas) {
            canvas.Brush = {c.brush, TBrushStyle::Solid};
            canvas.FillRect({0, 0, 60, 40});
            canvas.Font.Color = c.text;
            canvas.TextOut(2, 2, "█");
        };
        const QImage image = form.Drawn();
        const QColor brush = image.pixelColor(59, 39);
        // The core of the full block is the text's colour as drawn.
        const QColor drawn = image.pixelColor(2 + form.PaintBox1->Canvas().TextWidth("█") / 2, 10);
        EXPECT_GE(Contrast(drawn, brush), 4.5) << std::hex << c.text;
        if (c.keptAsAsked) {
            EXPECT_EQ(drawn, RgbOf(c.text));
        }
    }
}

} // namespace
