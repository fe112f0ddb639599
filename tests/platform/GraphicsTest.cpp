#include "GraphicsQt.h"

#include <QApplication>
#include <QHash>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The plain ways the faster ones must agree with: WCAG 2's formula with a
// power for each channel, a search a hundredth of the way at a time, and a
// count of each pixel in a hash.
double referenceLuminance(const QColor &color)
{
    auto channel = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
}

double referenceContrast(const QColor &a, const QColor &b)
{
    const double la = referenceLuminance(a), lb = referenceLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor referenceLegibleOn(const QColor &color, const QColor &background, double ratio)
{
    if (referenceContrast(color, background) >= ratio)
        return color;
    const QColor target = referenceLuminance(background) > 0.18 ? QColor(Qt::black) : QColor(Qt::white);
    QColor mixed = color;
    auto toward = [](int from, int to, double t) { return int(std::lround(from + (to - from) * t)); };
    for (int step = 1; step <= 100 && referenceContrast(mixed, background) < ratio; ++step) {
        const double t = step / 100.0;
        mixed = QColor(toward(color.red(), target.red(), t), toward(color.green(), target.green(), t),
                       toward(color.blue(), target.blue(), t));
    }
    return mixed;
}

QColor referenceCommonest(const QImage &image)
{
    QHash<QRgb, int> counts;
    QRgb commonest = 0;
    int most = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y) | 0xFF000000u;
            if (const int count = ++counts[pixel]; count > most) {
                most = count;
                commonest = pixel;
            }
        }
    return QColor::fromRgb(commonest);
}

// Colours spread over the whole cube, the same every run.
std::vector<QColor> sampleColors(int count)
{
    std::vector<QColor> colors = {Qt::black, Qt::white, QColor(128, 128, 128), QColor(119, 119, 119),
                                  QColor(0, 115, 0), QColor(255, 0, 0), QColor(0, 0, 255), QColor(239, 239, 239),
                                  QColor(42, 42, 42), QColor::fromRgbF(0.3337f, 0.5f, 0.9001f)};
    quint32 state = 12345;
    while (int(colors.size()) < count) {
        state = state * 1664525u + 1013904223u;
        colors.emplace_back(int(state >> 24), int((state >> 16) & 0xFF), int((state >> 8) & 0xFF));
    }
    return colors;
}

TEST(Graphics, ContrastAndLegibleColoursAgreeWithTheFormulaAndTheStepwiseSearch)
{
    const std::vector<QColor> colors = sampleColors(90);
    for (const QColor &a : colors)
        for (const QColor &b : colors) {
            ASSERT_DOUBLE_EQ(ContrastRatio(a, b), referenceContrast(a, b)) << a.name().toStdString() << " "
                                                                            << b.name().toStdString();
            for (double ratio : {3.6, 5.4, 21.0}) {
                ASSERT_EQ(LegibleOn(a, b, ratio), referenceLegibleOn(a, b, ratio))
                    << a.name().toStdString() << " on " << b.name().toStdString() << " at " << ratio;
            }
        }
    for (int grey = 0; grey < 256; ++grey)
        ASSERT_EQ(ContrastRatio(QColor(grey, grey, grey), Qt::white),
                  referenceContrast(QColor(grey, grey, grey), Qt::white))
            << grey;
}

TEST(Graphics, CommonestColourAgreesWithACountOfEachPixel)
{
    std::vector<QImage> images;
    // Push buttons as each installed style draws them, on light and dark palettes.
    for (const QString &name : QStyleFactory::keys()) {
        std::unique_ptr<QStyle> style(QStyleFactory::create(name));
        for (const QColor &window : {QColor(239, 239, 239), QColor(42, 42, 42)}) {
            QPushButton button(QStringLiteral("分析 BMI"));
            button.setStyle(style.get());
            button.setPalette(QPalette(window));
            button.resize(120, 40);
            images.push_back(button.grab().toImage());
        }
    }
    // Two colours drawn equally often, in runs and in single pixels,
    // half-transparent pixels, and a format read pixel by pixel.
    QImage ties(7, 5, QImage::Format_ARGB32_Premultiplied);
    ties.fill(Qt::transparent);
    for (int y = 0; y < ties.height(); ++y)
        for (int x = 0; x < ties.width(); ++x)
            ties.setPixel(x, y, (x + y) % 3 == 0 ? qPremultiply(qRgba(200, 10, 10, 128))
                                : (x * y) % 2    ? qRgb(10, 200, 10)
                                                 : qRgb(10, 10, 200));
    images.push_back(ties);
    images.push_back(ties.convertToFormat(QImage::Format_RGB32));
    images.push_back(ties.convertToFormat(QImage::Format_Indexed8));
    images.push_back(ties.convertToFormat(QImage::Format_RGB16));
    QImage striped(64, 4, QImage::Format_RGB32);
    for (int x = 0; x < 64; ++x)
        for (int y = 0; y < 4; ++y)
            striped.setPixel(x, y, x < 32 ? qRgb(1, 2, 3) : qRgb(4, 5, 6));
    images.push_back(striped);
    images.push_back(QImage());
    for (std::size_t i = 0; i < images.size(); ++i)
        EXPECT_EQ(CommonestColor(images[i]), referenceCommonest(images[i])) << "image " << i;
}

// Each setting of the typefaces holds for the fonts converted after it,
// the desktop's stand-in for MS Sans Serif too, whose face is found once.
TEST(Graphics, FontsTakeTheTypefacesSetLast)
{
    TFont font;
    font.Name = "MS Sans Serif";
    font.Height = 12;
    TFont designed = font;
    designed.Name = "Designed Face";
    for (const char *fallback : {"First Fallback", "Second Fallback"}) {
        SetTypefaces({{"Designed Face", {"Stand In"}}}, {fallback});
        const QStringList latin = ToQFont(font).families();
        EXPECT_EQ(latin.first(), "DejaVu Sans");
        EXPECT_EQ(latin.last(), fallback) << latin.join(", ").toStdString();
        EXPECT_EQ(latin.count(fallback), 1);
        EXPECT_EQ(ToQFont(designed).families(), (QStringList{"Stand In", fallback}));
    }
    EXPECT_FALSE(ToQFont(font).families().contains("First Fallback"));
    // The layer's test program names no typefaces of its own.
    SetTypefaces({}, {});
}

} // namespace
