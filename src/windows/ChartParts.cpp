/*
 * Turns figures and times into pixels and paints the parts that charts are put together from.
 * PlotBox gives the box, FigureY and AxisX place things in it, and the bands go on before the
 * points, since later painting covers earlier. SizeDots has to run once all points have their
 * places and before DrawChartPoints, because a Radius starts at 0, which draws no dot. The drawing
 * functions share the canvas and do not put back the pen, brush or font colour that they change.
 */
#include "ChartParts.h"

#include "Words.h"

#include <algorithm>
#include <cmath>

namespace {

TRect rectAt(int x, int y, int width, int height)
{
    return {x, y, x + width, y + height};
}

bool inside(const TRect &rect, const TRect &bounds)
{
    return rect.Left >= bounds.Left && rect.Top >= bounds.Top && rect.Right <= bounds.Right
           && rect.Bottom <= bounds.Bottom;
}

// How many of the dots a rectangle covers, a pixel of each dot's edge
// included.
int covered(const TRect &rect, const std::vector<TPoint> &points, int radius)
{
    // With radius 3, a dot at x 10 claims 6 to 14: a rectangle whose Left is 15 is clear of it,
    // one whose Left is 14 is not.
    const int reach = radius + 1;
    return int(std::count_if(points.begin(), points.end(), [&](const TPoint &p) {
        return p.X + reach >= rect.Left && p.X - reach < rect.Right && p.Y + reach >= rect.Top
               && p.Y - reach < rect.Bottom;
    }));
}

} // namespace

int FigureY(const TPlot &plot, long long hundredths)
{
    const TRect &box = plot.Box;
    const long long span = std::max(1LL, plot.High - plot.Low);
    // Low falls on the last row inside the box, as Bottom itself is excluded. In a box from 20 to
    // 221 covering 1500 to 3500, 2500 gives 220 - 1000 * 200 / 2000 = 120. A figure outside the
    // range gives a row outside the box, which the caller must clip.
    return box.Bottom - 1 - int((hundredths - plot.Low) * (box.Bottom - 1 - box.Top) / span);
}

int AxisX(const TAxis &axis, long long value)
{
    const long double across = static_cast<long double>(std::max(1LL, axis.High - axis.Low));
    // Floating point keeps a product of seconds and pixels from overflowing, and the result is
    // rounded to the nearest pixel: 5 on an axis of 0 to 12 between x 40 and 340 gives 40 + 125 =
    // 165.
    return axis.Left + int(std::lround(static_cast<long double>(value - axis.Low) * (axis.Right - axis.Left) / across));
}

TColor Tint(TColor color)
{
    // A fifth of the colour, the rest white.
    const auto pale = [](unsigned channel) { return int(255 - (255 - channel) * 20 / 100); };
    // The lowest byte is red, then green, then blue. The colour 0, 115, 0 becomes 204, 227, 204.
    return RGBColor(pale(color & 0xFF), pale(color >> 8 & 0xFF), pale(color >> 16 & 0xFF));
}

TRect PlotBox(TCanvas &canvas, int width, int height, int notes, const String &rightmost)
{
    const int line = canvas.TextHeight("0");
    return {canvas.TextWidth("000.0") + 10, (notes + 1) * line + line / 2 + 6,
            width - canvas.TextWidth(rightmost) - 10, height - 2 * line - 8};
}

void DrawBands(TCanvas &canvas, const TPlot &plot, int from, int to, const TStandard &standard,
               const TStandard *before)
{
    const TRect &box = plot.Box;
    const auto yOf = [&](long long hundredths) { return std::clamp(FigureY(plot, hundredths), box.Top, box.Bottom); };
    // A cut-off's own row belongs to the band that it begins, as the
    // figure on it does.
    const std::size_t bands = standard.Categories.size();
    for (std::size_t band = 0; band < bands; ++band) {
        const int top = std::max(box.Top, band + 1 == bands ? box.Top : FigureY(plot, standard.CutOffs[band]) + 1);
        const int bottom =
            std::min(box.Bottom, band == 0 ? box.Bottom : FigureY(plot, standard.CutOffs[band - 1]) + 1);
        canvas.Brush = {Tint(CategoryColor(standard.Categories[band])), TBrushStyle::Solid};
        // A band wholly above or below the plot's range has its top at or past its bottom after
        // the clamping, and is not filled.
        if (top < bottom)
            canvas.FillRect({from, top, to, bottom});
    }
    // Cut-offs are paired by their place in the list, so with a different number of them each line
    // simply starts at its own height.
    const bool steps = before && before->CutOffs.size() == standard.CutOffs.size();
    for (std::size_t cut = 0; cut < standard.CutOffs.size(); ++cut) {
        const int y = FigureY(plot, standard.CutOffs[cut]);
        if (y < box.Top || y >= box.Bottom)
            continue;
        canvas.Pen = {CategoryColor(standard.Categories[cut + 1]), 1};
        // The earlier cut-off may lie off the plot where this one does not, so the step starts
        // from the clamped row.
        canvas.MoveTo(from, steps ? yOf(before->CutOffs[cut]) : y);
        canvas.LineTo(from, y);
        canvas.LineTo(to - 1, y);
    }
}

void DrawBandNames(TCanvas &canvas, const TPlot &plot, const TStandard &standard, int beyond)
{
    const int line = canvas.TextHeight("正常");
    const std::size_t bands = standard.Categories.size();
    canvas.Brush.Style = TBrushStyle::Clear;
    for (std::size_t band = 0; band < bands; ++band) {
        // The limits are cut to the plot's range, so that a name is centred on the part of its
        // band that shows. A band outside the range comes out with no height and is skipped.
        const long long low = std::max(plot.Low, band == 0 ? plot.Low : standard.CutOffs[band - 1]);
        const long long high = std::min(plot.High, band + 1 == bands ? plot.High : standard.CutOffs[band]);
        const int bottom = FigureY(plot, low), top = FigureY(plot, high);
        if (bottom - top < line)
            continue;
        canvas.Font.Color = CategoryColor(standard.Categories[band]);
        canvas.TextOut(plot.Box.Right + beyond, (top + bottom) / 2 - line / 2, CategoryShortName(standard.Categories[band]));
    }
}

int MarkStep(long long units, int pixels, int apart)
{
    if (units <= 0 || pixels <= 0)
        return 1;
    // Compares by multiplying, so no rounding can let marks come too close. For 100 units across
    // 300 pixels, 40 apart, a step of 10 gives 3000 against 4000 and fails; 20 gives 6000 and is
    // returned.
    for (long long power = 1; power < 1000000000; power *= 10)
        for (const int multiple : {1, 2, 5})
            if (pixels * multiple * power >= apart * units)
                return int(multiple * power);
    return 1000000000;
}

std::vector<std::size_t> PointsDrawn(std::size_t count, std::size_t most)
{
    const std::size_t shown = std::min(count, std::max<std::size_t>(2, most));
    std::vector<std::size_t> drawn;
    // Ten points with most at 4 give 0, 3, 6 and 9. A single point is handled apart, as shown - 1
    // would be a division by zero.
    for (std::size_t k = 0; k < shown; ++k)
        drawn.push_back(shown == 1 ? 0 : k * (count - 1) / (shown - 1));
    return drawn;
}

std::vector<int> DotRadii(const std::vector<TPoint> &points, int full)
{
    std::vector<int> radii;
    for (const TPoint &p : points) {
        // The nearest other place, squared; points at this very place are
        // drawn as one.
        long long nearest = -1;
        for (const TPoint &q : points) {
            const long long dx = q.X - p.X, dy = q.Y - p.Y;
            const long long squared = dx * dx + dy * dy;
            if (squared > 0 && (nearest < 0 || squared < nearest))
                nearest = squared;
        }
        // With full at 4 and the nearest place 8 pixels away (64 squared), radii 4 and 3 need 121
        // and 81, and 2 needs 49, so the dot gets 2. No dot takes more than half the room to any
        // other place, so a pair stays apart though each is sized alone.
        int radius = full;
        // A dot of radius r covers 2r + 1 pixels, its outline one more, and
        // a pixel is kept free: two of radius r need 2r + 3 between centres.
        if (nearest >= 0)
            while (radius > 0 && (2LL * radius + 3) * (2LL * radius + 3) > nearest)
                --radius;
        radii.push_back(radius);
    }
    return radii;
}

void SizeDots(std::vector<TChartPoint> &points, int full)
{
    std::vector<TPoint> places;
    for (const TChartPoint &point : points)
        places.push_back(point.At);
    const std::vector<int> radii = DotRadii(places, full);
    for (std::size_t k = 0; k < points.size(); ++k)
        points[k].Radius = radii[k];
}

TRect PlaceLabel(TPoint at, int clearance, int width, int height, const std::vector<TPoint> &points, int radius,
                 const TRect &bounds)
{
    std::vector<TRect> places;
    for (int step = 0; step < 3; ++step) {
        const int d = clearance + step * height;
        // Three quarters of d along both axes is about 1.06 d on the diagonal, so a corner label
        // stands about as far off as one at the side.
        const int corner = d * 3 / 4;
        places.push_back(rectAt(at.X + d, at.Y - height / 2, width, height));
        places.push_back(rectAt(at.X - d - width, at.Y - height / 2, width, height));
        places.push_back(rectAt(at.X - width / 2, at.Y - d - height, width, height));
        places.push_back(rectAt(at.X - width / 2, at.Y + d, width, height));
        places.push_back(rectAt(at.X + corner, at.Y - corner - height, width, height));
        places.push_back(rectAt(at.X - corner - width, at.Y - corner - height, width, height));
        places.push_back(rectAt(at.X + corner, at.Y + corner, width, height));
        places.push_back(rectAt(at.X - corner - width, at.Y + corner, width, height));
    }
    const TRect *best = nullptr;
    int fewest = 0;
    for (const TRect &place : places) {
        if (!inside(place, bounds))
            continue;
        const int covers = covered(place, points, radius);
        // A tie keeps the earlier place, so the order in which the places were added is the order
        // of preference.
        if (!best || covers < fewest) {
            best = &place;
            fewest = covers;
        }
        if (covers == 0)
            break;
    }
    if (best)
        return *best;
    // A plot too small for the label anywhere: at its right, kept inside
    // as far as it can be.
    const int x = std::max(bounds.Left, std::min(places[0].Left, bounds.Right - width));
    const int y = std::max(bounds.Top, std::min(places[0].Top, bounds.Bottom - height));
    return rectAt(x, y, width, height);
}

int DotRadius(int line)
{
    return std::max(3, line / 4);
}

TColor PointColor(const TVerdict &verdict, bool bandsDrawn)
{
    const TStandard *standard = verdict.Assessment.Standard;
    return bandsDrawn && standard ? CategoryColor(standard->Categories[std::size_t(verdict.Assessment.Category)])
                                  : kNoCategoryGrey;
}

void DrawChartPoints(TCanvas &canvas, const TPlot &plot, const std::vector<TChartPoint> &points,
                     const String &latestFigure)
{
    if (points.empty())
        return;
    const int dot = DotRadius(canvas.TextHeight("0"));
    canvas.Pen = {kChartInk, 1};
    canvas.MoveTo(points.front().At.X, points.front().At.Y);
    for (const TChartPoint &point : points)
        canvas.LineTo(point.At.X, point.At.Y);
    // The latest one's ring before the dots, so that a point beside it,
    // one of the same day, is drawn over the ring rather than under it.
    const TPoint latest = points.back().At;
    // Sized from the full dot, not from the latest point's own Radius, so the latest is ringed
    // even where its dot has shrunk to nothing.
    const int ring = dot * 2 + 1;
    canvas.Pen = {kChartInk, 2};
    canvas.Brush.Style = TBrushStyle::Clear;
    canvas.Ellipse({latest.X - ring, latest.Y - ring, latest.X + ring + 1, latest.Y + ring + 1});
    std::vector<TPoint> centres;
    for (const TChartPoint &point : points) {
        const TPoint at = point.At;
        const int r = point.Radius;
        centres.push_back(at);
        if (r <= 0)
            continue;
        canvas.Pen = {point.Color, 1};
        canvas.Brush = {point.Color, TBrushStyle::Solid};
        canvas.Ellipse({at.X - r, at.Y - r, at.X + r + 1, at.Y + r + 1});
    }
    // A full dot of 4 makes the ring 9 and the clearance 12, while a dot claims only 5 pixels each
    // way, so the latest point's own dot never counts against a place. Points without a dot are in
    // centres too, so the figure avoids them as well.
    const TRect label = PlaceLabel(latest, ring + 3, canvas.TextWidth(latestFigure), canvas.TextHeight(latestFigure),
                                   centres, dot, plot.Box);
    canvas.Brush = {kChartPaper, TBrushStyle::Solid};
    canvas.Font.Color = kChartInk;
    canvas.TextOut(label.Left, label.Top, latestFigure);
}

void DrawAxisTitles(TCanvas &canvas, const TRect &box, const String &across, const String &up)
{
    const int line = canvas.TextHeight("0");
    canvas.Brush.Style = TBrushStyle::Clear;
    canvas.Font.Color = clWindowText;
    // The line left free between the plot and this title is for the axis's marks.
    canvas.TextOut((box.Left + box.Right - canvas.TextWidth(across)) / 2, box.Bottom + 4 + line, across);
    // Above the top mark's figure, which stands half a line above the plot.
    canvas.TextOut(2, box.Top - line - line / 2 - 2, up);
}

void DrawCentred(TCanvas &canvas, const TRect &box, const String &text)
{
    canvas.Brush = {kChartPaper, TBrushStyle::Solid};
    canvas.Font.Color = kChartInk;
    canvas.TextOut((box.Left + box.Right - canvas.TextWidth(text)) / 2,
                   (box.Top + box.Bottom - canvas.TextHeight(text)) / 2, text);
}

void DrawNotes(TCanvas &canvas, const std::vector<String> &notes, TColor first)
{
    const int line = canvas.TextHeight("0");
    canvas.Brush.Style = TBrushStyle::Clear;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        canvas.Font.Color = i == 0 ? first : clWindowText;
        // PlotBox must have been given at least this many notes, or the last ones run into the
        // vertical axis's title.
        canvas.TextOut(2, 2 + int(i) * line, notes[i]);
    }
}

void DrawNothingToShow(TCanvas &canvas, int width, int height, const String &text)
{
    TRect box = PlotBox(canvas, width, height, 0);
    // In a small picture the margins can use up the whole plot; the paper then takes the entire
    // picture, so that the text still has a background.
    if (box.Right <= box.Left || box.Bottom <= box.Top)
        box = {0, 0, width, height};
    canvas.Brush = {kChartPaper, TBrushStyle::Solid};
    canvas.FillRect(box);
    DrawCentred(canvas, box, text);
}
