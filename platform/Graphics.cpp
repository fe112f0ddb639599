#include "GraphicsQt.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QPalette>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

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

// The program's typefaces, as it described them when it started.
std::map<String, QStringList> substitutes;
QStringList fallbacks;

QStringList toFamilies(const std::vector<String> &names)
{
    QStringList families;
    for (const String &name : names)
        families.append(QString::fromStdString(name));
    return families;
}

QStringList familiesFor(const String &name)
{
    if (const auto found = substitutes.find(name); found != substitutes.end())
        return found->second;
    const QString family = QString::fromStdString(name);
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
            + fallbacks;
        return families;
    }
    return QStringList{family} + fallbacks;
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

// The linear light of a channel, WCAG 2's formula.
double linearChannel(double c)
{
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// A 16-bit channel as QColor::redF() gives it, in single precision: the
// luminance has always been worked out from these, and stays the same.
double channelF(quint16 v)
{
    return static_cast<double>(static_cast<float>(v) / 65535.0f);
}

// Every 8-bit channel's linear light, worked out once: the legibility of
// each control's text is checked against several backgrounds as the window
// is built, and a power is costly.
const std::array<double, 256> &linearChannels()
{
    static const std::array<double, 256> table = [] {
        std::array<double, 256> values{};
        for (int v = 0; v < 256; ++v)
            values[std::size_t(v)] = linearChannel(channelF(quint16(v * 257)));
        return values;
    }();
    return table;
}

// A 16-bit channel that is an 8-bit one widened (v * 257), as every colour
// of a palette or an image is, comes from the table; finer ones are worked
// out.
double linearChannel16(quint16 v)
{
    return v % 257 == 0 ? linearChannels()[v / 257] : linearChannel(channelF(v));
}

double relativeLuminance(const QColor &color)
{
    const QRgba64 c = color.rgba64();
    return 0.2126 * linearChannel16(c.red()) + 0.7152 * linearChannel16(c.green())
           + 0.0722 * linearChannel16(c.blue());
}

} // namespace

double ContrastRatio(const QColor &a, const QColor &b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

namespace {

// The steps from the colour to black or white, each a hundredth of the way.
constexpr int kMixSteps = 100;

} // namespace

QColor LegibleOn(const QColor &color, const QColor &background, double ratio)
{
    if (ContrastRatio(color, background) >= ratio)
        return color;
    // Towards black on a light background, towards white on a dark one, in
    // small steps, so that the hue stays and the change is the least that
    // does.
    const QColor target = relativeLuminance(background) > kEvenContrastLuminance ? QColor(Qt::black) : QColor(Qt::white);
    // Whole 8-bit channels, as the screen shows them, so that rounding cannot
    // take the result back under the ratio.
    auto toward = [](int from, int to, double t) { return int(std::lround(from + (to - from) * t)); };
    auto mixedAt = [&](int step) {
        const double t = step / double(kMixSteps);
        return QColor(toward(color.red(), target.red(), t), toward(color.green(), target.green(), t),
                      toward(color.blue(), target.blue(), t));
    };
    // The least step that reaches the ratio, found by halving: every channel
    // moves one way, so the colour's luminance does too, and once past the
    // background's the contrast only grows; before that it stays under the
    // ratio, since it started under it. Without such a step, the target.
    int low = 0, high = kMixSteps;
    while (high - low > 1) {
        const int middle = (low + high) / 2;
        if (ContrastRatio(mixedAt(middle), background) >= ratio)
            high = middle;
        else
            low = middle;
    }
    return mixedAt(high);
}

namespace {

// The counts of an image's colours: few colours, looked up often, so an open
// table of their own, grown as they come.
class TColorCounts
{
public:
    // Adds n to the colour's count and returns the new count.
    int Add(QRgb color, int n)
    {
        if ((used_ + 1) * 2 > slots_.size())
            grow();
        TSlot &slot = find(slots_, color);
        if (slot.Count == 0) {
            slot.Color = color;
            ++used_;
        }
        return slot.Count += n;
    }

private:
    struct TSlot
    {
        QRgb Color = 0;
        int Count = 0;
    };

    static TSlot &find(std::vector<TSlot> &table, QRgb color)
    {
        const std::size_t mask = table.size() - 1;
        for (std::size_t i = (color * 2654435761u) & mask;; i = (i + 1) & mask)
            if (table[i].Count == 0 || table[i].Color == color)
                return table[i];
    }

    void grow()
    {
        std::vector<TSlot> larger(slots_.size() * 2);
        for (const TSlot &slot : slots_)
            if (slot.Count > 0)
                find(larger, slot.Color) = slot;
        slots_.swap(larger);
    }

    std::vector<TSlot> slots_ = std::vector<TSlot>(64);
    std::size_t used_ = 0;
};

} // namespace

QColor CommonestColor(const QImage &image)
{
    // The pixels as QImage::pixel gives them, read a scan line at a time.
    const bool premultiplied = image.format() == QImage::Format_ARGB32_Premultiplied;
    const bool direct = premultiplied || image.format() == QImage::Format_ARGB32
                        || image.format() == QImage::Format_RGB32;
    TColorCounts counts;
    QRgb commonest = 0;
    int most = 0;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *line = direct ? reinterpret_cast<const QRgb *>(image.constScanLine(y)) : nullptr;
        auto pixel = [&](int x) {
            const QRgb p = !direct ? image.pixel(x, y) : premultiplied ? qUnpremultiply(line[x]) : line[x];
            return p | 0xFF000000u;
        };
        // A run of one colour is counted at once: no other colour's count
        // changes within it, so the colour that gets to the most first is
        // the same as when each pixel is counted on its own.
        for (int x = 0; x < image.width();) {
            const QRgb color = pixel(x);
            int run = 1;
            while (x + run < image.width() && pixel(x + run) == color)
                ++run;
            if (const int count = counts.Add(color, run); count > most) {
                most = count;
                commonest = color;
            }
            x += run;
        }
    }
    return QColor::fromRgb(commonest);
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

void SetTypefaces(const std::map<String, std::vector<String>> &faces, const std::vector<String> &after)
{
    fallbacks = toFamilies(after);
    substitutes.clear();
    for (const auto &[face, standIns] : faces) {
        QStringList families = toFamilies(standIns) + fallbacks;
        families.removeDuplicates();
        substitutes[face] = families;
    }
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
