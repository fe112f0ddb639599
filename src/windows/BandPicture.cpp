/*
 * Places an assessment's index on a bar of equally wide bands, and tells the same picture in
 * words. DrawBandPicture takes its measures from PictureLayout, BandEdge and MarkerPosition, which
 * need no canvas, and then paints from the bar down to the note on the standard. It and
 * DescribeBandPicture both need an assessment whose Standard is not null. The drawing leaves its
 * last pen, brush and font colour on the canvas.
 */
#include "BandPicture.h"

#include "CategoryColors.h"
#include "SysUtils.h"
#include "Words.h"

#include <algorithm>

TPictureLayout PictureLayout(int width, int lineHeight, int bands)
{
    const int arrow = std::max(4, lineHeight * 2 / 3);
    const int end = arrow + 2;
    return {{end, std::max(0, width - 2 * end), bands}, arrow, arrow + 2, arrow + 2 + lineHeight * 2};
}

int BandEdge(const TBandScale &scale, int band)
{
    Verify(band >= 0 && band <= scale.Bands, "BandEdge: pass a band from 0 to the scale's number of bands");
    // Multiplying before dividing spreads the odd pixels over the bands, and neighbours share an
    // edge: 3 bands on a bar 100 wide from x 12 have their edges at 12, 45, 78 and 112, without a
    // gap.
    return scale.Left + scale.Width * band / scale.Bands;
}

TMarker MarkerPosition(const TBandScale &scale, const TStandard &standard, long long hundredths)
{
    // Both comparisons with the scale's ends are strict: an index exactly on an end is still on
    // the scale and gets no side arrow.
    if (hundredths < standard.ScaleLow)
        return {scale.Left, -1};
    if (hundredths > standard.ScaleHigh)
        return {scale.Left + scale.Width, 1};
    const int band = CategoryOf(standard, hundredths);
    const int last = int(standard.CutOffs.size());
    // An outer band has a cut-off on one side only; the scale's end serves as its other limit.
    const long long low = band == 0 ? standard.ScaleLow : standard.CutOffs[band - 1];
    const long long high = band == last ? standard.ScaleHigh : standard.CutOffs[band];
    const long long left = BandEdge(scale, band);
    const long long right = BandEdge(scale, band + 1);
    // In a band of 2000 to 2400 drawn from x 80 to 150, an index of 2100 lands at 80 + 70 * 100 /
    // 400 = 97. The limits must differ, or this divides by zero.
    const long long x = left + (right - left) * (hundredths - low) / (high - low);
    return {static_cast<int>(x), 0};
}

void DrawBandPicture(TCanvas &canvas, int width, const TAssessment &assessment, int heightTenths)
{
    Verify(assessment.Standard, "DrawBandPicture: pass an assessment with a category (check Standard before drawing)");
    const TStandard &standard = *assessment.Standard;
    const int bands = int(standard.Categories.size());
    const int line = canvas.TextHeight("0");
    const TPictureLayout layout = PictureLayout(width, line, bands);
    const TBandScale &scale = layout.Scale;
    const int arrow = layout.Arrow;
    const int barTop = layout.BarTop;
    const int barBottom = layout.BarBottom;

    // The bands, each named in its colour.
    for (int band = 0; band < bands; ++band) {
        const TCategory category = standard.Categories[std::size_t(band)];
        const TRect rect{BandEdge(scale, band), barTop, BandEdge(scale, band + 1), barBottom};
        canvas.Brush = {CategoryColor(category), TBrushStyle::Solid};
        canvas.FillRect(rect);
        canvas.Font.Color = clWhite;
        // The full name where it fits, else the short one; each measured once.
        const int room = rect.Right - rect.Left - 2;
        String name = CategoryName(category);
        int nameWidth = canvas.TextWidth(name);
        if (nameWidth > room) {
            name = CategoryShortName(category);
            nameWidth = canvas.TextWidth(name);
        }
        // A band too narrow even for the short name is left with its colour alone.
        if (nameWidth <= room)
            canvas.TextOut((rect.Left + rect.Right - nameWidth) / 2, barTop + (line + 1) / 2, name);
    }

    // The marker: pointers above and below the bar, which leave the names
    // in it whole, and beside the bar an arrow where the index lies past the
    // end of the scale.
    const TMarker marker = MarkerPosition(scale, standard, assessment.Hundredths);
    canvas.Pen = {clWindowText, 1};
    canvas.Brush = {clWindowText, TBrushStyle::Solid};
    canvas.Polygon({{marker.X - arrow / 2, 0}, {marker.X + arrow / 2, 0}, {marker.X, arrow}});
    canvas.Polygon({{marker.X - arrow / 2, barBottom + arrow + 1}, {marker.X + arrow / 2, barBottom + arrow + 1},
                    {marker.X, barBottom + 1}});
    const int middle = (barTop + barBottom) / 2;
    if (marker.OffScale < 0)
        canvas.Polygon({{scale.Left - 2, middle - arrow / 2}, {scale.Left - 2, middle + arrow / 2}, {0, middle}});
    else if (marker.OffScale > 0) {
        // In a picture wider than its margins this is width - arrow, so the arrow fills the right
        // margin as the other one fills the left.
        const int end = scale.Left + scale.Width + 2;
        canvas.Polygon({{end, middle - arrow / 2}, {end, middle + arrow / 2}, {width - 1, middle}});
    }

    // The cut-offs under the bar, and the figures where the scale ends,
    // each kept inside the bar's length.
    canvas.Brush.Style = TBrushStyle::Clear;
    canvas.Font.Color = clWindowText;
    const int labelTop = barBottom + arrow + 3;
    // The label at an edge is the cut-off between the bands on its two sides, so the loop leaves
    // out both ends of the bar, which get the scale's own figures below.
    for (int edge = 1; edge < bands; ++edge) {
        const String label = CutOffText(standard.CutOffs[edge - 1]);
        canvas.TextOut(BandEdge(scale, edge) - canvas.TextWidth(label) / 2, labelTop, label);
    }
    canvas.TextOut(scale.Left, labelTop, CutOffText(standard.ScaleLow));
    const String high = CutOffText(standard.ScaleHigh);
    canvas.TextOut(scale.Left + scale.Width - canvas.TextWidth(high), labelTop, high);

    // The healthy weight for the height, and whose bands these are.
    const int healthyTop = labelTop + line + line / 2;
    canvas.TextOut(scale.Left, healthyTop,
                   "身高 " + CentimetresText(heightTenths) + "的健康體重："
                       + WeightRangeText(assessment.HealthyMinTenths, assessment.HealthyMaxTenths));
    canvas.TextOut(scale.Left, healthyTop + line + line / 2, StandardNote(standard));
}

String DescribeBandPicture(const TAssessment &assessment, int heightTenths)
{
    Verify(assessment.Standard, "DescribeBandPicture: pass an assessment with a category (check Standard before describing)");
    const TStandard &standard = *assessment.Standard;
    const TCategory category = standard.Categories[std::size_t(assessment.Category)];
    String text = "BMI 分類圖，" + StandardNote(standard) + "。BMI " + FigureText(assessment.Hundredths) + " 落在"
                  + CategoryName(category) + "（" + CategoryRange(standard, assessment.Category) + "）";
    // The same strict comparisons as in MarkerPosition, so the words mention an index off the
    // scale exactly when the picture has a side arrow.
    if (assessment.Hundredths < standard.ScaleLow)
        text += "，低於圖的刻度";
    else if (assessment.Hundredths > standard.ScaleHigh)
        text += "，高於圖的刻度";
    text += "。身高 " + CentimetresText(heightTenths) + "的健康體重 "
            + WeightRangeText(assessment.HealthyMinTenths, assessment.HealthyMaxTenths) + "。刻度從 "
            + CutOffText(standard.ScaleLow) + " 到 " + CutOffText(standard.ScaleHigh) + "：";
    for (std::size_t band = 0; band < standard.Categories.size(); ++band)
        text += (band ? "、" : "") + CategoryName(standard.Categories[band]);
    return text + "。";
}
