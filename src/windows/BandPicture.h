// The picture in the result panel: the bands of the standard applied side by
// side in their colours, a marker at the person's index, and the healthy
// weight for the height under them.
#pragma once

#include "Assessment.h"
#include "Canvas.h"

// The bar of bands runs from Left to Left + Width. Each band is drawn as wide
// as the others, so that every name fits; within a band, the place of an
// index is in proportion to where it lies between the band's cut-offs. The
// outer bands end where the standard's scale ends.
struct TBandScale
{
    int Left = 0;
    int Width = 0;
    int Bands = 0;
};

// Where the bar lies in a picture width wide whose text lines are
// lineHeight high: two lines high, under the pointer's Arrow, with room left
// at both ends for the arrows that mark an index off the scale.
struct TPictureLayout
{
    TBandScale Scale;
    int Arrow = 0;
    int BarTop = 0;
    int BarBottom = 0;
};

TPictureLayout PictureLayout(int width, int lineHeight, int bands);

// The x of the left edge of a band, or of the bar's right end for scale.Bands.
int BandEdge(const TBandScale &scale, int band);

struct TMarker
{
    int X = 0;
    // -1 for an index below the scale, 1 above it, 0 on it; an index off the
    // scale is marked at the end it passed.
    int OffScale = 0;
};

TMarker MarkerPosition(const TBandScale &scale, const TStandard &standard, long long hundredths);

// Draws the picture of an assessment with a category across a canvas width
// wide, in rows as high as the canvas font's lines: about eight of them.
// The height is in tenths of a centimetre.
void DrawBandPicture(TCanvas &canvas, int width, const TAssessment &assessment, int heightTenths);

// The picture in words, for a screen reader: the standard it is by, the band
// the index falls in, the healthy weight for the height, and the scale with
// its bands from the lightest to the heaviest.
String DescribeBandPicture(const TAssessment &assessment, int heightTenths);
