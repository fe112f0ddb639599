// Contrast arithmetic: WCAG 2's ratio of two colours, and the least change
// of a colour that makes text in it legible on a background.
#include "GraphicsQt.h"

#include <algorithm>
#include <array>
#include <cmath>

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
