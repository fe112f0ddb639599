#include "BandPicture.h"

#include <algorithm>
#include <cassert>

namespace {

// The ends of the scale and the cut-offs between the bands, in hundredths.
constexpr long long kEdges[kBandCount + 1] = {1400, 1850, 2400, 2700, 3000, 3500, 4000};
// The cut-offs as written under the bar, between band k and k + 1.
const char *const kCutOffLabels[kBandCount - 1] = {"18.5", "24", "27", "30", "35"};

// The names in the bands: whole where they fit, else short.
const char *const kShortNames[kBandCount] = {"過輕", "正常", "過重", "輕度", "中度", "重度"};

} // namespace

TPictureLayout PictureLayout(int Width, int LineHeight)
{
    const int arrow = std::max(4, LineHeight * 2 / 3);
    const int end = arrow + 2;
    return {{end, std::max(0, Width - 2 * end)}, arrow, arrow + 2, arrow + 2 + LineHeight * 2};
}

int BandEdge(const TBandScale &Scale, int Band)
{
    assert(Band >= 0 && Band <= kBandCount && "BandEdge takes a band from 0 to kBandCount");
    return Scale.Left + Scale.Width * Band / kBandCount;
}

TMarker MarkerPosition(const TBandScale &Scale, long long Hundredths)
{
    if (Hundredths < kEdges[0])
        return {Scale.Left, -1};
    if (Hundredths > kEdges[kBandCount])
        return {Scale.Left + Scale.Width, 1};
    int band = 0;
    while (band < kBandCount - 1 && Hundredths >= kEdges[band + 1])
        ++band;
    const long long left = BandEdge(Scale, band);
    const long long right = BandEdge(Scale, band + 1);
    const long long x = left + (right - left) * (Hundredths - kEdges[band]) / (kEdges[band + 1] - kEdges[band]);
    return {static_cast<int>(x), 0};
}

TColor CategoryColor(TWeightCategory Category)
{
    // In the order of TWeightCategory. White names read on each with a
    // fifth to spare over WCAG 2 AA, except on the orange, which is light
    // enough for black ones.
    constexpr TColor colors[kBandCount] = {
        RGBColor(0, 90, 180), RGBColor(0, 115, 0),  RGBColor(200, 110, 0),
        RGBColor(185, 55, 0), RGBColor(200, 0, 0), RGBColor(140, 0, 0),
    };
    return colors[static_cast<int>(Category)];
}

void DrawBandPicture(TCanvas &Canvas, int Width, const TAssessment &Assessment, int HeightCm)
{
    const int line = Canvas.TextHeight("0");
    const TPictureLayout layout = PictureLayout(Width, line);
    const TBandScale &scale = layout.Scale;
    const int arrow = layout.Arrow;
    const int barTop = layout.BarTop;
    const int barBottom = layout.BarBottom;

    // The bands, each named in its colour.
    for (int band = 0; band < kBandCount; ++band) {
        const auto category = static_cast<TWeightCategory>(band);
        const TRect rect{BandEdge(scale, band), barTop, BandEdge(scale, band + 1), barBottom};
        Canvas.Brush = {CategoryColor(category), TBrushStyle::Solid};
        Canvas.FillRect(rect);
        Canvas.Font.Color = clWhite;
        const int room = rect.Right - rect.Left - 2;
        String name = CategoryName(category);
        if (Canvas.TextWidth(name) > room)
            name = kShortNames[band];
        if (Canvas.TextWidth(name) <= room)
            Canvas.TextOut((rect.Left + rect.Right - Canvas.TextWidth(name)) / 2, barTop + (line + 1) / 2, name);
    }

    // The marker: pointers above and below the bar, which leave the names
    // in it whole, and beside the bar an arrow where the index lies past the
    // end of the scale.
    const TMarker marker = MarkerPosition(scale, Assessment.Hundredths);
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
    Canvas.Font.Color = clWindowText;
    const int labelTop = barBottom + arrow + 3;
    for (int edge = 1; edge < kBandCount; ++edge) {
        const String label = kCutOffLabels[edge - 1];
        Canvas.TextOut(BandEdge(scale, edge) - Canvas.TextWidth(label) / 2, labelTop, label);
    }

    // The healthy weight for the height, and whom the bands are for.
    const int healthyTop = labelTop + line + line / 2;
    Canvas.TextOut(scale.Left, healthyTop,
                   "身高 " + std::to_string(HeightCm) + " 公分的健康體重："
                       + WeightRangeText(Assessment.HealthyMin, Assessment.HealthyMax));
    Canvas.TextOut(scale.Left, healthyTop + line + line / 2, "分類依衛生福利部國民健康署成人標準，適用於 18 歲以上");
}
