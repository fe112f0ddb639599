#include "BandPicture.h"
#include "CategoryColors.h"

#include "Modal.h"
#include "Pixels.h"
#include "WindowFixture.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>

#include <gtest/gtest.h>

namespace {

TEST(BandPicture, BandsShareTheBarEqually)
{
    const TBandScale scale{10, 600, 6};
    for (int band = 0; band <= 6; ++band)
        EXPECT_EQ(BandEdge(scale, band), 10 + 100 * band);
    EXPECT_EQ(BandEdge({0, 401, 6}, 3), 200);
    EXPECT_EQ(BandEdge({0, 400, 4}, 3), 300);
}

// Within a band the marker lies in proportion between the band's cut-offs;
// past the ends of the adults' scale (14 and 40) it stays at the end it passed.
TEST(BandPicture, TheMarkerFollowsTheIndexExactly)
{
    const TBandScale scale{0, 600, 6};
    const struct
    {
        long long hundredths;
        int x, offScale;
    } cases[] = {
        {1399, 0, -1},  {1400, 0, 0},    {1625, 50, 0},   {1849, 99, 0},   {1850, 100, 0},
        {2249, 172, 0}, {2399, 199, 0},  {2400, 200, 0},  {2999, 399, 0},  {3000, 400, 0},
        {3500, 500, 0}, {3999, 599, 0},  {4000, 600, 0},  {4001, 600, 1},  {40236, 600, 1},
        {100, 0, -1},   {1000000000000, 600, 1},
    };
    for (const auto &c : cases) {
        const TMarker marker = MarkerPosition(scale, AdultStandard(), c.hundredths);
        EXPECT_EQ(marker.X, c.x) << c.hundredths;
        EXPECT_EQ(marker.OffScale, c.offScale) << c.hundredths;
    }
    // A 10-year-old boy's bands: 正常 from 14.5, 過重 from 20, 肥胖 from 22.7,
    // the scale from 10 to 27.7.
    const TBandScale four{0, 400, 4};
    const TStandard &boy = ChildStandard(TSex::Male, 20);
    const std::pair<long long, int> childCases[] = {
        {999, 0}, {1000, 0}, {1449, 99}, {1450, 100}, {1725, 150}, {2000, 200}, {2270, 300}, {2770, 400}, {2771, 400},
    };
    for (const auto &[hundredths, x] : childCases)
        EXPECT_EQ(MarkerPosition(four, boy, hundredths).X, x) << hundredths;
    EXPECT_EQ(MarkerPosition(four, boy, 999).OffScale, -1);
    EXPECT_EQ(MarkerPosition(four, boy, 2771).OffScale, 1);
}

// The marker always lies in the band of the category named beside it.
TEST(BandPicture, TheMarkerLiesInTheCategorysBand)
{
    for (const TPerson &person : {TPerson{}, ReadPerson("7", "6", TSex::Female, ""), ReadPerson("15", "", TSex::Male, "")})
        for (int height = 110; height <= 200; height += 3)
            for (int weight = 15; weight <= 130; ++weight) {
                const TAssessment a = Assess(height * 10, weight * 10, person);
                if (!a.Standard)
                    continue;
                const TBandScale scale{7, 389, int(a.Standard->Categories.size())};
                const TMarker marker = MarkerPosition(scale, *a.Standard, a.Hundredths);
                if (marker.OffScale != 0)
                    continue;
                EXPECT_GE(marker.X, BandEdge(scale, a.Category)) << height << "/" << weight;
                EXPECT_LE(marker.X, BandEdge(scale, a.Category + 1)) << height << "/" << weight;
            }
}

// A screen reader hears what the picture shows: the standard, the band the
// index falls in and whether it lies off the scale, the healthy weight for
// the height, and the scale's ends and bands.
TEST(BandPicture, DescribesInWordsWhatItShows)
{
    EXPECT_EQ(DescribeBandPicture(Assess(1700, 650), 1700),
              "BMI 分類圖，分類依衛生福利部國民健康署成人標準，適用於 18 歲以上。BMI 22.49 落在正常範圍"
              "（18.5 ≦ BMI < 24）。身高 170 公分的健康體重 53.5～69.3 公斤。刻度從 14 到 40：體重過輕、正常範圍、"
              "過重、輕度肥胖、中度肥胖、重度肥胖。");
    const struct
    {
        int height, weight;
        TPerson person;
        std::vector<String> parts;
    } cases[] = {
        {170, 40, {}, {"BMI 13.84 落在體重過輕（BMI < 18.5），低於圖的刻度。", "健康體重 53.5～69.3 公斤"}},
        {160, 130, {}, {"BMI 50.78 落在重度肥胖（BMI ≧ 35），高於圖的刻度。", "身高 160 公分"}},
        {124, 25, ReadPerson("7", "6", TSex::Female, ""),
         {"兒童及青少年標準（女生 7.5 歲）", "BMI 16.25 落在正常範圍", "：體重過輕、正常範圍、過重、肥胖。"}},
    };
    for (const auto &c : cases) {
        const String text = DescribeBandPicture(Assess(c.height * 10, c.weight * 10, c.person), c.height * 10);
        for (const String &part : c.parts)
            EXPECT_NE(text.find(part), String::npos) << text << " lacks " << part;
    }
}

class Picture : public WindowFixture
{
protected:
    QImage Drawn()
    {
        QApplication::processEvents();
        return form->PaintBox1->Handle()->grab().toImage();
    }
};

// What is drawn is what the functions above say: each band in its
// category's colour, and the pointer's tip over the index.
TEST_F(Picture, DrawsTheBandsAndThePointerWhereTheIndexIs)
{
    form->Show();
    const struct
    {
        int height, weight;
        const char *age;
    } cases[] = {{170, 65, ""}, {156, 73, ""}, {149, 41, ""}, {160, 120, ""}, {140, 35, "10"}, {140, 60, "10"}};
    form->RadioButton1->SetChecked(true);
    for (const auto &[height, weight, age] : cases) {
        SCOPED_TRACE(std::to_string(height) + "/" + std::to_string(weight) + " at " + age);
        form->Edit4->SetText(age);
        Analyse(std::to_string(height), std::to_string(weight));
        const TAssessment assessment = Assess(height * 10, weight * 10, ReadPerson(age, "", TSex::Male, ""));
        const TStandard &standard = *assessment.Standard;
        const int bands = int(standard.Categories.size());
        const QImage image = Drawn();
        const int line = QFontMetrics(form->PaintBox1->Handle()->font()).height();
        const TPictureLayout layout = PictureLayout(image.width(), line, bands);
        const TBandScale &scale = layout.Scale;

        // The bar's first and last rows in each band's colour.
        for (int band = 0; band < bands; ++band)
            for (int row : {layout.BarTop, layout.BarBottom - 1}) {
                const TColor c = CategoryColor(standard.Categories[band]);
                EXPECT_EQ(image.pixelColor(BandEdge(scale, band) + 1, row), RgbOf(c)) << "band " << band;
            }

        // The pointer above the bar: its widest row, the top one, is
        // centred on the marker.
        const QColor ink = form->PaintBox1->Handle()->palette().color(QPalette::WindowText);
        int left = -1, right = -1;
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, 0) == ink) {
                if (left < 0)
                    left = x;
                right = x;
            }
        const TMarker marker = MarkerPosition(scale, standard, assessment.Hundredths);
        ASSERT_GE(left, 0) << "no pointer drawn";
        EXPECT_EQ((left + right) / 2, marker.X);
    }
}

// Nothing drawn is cut at the picture's lower or right edge, at the designed
// size and on a screen so small that the window is scaled down.
TEST_F(Picture, FitsItsBox)
{
    form->Show();
    for (const auto &[height, weight] : {std::pair{170, 65}, std::pair{50, 2}, std::pair{140, 47}}) {
        SCOPED_TRACE(std::to_string(height) + "/" + std::to_string(weight));
        Analyse(std::to_string(height), std::to_string(weight));
        const QImage image = Drawn();
        const QRgb background = Commonest(ColorCounts(image));
        for (int x = 0; x < image.width(); ++x)
            for (int y : {image.height() - 2, image.height() - 1})
                ASSERT_EQ(image.pixel(x, y) | 0xFF000000u, background) << "ink at the foot, x " << x;
        for (int y = 0; y < image.height(); ++y)
            for (int x : {image.width() - 2, image.width() - 1})
                ASSERT_EQ(image.pixel(x, y) | 0xFF000000u, background) << "ink at the right edge, y " << y;
    }
}

TEST_F(Picture, HidesOnZeroNegativeBadTextAndAnyEdit)
{
    form->Show();
    auto shown = [this] { return form->PaintBox1->Handle()->isVisible(); };
    const struct
    {
        const char *height, *weight;
        bool dialog;
    } failures[] = {{"0", "65", true}, {"-170", "65", false}, {"170", "六十五", true}};
    for (const auto &[height, weight, dialog] : failures) {
        Analyse("170", "65");
        ASSERT_TRUE(shown());
        DialogScript script(dialog ? std::vector{DialogScript::Click("OK")} : std::vector<DialogScript::Step>{});
        Analyse(height, weight);
        EXPECT_FALSE(shown()) << height << "/" << weight;
    }
    Analyse("170", "65");
    form->Edit1->SetText("171");
    EXPECT_FALSE(shown()) << "after an edit";
}

} // namespace
