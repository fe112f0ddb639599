/*
 * Draws an assessment's index as a marker on a bar of equally wide category bands, with the
 * cut-offs and the healthy weight below. DrawBandPicture takes its geometry from PictureLayout and
 * its marker from MarkerPosition. Bands, cut-off labels and a marker on the scale get their x from
 * BandEdge, so they line up. Brush, pen and font settings carry over from step to step, so the
 * drawing order matters.
 */
#include "BandPicture.h"

#include "SysUtils.h"

#include <algorithm>

TPictureLayout PictureLayout(int Width, int LineHeight, int Bands)
{
    const int arrow = std::max(4, LineHeight * 2 / 3);
    // The margin at each end of the bar holds the off-scale arrow and a gap of two pixels.
    const int end = arrow + 2;
    return {{end, std::max(0, Width - 2 * end), Bands}, arrow, arrow + 2, arrow + 2 + LineHeight * 2};
}

int BandEdge(const TBandScale &Scale, int Band)
{
    Verify(Band >= 0 && Band <= Scale.Bands, "BandEdge: pass a band from 0 to the scale's number of bands");
    // Multiplying before dividing keeps the rounding from adding up: with Left 12, Width 376 and 6
    // bands the edges run 12, 74, 137 and end exactly at 388.
    return Scale.Left + Scale.Width * Band / Scale.Bands;
}

// Bands are equally wide but span different ranges of the index, so the position is interpolated
// within its own band. Between cut-offs 1850 and 2400, drawn from x 74 to 137, an index of 2125
// lands at 74 + 63 * 275 / 550 = 105.
TMarker MarkerPosition(const TBandScale &Scale, const TStandard &Standard, long long Hundredths)
{
    if (Hundredths < Standard.ScaleLow)
        return {Scale.Left, -1};
    // An index equal to ScaleHigh is still on the scale and gets the right end without an arrow.
    if (Hundredths > Standard.ScaleHigh)
        return {Scale.Left + Scale.Width, 1};
    const int band = CategoryOf(Standard, Hundredths);
    const int last = int(Standard.CutOffs.size());
    const long long low = band == 0 ? Standard.ScaleLow : Standard.CutOffs[band - 1];
    const long long high = band == last ? Standard.ScaleHigh : Standard.CutOffs[band];
    const long long left = BandEdge(Scale, band);
    const long long right = BandEdge(Scale, band + 1);
    const long long x = left + (right - left) * (Hundredths - low) / (high - low);
    return {static_cast<int>(x), 0};
}

void DrawBandPicture(TCanvas &Canvas, int Width, const TAssessment &Assessment, int HeightCm)
{
    // Standard is null where no standard applies, and the bands, cut-offs and note are read from
    // it.
    Verify(Assessment.Standard, "DrawBandPicture: pass an assessment with a category (check Standard before drawing)");
    const TStandard &standard = *Assessment.Standard;
    const int bands = int(standard.Categories.size());
    const int line = Canvas.TextHeight("0");
    const TPictureLayout layout = PictureLayout(Width, line, bands);
    const TBandScale &scale = layout.Scale;
    const int arrow = layout.Arrow;
    const int barTop = layout.BarTop;
    const int barBottom = layout.BarBottom;

    // The bands, each named in its colour.
    for (int band = 0; band < bands; ++band) {
        const TCategory &category = standard.Categories[band];
        const TRect rect{BandEdge(scale, band), barTop, BandEdge(scale, band + 1), barBottom};
        Canvas.Brush = {category.Color, TBrushStyle::Solid};
        Canvas.FillRect(rect);
        Canvas.Font.Color = clWhite;
        const int room = rect.Right - rect.Left - 2;
        String name = category.Name;
        if (Canvas.TextWidth(name) > room)
            name = category.ShortName;
        // A band too narrow even for the short name stays unnamed, so no name runs into its
        // neighbour.
        if (Canvas.TextWidth(name) <= room)
            Canvas.TextOut((rect.Left + rect.Right - Canvas.TextWidth(name)) / 2, barTop + (line + 1) / 2, name);
    }

    // The marker: pointers above and below the bar, which leave the names
    // in it whole, and beside the bar an arrow where the index lies past the
    // end of the scale.
    const TMarker marker = MarkerPosition(scale, standard, Assessment.Hundredths);
    Canvas.Pen = {clWindowText, 1};
    Canvas.Brush = {clWindowText, TBrushStyle::Solid};
    Canvas.Polygon({{marker.X - arrow / 2, 0}, {marker.X + arrow / 2, 0}, {marker.X, arrow}});
    Canvas.Polygon({{marker.X - arrow / 2, barBottom + arrow + 1}, {marker.X + arrow / 2, barBottom + arrow + 1},
                    {marker.X, barBottom + 1}});
    const int middle = (barTop + barBottom) / 2;
    if (marker.OffScale < 0)
        Canvas.Polygon({{scale.Left - 2, middle - arrow / 2}, {scale.Left - 2, middle + arrow / 2}, {0, middle}});
    else if (marker.OffScale > 0) {
        const int end = scale.Left + scale.Width + 2;
        Canvas.Polygon({{end, middle - arrow / 2}, {end, middle + arrow / 2}, {Width - 1, middle}});
    }

    // The cut-offs under the bar.
    Canvas.Brush.Style = TBrushStyle::Clear;
    // The band names left the font white.
    Canvas.Font.Color = clWindowText;
    const int labelTop = barBottom + arrow + 3;
    for (int edge = 1; edge < bands; ++edge) {
        const String label = CutOffText(standard.CutOffs[edge - 1]);
        Canvas.TextOut(BandEdge(scale, edge) - Canvas.TextWidth(label) / 2, labelTop, label);
    }

    // The healthy weight for the height, and whose bands these are.
    const int healthyTop = labelTop + line + line / 2;
    Canvas.TextOut(scale.Left, healthyTop,
                   "身高 " + std::to_string(HeightCm) + " 公分的健康體重："
                       + WeightRangeText(Assessment.HealthyMin, Assessment.HealthyMax));
    Canvas.TextOut(scale.Left, healthyTop + line + line / 2, standard.Note);
}
