// How colours and fonts become the toolkit's; for the layer's own sources only.
#pragma once

#include "Graphics.h"

#include <QColor>
#include <QFont>
#include <QImage>

#include <map>
#include <vector>

// A colour, system colours resolved on the desktop's palette.
QColor ToQColor(TColor color);

// The WCAG 2 contrast ratio of two colours, from 1 to 21.
double ContrastRatio(const QColor &a, const QColor &b);

// The colour nearest to color, darker on a light background and lighter on
// a dark one, whose contrast with background is at least ratio; on a middle
// grey, where neither black nor white reaches the ratio, black or white.
QColor LegibleOn(const QColor &color, const QColor &background, double ratio);

// Text in color and font made legible on background: WCAG 2 AA, with the
// lower ratio for large text and a fifth to spare.
QColor LegibleTextOn(const QColor &color, const QColor &background, const QFont &font);

// The colour that most of an image is drawn in, its alpha ignored: a
// control's background, which its text covers only a little of. Of colours
// drawn equally often, the one that got there first, in the order of the
// scan lines.
QColor CommonestColor(const QImage &image);

// The typefaces the program asks for: those that stand in for each face its
// form definitions name, and those after any face for the characters it
// lacks. Fonts converted after a call take the faces it set.
void SetTypefaces(const std::map<String, std::vector<String>> &faces, const std::vector<String> &after);

// The typeface that stands in for a font name, with the program's fallback
// list pinned so that its script always takes the shapes the program chose.
QFont ToQFont(const TFont &font);
