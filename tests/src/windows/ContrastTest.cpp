// Every text the program shows can be read on a light and on a dark desktop,
// and after the desktop turns dark while the program runs: measured on
// rendered pixels, each text reaches WCAG 2 AA contrast against what is
// behind it (4.5:1, or 3:1 for large text).
#include "BMI.h"
#include "BandPicture.h"
#include "CategoryColors.h"
#include "Dialogs.h"

#include "Modal.h"
#include "Pixels.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <memory>

namespace {

// The contrast of a rendered text: its background is the commonest colour
// of the area, its colour that of the pixel that stands out most (a glyph's
// core, which antialiasing leaves at the full colour).
double renderedContrast(const QImage &image)
{
    const QHash<QRgb, int> counts = ColorCounts(image);
    const QColor background = QColor::fromRgb(Commonest(counts));
    double best = 1.0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        best = std::max(best, Contrast(QColor::fromRgb(it.key()), background));
    return best;
}

struct Lowest
{
    double margin = 1e9; // measured ratio over the ratio needed
    double ratio = 0.0;
    std::string where;
};

// Measures every visible text of a window: labels, buttons, boxes and the
// caption of a group box, each on the area its text takes.
void measureWindow(QWidget *window, const std::string &scene, Lowest &lowest)
{
    auto measure = [&](QWidget *widget, const QRect &area, const QFont &font, const QString &what) {
        if (area.isEmpty())
            return;
        // Large text: 18 points, or 14 points when bold.
        const int pixels = QFontInfo(font).pixelSize();
        const double needed = pixels >= 24 || (font.bold() && pixels >= 19) ? 3.0 : 4.5;
        const double ratio = renderedContrast(widget->grab(area).toImage());
        const std::string where = scene + ": " + what.toStdString();
        EXPECT_GE(ratio, needed) << where;
        if (ratio / needed < lowest.margin)
            lowest = {ratio / needed, ratio, where};
    };
    for (QLabel *label : window->findChildren<QLabel *>())
        if (label->isVisible() && !label->text().isEmpty())
            measure(label, label->contentsRect(), label->font(), label->text().left(12));
    // A disabled button is drawn faint on purpose, as every desktop draws one
    // (WCAG 2 asks no contrast of a control that is not available).
    for (QPushButton *button : window->findChildren<QPushButton *>())
        if (button->isVisible() && button->isEnabled()) {
            // The caption alone, inside the button's bevel.
            const QRect text = button->fontMetrics().boundingRect(button->rect(), Qt::AlignCenter, button->text());
            measure(button, text, button->font(), button->text());
        }
    for (QLineEdit *edit : window->findChildren<QLineEdit *>())
        if (edit->isVisible() && !edit->text().isEmpty())
            measure(edit, edit->rect().adjusted(4, 3, -4, -3), edit->font(), edit->text().left(12));
    for (QGroupBox *box : window->findChildren<QGroupBox *>())
        if (box->isVisible())
            measure(box, QRect(0, 0, box->width(), box->fontMetrics().height()), box->font(), box->title());
}

// The picture's texts: each band's name on the band's colour, and the
// cut-offs and lines under the bar on the panel.
void measurePicture(TForm1 &form, const TStandard &standard, const std::string &scene, Lowest &lowest)
{
    QWidget *picture = form.PaintBox1->Handle();
    if (!picture->isVisible())
        return;
    const QImage image = picture->grab().toImage();
    const int line = QFontMetrics(picture->font()).height();
    const int bands = int(standard.Categories.size());
    const TPictureLayout layout = PictureLayout(image.width(), line, bands);
    const TBandScale &scale = layout.Scale;
    const int top = layout.BarTop;
    const int bottom = layout.BarBottom;
    ASSERT_EQ(image.pixelColor(BandEdge(scale, 0) + 1, top), RgbOf(CategoryColor(standard.Categories[0])))
        << scene << ": no bar in the picture";
    auto measure = [&](const QRect &area, const std::string &what) {
        const double ratio = renderedContrast(image.copy(area));
        const std::string where = scene + ": picture " + what;
        EXPECT_GE(ratio, 4.5) << where;
        if (ratio / 4.5 < lowest.margin)
            lowest = {ratio / 4.5, ratio, where};
    };
    for (int band = 0; band < bands; ++band)
        measure(QRect(QPoint(BandEdge(scale, band) + 1, top), QPoint(BandEdge(scale, band + 1) - 2, bottom - 1)),
                "band " + std::to_string(band));
    measure(QRect(0, bottom + line, image.width(), image.height() - bottom - line), "lines under the bar");
}

QPalette darkDesktop()
{
    // As a dark desktop theme sets it: light text on dark faces.
    const QColor text(0xE0, 0xE0, 0xE0);
    QPalette dark(text, QColor(0x35, 0x35, 0x35), QColor(0x4A, 0x4A, 0x4A), QColor(0x1A, 0x1A, 0x1A),
                  QColor(0x2F, 0x2F, 0x2F), text, QColor(0xFF, 0xFF, 0xFF), QColor(0x1E, 0x1E, 0x1E),
                  QColor(0x2B, 0x2B, 0x2B));
    dark.setColor(QPalette::Highlight, QColor(0x3D, 0xAE, 0xE9));
    dark.setColor(QPalette::HighlightedText, QColor(0x10, 0x10, 0x10));
    return dark;
}

class Contrast : public ::testing::TestWithParam<const char *>
{
protected:
    void SetUp() override
    {
        before_ = QApplication::palette();
        if (std::string(GetParam()) == "dark")
            QApplication::setPalette(darkDesktop());
    }
    void TearDown() override { QApplication::setPalette(before_); }

private:
    QPalette before_;
};

TEST_P(Contrast, EveryTextCanBeReadInTheWindowAndTheDialogs)
{
    const std::string desktop = GetParam();
    Lowest lowest;
    auto form = std::make_unique<TForm1>(nullptr);
    form->OnActivate = nullptr;
    form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form->Handle()));
    if (desktop == "turning dark") {
        QApplication::setPalette(darkDesktop());
        QApplication::processEvents();
        ASSERT_LT(qGray(form->Handle()->palette().color(QPalette::Window).rgb()), 128) << "the window follows the desktop";
    }


    // One result of each category of each standard, one that is no adult's,
    // and a waist's line.
    const struct
    {
        const char *height, *weight, *age, *waist;
    } results[] = {
        {"170", "50", "", ""},    {"170", "65", "", "95"}, {"170", "75", "", ""}, {"170", "85", "", ""},
        {"170", "95", "", ""},    {"170", "120", "", ""},  {"30", "300", "", ""}, {"140", "25", "10", ""},
        {"140", "35", "10", "70"}, {"140", "42", "10", ""}, {"140", "50", "10", ""},
    };
    form->RadioButton1->SetChecked(true);
    for (const auto &[height, weight, age, waist] : results) {
        form->Edit1->SetText(height);
        form->Edit2->SetText(weight);
        form->Edit4->SetText(age);
        form->Edit6->SetText(waist);
        static_cast<QPushButton *>(form->Button1->Handle())->click();
        const std::string scene = desktop + " window " + height + "/" + weight + (*age ? " at " : "") + age;
        measureWindow(form->Handle(), scene, lowest);
        measurePicture(*form, *age ? ChildStandard(TSex::Male, 20) : AdultStandard(), scene, lowest);
    }

    auto measureDialog = [&](const std::string &scene) {
        return [&, scene](QWidget *dialog) {
            measureWindow(dialog, desktop + " " + scene, lowest);
            ClickButton(dialog, Describe(dialog).buttons.front());
        };
    };
    WhenModal(measureDialog("message"));
    ShowMessage("請輸入數值");
    WhenModal(measureDialog("name box"));
    InputBox("請輸入使用者名稱", "姓名輸入   ", "請輸入姓名");
    WhenModal(measureDialog("confirmation"));
    Application->MessageBox("您的姓名是:陳大文", "姓名確認", MB_YESNO);
    WhenModal(measureDialog("report"));
    Application->MessageBox("'x' is not a valid integer value.", "Bmi", MB_OK | MB_ICONSTOP);

    std::cout << "lowest contrast on the " << desktop << " desktop: " << lowest.ratio << ":1 at " << lowest.where
              << std::endl;
}

INSTANTIATE_TEST_SUITE_P(Desktops, Contrast, ::testing::Values("light", "dark", "turning dark"),
                         [](const ::testing::TestParamInfo<const char *> &info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

} // namespace
