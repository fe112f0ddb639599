// What the tests read off drawn pixels: a design colour as drawn, the WCAG 2
// contrast of two colours, and the colour behind most of an image.
#pragma once

#include "Graphics.h"

#include <QColor>
#include <QHash>
#include <QImage>

#include <algorithm>
#include <cmath>

// A fixed RGB design colour as Qt's.
inline QColor RgbOf(TColor color)
{
    return QColor(int(color & 0xFF), int(color >> 8 & 0xFF), int(color >> 16 & 0xFF));
}

inline double Luminance(const QColor &color)
{
    auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
}

// From 1 to 21.
inline double Contrast(const QColor &a, const QColor &b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// How often each opaque colour occurs in an image.
inline QHash<QRgb, int> ColorCounts(const QImage &image)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y) | 0xFF000000u];
    return counts;
}

// The commonest of the counted colours: what lies behind a text or a picture.
inline QRgb Commonest(const QHash<QRgb, int> &counts)
{
    return std::max_element(counts.cbegin(), counts.cend()).key();
}
