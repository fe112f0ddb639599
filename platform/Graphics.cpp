#include "GraphicsQt.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QPalette>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

const std::pair<const char *, TColor> kColorNames[] = {
    {"clBlack", clBlack},
    {"clMaroon", clMaroon},
    {"clGreen", clGreen},
    {"clNavy", clNavy},
    {"clRed", clRed},
    {"clBlue", clBlue},
    {"clWhite", clWhite},
    {"clWindowText", clWindowText},
    {"clBtnFace", clBtnFace},
    {"clInactiveBorder", clInactiveBorder},
    {"clGradientActiveCaption", clGradientActiveCaption},
};

const std::pair<const char *, TFontCharset> kCharsetNames[] = {
    {"ANSI_CHARSET", TFontCharset::Ansi},
    {"DEFAULT_CHARSET", TFontCharset::Default},
    {"SHIFTJIS_CHARSET", TFontCharset::ShiftJis},
    {"GB2312_CHARSET", TFontCharset::GB2312},
    {"CHINESEBIG5_CHARSET", TFontCharset::ChineseBig5},
    {"BALTIC_CHARSET", TFontCharset::Baltic},
};

template <class Table>
auto lookUp(const Table &table, const String &name) -> std::optional<decltype(table[0].second)>
{
    for (const auto &[key, value] : table)
        if (name == key)
            return value;
    return std::nullopt;
}

// The desktop has no roles for window borders or caption gradients, so each
// system colour takes the palette role that plays its part on this desktop.
// Inactive borders share the 3-D face colour of dialogs, which is the
// palette's window background; the caption gradient is the accent colour.
QPalette::ColorRole systemColorRole(TColor color)
{
    switch (color) {
    case clWindowText:
        return QPalette::WindowText;
    case clBtnFace:
    case clInactiveBorder:
        return QPalette::Window;
    case clGradientActiveCaption:
        return QPalette::Highlight;
    default:
        return QPalette::WindowText;
    }
}

// Traditional Chinese typefaces first, so that a character shared with
// Simplified or Japanese text keeps its Traditional shape. Kai is the brush
// style the window's decorative typefaces ask for; Ming is what a plain UI
// face falls back to for Han text.
const QStringList kKaiFallback = {"AR PL UKai TW", "AR PL UMing TW", "Noto Sans CJK TC"};
const QStringList kMingFallback = {"AR PL UMing TW", "AR PL UKai TW", "Noto Sans CJK TC"};

QStringList familiesFor(const String &name)
{
    const QString family = QString::fromStdString(name);
    if (family == QStringLiteral("華康竹風體W4") || family == QStringLiteral("華康寶風體W4"))
        return kKaiFallback;
    if (family == QStringLiteral("MS Sans Serif")) {
        // A fixed Latin face, whatever the locale: the desktop's own font
        // resolves through the locale, to a Chinese face with taller digits
        // under zh_TW, and the window would grow with it. The desktop's font
        // stands in where that face is missing; it may be named by an alias
        // such as "Sans Serif", and the typeface the alias resolves to is
        // what a fallback list needs. Resolving it means matching fonts, so
        // it is done once.
        static const QStringList families =
            QStringList{QStringLiteral("DejaVu Sans"),
                        QFontInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).family()}
            + kMingFallback;
        return families;
    }
    QStringList families{family};
    families += kMingFallback;
    return families;
}

} // namespace

std::optional<TColor> ColorFromName(const String &name)
{
    return lookUp(kColorNames, name);
}

std::optional<TFontCharset> CharsetFromName(const String &name)
{
    return lookUp(kCharsetNames, name);
}

QColor ToQColor(TColor color)
{
    if ((color & 0xFF000000u) == 0xFF000000u)
        return QGuiApplication::palette().color(QPalette::Active, systemColorRole(color));
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

namespace {

// Against a background of this relative luminance, black and white text
// have about the same contrast; above it black reads better, below it white.
constexpr double kEvenContrastLuminance = 0.18;

// A faint colour is moved towards black or white in this many steps at most,
// the last of which reaches black or white itself.
constexpr int kMixSteps = 100;

double relativeLuminance(const QColor &color)
{
    auto channel = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
}

} // namespace

double ContrastRatio(const QColor &a, const QColor &b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor LegibleOn(const QColor &color, const QColor &background, double ratio)
{
    if (ContrastRatio(color, background) >= ratio)
        return color;
    // Towards black on a light background, towards white on a dark one, in
    // small steps, so that the hue stays and the change is the least that
    // does.
    const QColor target =
        relativeLuminance(background) > kEvenContrastLuminance ? QColor(Qt::black) : QColor(Qt::white);
    QColor mixed = color;
    // Whole 8-bit channels, as the screen shows them, so that rounding cannot
    // take the result back under the ratio.
    auto toward = [](int from, int to, double t) { return int(std::lround(from + (to - from) * t)); };
    for (int step = 1; step <= kMixSteps && ContrastRatio(mixed, background) < ratio; ++step) {
        const double t = double(step) / kMixSteps;
        mixed = QColor(toward(color.red(), target.red(), t), toward(color.green(), target.green(), t),
                       toward(color.blue(), target.blue(), t));
    }
    return mixed;
}

namespace {

// Text this many pixels high or more, or bold text from the second height,
// counts as large (18 and 14 points), which needs less contrast to be read.
constexpr int kLargeTextPixels = 24;
constexpr int kLargeBoldTextPixels = 19;

} // namespace

QColor LegibleTextOn(const QColor &color, const QColor &background, const QFont &font)
{
    const bool large = font.pixelSize() >= kLargeTextPixels || (font.bold() && font.pixelSize() >= kLargeBoldTextPixels);
    // A fifth more than the bare ratio, since the thin strokes of small
    // text rarely reach the full colour on screen.
    return LegibleOn(color, background, (large ? 3.0 : 4.5) * 1.2);
}

QFont ToQFont(const TFont &font)
{
    QFont result;
    result.setFamilies(familiesFor(font.Name));
    result.setPixelSize(std::max(1, font.Height));
    result.setBold(font.Style.Bold);
    result.setItalic(font.Style.Italic);
    result.setUnderline(font.Style.Underline);
    result.setStrikeOut(font.Style.StrikeOut);
    return result;
}
