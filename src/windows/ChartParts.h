// What the history window's two pictures share: a plot on a paper of its
// own with room around it for the scales' words, the bands of a standard as
// pale areas with a line at each cut-off, the kept results as points in
// their categories' colours joined in the order of time, and the place of
// the latest one's figure. Where the points go and where the figure goes
// are plain functions, so that what must never be seen (two points drawn
// as one, the figure over a point) is tested without drawing.
#pragma once

#include "Canvas.h"
#include "CategoryColors.h"
#include "Judging.h"

#include <cstddef>
#include <vector>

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

// The pale colour of a category's band: its own colour with much white, so
// that points in the full colours stand out on it.
TColor Tint(TColor color);

// Where the plot lies in a picture width by height: room at the left for
// the index's figures, at the right for the band names, under it for one
// line of the axis, and above it for notes lines of text. Its Right is not
// beyond its Left where the picture is too small for a plot.
TRect PlotBox(TCanvas &canvas, int width, int height, int notes);

// Fills the bands of standard from x from to x to (excluded) over the plot's
// height, and draws a line at each cut-off in the colour of the band above
// it. With before, the standard just left of from with as many cut-offs,
// each line steps up or down to its new height at from.
void DrawBands(TCanvas &canvas, const TPlot &plot, int from, int to, const TStandard &standard,
               const TStandard *before = nullptr);
// The short names of standard's bands right of the plot, each beside its
// band where the band is tall enough for it.
void DrawBandNames(TCanvas &canvas, const TPlot &plot, const TStandard &standard);

// The smallest of 1, 2, 5, 10, 20, 50, ... whose marks on a scale of units
// across pixels lie at least apart pixels apart.
int MarkStep(long long units, int pixels, int apart);

// Which of count points, counted in the order of time, are drawn: each one
// while there are at most most, else most of them taken evenly, the first
// and the latest always among them.
std::vector<std::size_t> PointsDrawn(std::size_t count, std::size_t most);

// Places for points along a line (their x): as near as can be to the places
// wanted, so that no two lie closer than gap, within low to high. Points
// wanted at one place (results of one day) are spread around it with the
// earlier one first: of equal wanted places, the one given first.
// Where the line is too short for all of them at gap, they lie evenly
// across it in their order.
std::vector<int> SpreadApart(const std::vector<int> &wanted, int gap, int low, int high);

// The rectangle of a label width by height beside the point at, at least
// clearance from it, inside bounds, covering none of points (dots of
// radius): right of it, else left, above, below or at a corner, and
// further out where all of those cover a point. Where every place does,
// the one that covers the fewest.
TRect PlaceLabel(TPoint at, int clearance, int width, int height, const std::vector<TPoint> &points, int radius,
                 const TRect &bounds);

// The radius of a point's dot in a picture whose text lines are line high.
int DotRadius(int line);

// The least distance between two points' centres for dots of radius: a
// dot as the toolkit draws it, its outline a pixel beyond its rectangle on
// one side, and two pixels free between them.
int PointGap(int radius);

// The colour of a result's point: its category's by its own verdict where
// its standard's bands are drawn at its place, else the neutral grey.
TColor PointColor(const TVerdict &verdict, bool bandsDrawn);

struct TChartPoint
{
    TPoint At;
    TColor Color = kNoCategoryGrey;
};

// Where a chart draws: its plot, which records it draws (their places in
// the records given, in the order of time), and each one's point. Drawn is
// empty where there is nothing to draw or no room for it.
struct TChartLayout
{
    TPlot Plot;
    std::vector<std::size_t> Drawn;
    std::vector<TChartPoint> Points;
};

// Draws points (in the order of time) joined by a line, the latest ringed
// and its figure beside it where it covers no point.
void DrawChartPoints(TCanvas &canvas, const TPlot &plot, const std::vector<TChartPoint> &points,
                     const String &latestFigure);

// Writes text in the middle of box on the paper.
void DrawCentred(TCanvas &canvas, const TRect &box, const String &text);
// Writes lines of notes from the picture's top left, in the window's text
// colour; the first in first, where it names what a colour of the chart
// means.
void DrawNotes(TCanvas &canvas, const std::vector<String> &notes, TColor first = clWindowText);
// Writes text in the middle of the paper of a picture width by height that
// has nothing to draw: 「尚無紀錄」.
void DrawNothingToShow(TCanvas &canvas, int width, int height, const String &text);
