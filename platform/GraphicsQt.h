// How colours and fonts become the toolkit's; for the layer's own sources only.
#pragma once

#include "Graphics.h"

#include <QColor>
#include <QFont>

QColor ToQColor(TColor color);

// The typeface that stands in for a font name, with a fallback list pinned so
// that Han characters always take Traditional Chinese shapes. Height is
// multiplied by scale before it is rounded to whole pixels.
QFont ToQFont(const TFont &font, double scale = 1.0);
