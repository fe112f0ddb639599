// What the history window's two pictures share: a plot on a paper of its
// own with room around it for the scales' words, the bands of a standard as
// pale areas with a line at each cut-off, the kept results as points in
// their categories' colours joined in the order of time, the place of the
// latest one's figure, and the axes' titles. The horizontal axis is
// proportional to age or time and no point is ever moved along it: where
// points crowd, their dots are drawn smaller, or the line alone joins them.
// How large each dot is and where the figure goes are plain functions, so
// that what must never be seen (two dots run together, the figure over a
// point) is tested without drawing.
#pragma once

#include "Canvas.h"
#include "CategoryColors.h"
#include "Judging.h"

#include <cstddef>
#include <vector>

// What a chart of the history window draws: the index, or one of the
// measures; a child's height, an adult's waist.
enum class THistoryMeasure { Bmi, Weight, Waist, Height };

// The plot is drawn on paper of fixed colours whatever the desktop's
// theme, as the bands are: the ink, the grey of a point without a
// category, and the paper. The grey reads against the paper with a WCAG
// contrast above 4.5.
constexpr TColor kChartPaper = clWhite;
constexpr TColor kChartInk = RGBColor(50, 50, 50);
constexpr TColor kNoCategoryGrey = RGBColor(112, 112, 112);

// A plot: its rectangle, and the index it covers from its bottom (Low) to
// its top (High), in hundredths.
struct TPlot
{
    TRect Box;
    long long Low = 0;
    long long High = 100;
};

// The y of an index: Low at the box's bottom, High at its top.
int FigureY(const TPlot &plot, long long hundredths);

// The horizontal scale of a plot: Low at the x Left and High at the x
// Right, in proportion between them; in seconds on a chart over time, in
// months from birth on a chart by age.
struct TAxis
{
    long long Low = 0;
    long long High = 1;
    int Left = 0;
    int Right = 1;
};

// The x of a value on axis, in proportion; beyond the ends as far as the
// value lies beyond them.
int AxisX(const TAxis &axis, long long value);

// The pale colour of a category's band: its own colour with much white, so
// that points in the full colours stand out on it.
TColor Tint(TColor color);

// Where the plot lies in a picture width by height: room at the left for
// the index's figures, at the right for rightmost (the band names, a
// curve's name, or both), under it for the
// axis's marks and its title, and above it for notes lines of text and the
// vertical axis's title. Its Right is not beyond its Left where the
// picture is too small for a plot.
TRect PlotBox(TCanvas &canvas, int width, int height, int notes, const String &rightmost = "正常");

// Fills the bands of standard from x from to x to (excluded) over the plot's
// height, and draws a line at each cut-off in the colour of the band above
// it. With before, the standard just left of from with as many cut-offs,
// each line steps up or down to its new height at from.
void DrawBands(TCanvas &canvas, const TPlot &plot, int from, int to, const TStandard &standard,
               const TStandard *before = nullptr);
// The short names of standard's bands right of the plot, beyond pixels from
// it, each beside its band where the band is tall enough for it.
void DrawBandNames(TCanvas &canvas, const TPlot &plot, const TStandard &standard, int beyond = 6);

// The smallest of 1, 2, 5, 10, 20, 50, ... whose marks on a scale of units
// across pixels lie at least apart pixels apart.
int MarkStep(long long units, int pixels, int apart);

// Which of count points, counted in the order of time, are drawn: each one
// while there are at most most, else most of them taken evenly, the first
// and the latest always among them.
std::vector<std::size_t> PointsDrawn(std::size_t count, std::size_t most);

// The radius of each of points' dots, at most full: smaller where another
// point lies close, so that two dots at different places keep at least a
// pixel free between them, and 0 (the line alone) where even the smallest
// dot would touch its neighbour's. Points at one and the same place are one
// place, of one size.
std::vector<int> DotRadii(const std::vector<TPoint> &points, int full);

// The rectangle of a label width by height beside the point at, at least
// clearance from it, inside bounds, covering none of points (dots of
// radius): right of it, else left, above, below or at a corner, and
// further out where all of those cover a point. Where every place does,
// the one that covers the fewest.
TRect PlaceLabel(TPoint at, int clearance, int width, int height, const std::vector<TPoint> &points, int radius,
                 const TRect &bounds);

// The radius of a point's dot in a picture whose text lines are line high.
int DotRadius(int line);

// The colour of a result's point: its category's by its own verdict where
// its standard's bands are drawn at its place, else the neutral grey.
TColor PointColor(const TVerdict &verdict, bool bandsDrawn);

// A point and its dot's radius; 0 draws it by the line through it alone.
struct TChartPoint
{
    TPoint At;
    TColor Color = kNoCategoryGrey;
    int Radius = 0;
};

// Gives each of points its dot's radius by DotRadii, at most full.
void SizeDots(std::vector<TChartPoint> &points, int full);

// Where a chart draws: its plot and its horizontal scale, which records it
// draws (their places in the records given, in the order of time), and
// each one's point. Drawn is empty where there is nothing to draw or no
// room for it. A line of another's drawing (a trend, a goal) is placed by
// Plot's FigureY and Across's AxisX.
struct TChartLayout
{
    TPlot Plot;
    TAxis Across;
    std::vector<std::size_t> Drawn;
    std::vector<TChartPoint> Points;
};

// Draws points (in the order of time) joined by a line, each with its dot,
// the latest ringed and its figure beside it where it covers no point.
void DrawChartPoints(TCanvas &canvas, const TPlot &plot, const std::vector<TChartPoint> &points,
                     const String &latestFigure);

// Writes the axes' titles with their units: across centred under the
// axis's marks, up above the plot at the picture's left.
void DrawAxisTitles(TCanvas &canvas, const TRect &box, const String &across, const String &up);

// Writes text in the middle of box on the paper.
void DrawCentred(TCanvas &canvas, const TRect &box, const String &text);
// Writes lines of notes from the picture's top left, in the window's text
// colour; the first in first, where it names what a colour of the chart
// means.
void DrawNotes(TCanvas &canvas, const std::vector<String> &notes, TColor first = clWindowText);
// Writes text in the middle of the paper of a picture width by height that
// has nothing to draw: 「尚無紀錄」.
void DrawNothingToShow(TCanvas &canvas, int width, int height, const String &text);
