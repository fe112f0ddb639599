#include "TrendPicture.h"

#include "GoalLines.h"

#include "Assessment.h"

#include <algorithm>
#include <ctime>
#include <iterator>

long long TakenAtSeconds(const String &takenAt)
{
    // The record is a file that anything may have changed, so the text is
    // read field by field, each of at most its own digits and in its own
    // range; sscanf's %d would read any number of digits, and a year near
    // the int's ends would overflow the arithmetic after it. A date that
    // cannot be read counts as 1970, as the picture needs some place for it.
    const struct
    {
        std::size_t at, digits;
        int lowest, highest;
    } fields[] = {{0, 4, 0, 9999}, {5, 2, 1, 12}, {8, 2, 1, 31}, {11, 2, 0, 23}, {14, 2, 0, 59}, {17, 2, 0, 60}};
    int values[std::size(fields)] = {};
    const bool withTime = takenAt.size() >= 19;
    for (std::size_t f = 0; f < std::size(fields); ++f) {
        if (f >= 3 && !withTime)
            break;
        const auto &field = fields[f];
        if (takenAt.size() < field.at + field.digits)
            return 0;
        int value = 0;
        for (std::size_t i = field.at; i < field.at + field.digits; ++i) {
            if (takenAt[i] < '0' || takenAt[i] > '9')
                return 0;
            value = value * 10 + (takenAt[i] - '0');
        }
        if (value < field.lowest || value > field.highest)
            return 0;
        values[f] = value;
    }
    std::tm time{};
    time.tm_year = values[0] - 1900;
    time.tm_mon = values[1] - 1;
    time.tm_mday = values[2];
    time.tm_hour = values[3];
    time.tm_min = values[4];
    time.tm_sec = values[5];
    // Read as universal time, which has no daylight saving to skip or
    // repeat an hour, so that the distances between times are kept.
    return static_cast<long long>(timegm(&time));
}

std::vector<int> TimeXs(const std::vector<TRecord> &records, const std::vector<std::size_t> &drawn, const TRect &box,
                        int dot)
{
    if (drawn.empty())
        return {};
    // The store orders by the text, so a damaged date can lie outside the
    // span of the first and the latest; it is drawn at the nearer end.
    const int low = box.Left + dot + 1, high = box.Right - dot - 2;
    const long long first = TakenAtSeconds(records[drawn.front()].TakenAt);
    const long long last = TakenAtSeconds(records[drawn.back()].TakenAt);
    std::vector<int> xs;
    for (const std::size_t i : drawn) {
        const long long seconds = std::clamp(TakenAtSeconds(records[i].TakenAt), std::min(first, last), last);
        xs.push_back(last <= first ? (low + high) / 2
                                   : low + int(static_cast<long double>(seconds - first) * (high - low)
                                               / static_cast<long double>(last - first)));
    }
    return SpreadApart(xs, PointGap(dot), low, high);
}

void DrawTimeEnds(TCanvas &canvas, const TRect &box, const TRecord &first, const TRecord &latest)
{
    canvas.Brush.Style = TBrushStyle::Clear;
    canvas.Font.Color = clWindowText;
    const String firstDate = first.TakenAt.substr(0, 10);
    const String lastDate = latest.TakenAt.substr(0, 10);
    canvas.TextOut(box.Left, box.Bottom + 4, firstDate);
    if (TakenAtSeconds(latest.TakenAt) > TakenAtSeconds(first.TakenAt)
        && box.Right - canvas.TextWidth(lastDate) > box.Left + canvas.TextWidth(firstDate) + 8)
        canvas.TextOut(box.Right - canvas.TextWidth(lastDate), box.Bottom + 4, lastDate);
}

TChartLayout TrendLayout(TCanvas &canvas, int width, int height, const std::vector<TRecord> &records,
                         const std::vector<TVerdict> &verdicts)
{
    Verify(records.size() == verdicts.size(), "TrendLayout: pass one verdict for each record");
    TChartLayout layout;
    const TRect box = PlotBox(canvas, width, height, 0);
    if (records.empty() || box.Right - box.Left < 20 || box.Bottom - box.Top < 20)
        return layout;
    const TStandard &standard = AdultStandard();

    // The points in the order of time, from the first kept to the latest:
    // the store gives the newest first. No more are drawn than the plot is
    // pixels wide; the first and the latest are always among them.
    const std::size_t count = records.size();
    for (const std::size_t k : PointsDrawn(count, std::size_t(box.Right - box.Left)))
        layout.Drawn.push_back(count - 1 - k);
    // A figure from a damaged file is held within an index of 0 to 1,000,
    // which keeps the arithmetic of places far from overflowing.
    const auto figureOf = [&](std::size_t i) { return std::clamp(verdicts[i].Assessment.Hundredths, 0LL, 100000LL); };
    // The index runs up the picture over the standard's whole scale, and
    // further where a point lies beyond it.
    TPlot &plot = layout.Plot;
    plot = {box, standard.ScaleLow, standard.ScaleHigh};
    for (const std::size_t i : layout.Drawn) {
        plot.Low = std::min(plot.Low, figureOf(i) - 100);
        plot.High = std::max(plot.High, figureOf(i) + 100);
    }

    const std::vector<int> xs = TimeXs(records, layout.Drawn, box, DotRadius(canvas.TextHeight("0")));
    for (std::size_t k = 0; k < layout.Drawn.size(); ++k) {
        const std::size_t i = layout.Drawn[k];
        layout.Points.push_back({{xs[k], FigureY(plot, figureOf(i))}, PointColor(verdicts[i], true)});
    }
    return layout;
}

void DrawTrendPicture(TCanvas &canvas, int width, int height, const std::vector<TRecord> &records,
                      const std::vector<TVerdict> &verdicts, const std::optional<TGoal> &goal)
{
    const TChartLayout layout = TrendLayout(canvas, width, height, records, verdicts);
    if (layout.Drawn.empty())
        return;
    const TStandard &standard = AdultStandard();
    const TPlot &plot = layout.Plot;
    const TRect &box = plot.Box;
    const int line = canvas.TextHeight("0");
    canvas.Brush = {kChartPaper, TBrushStyle::Solid};
    canvas.FillRect(box);
    DrawBands(canvas, plot, box.Left, box.Right, standard);
    DrawBandNames(canvas, plot, standard);
    DrawBmiGoalLine(canvas, plot, records, goal);
    canvas.Brush.Style = TBrushStyle::Clear;
    canvas.Font.Color = clWindowText;
    for (const long long cutOff : standard.CutOffs) {
        const String label = CutOffText(cutOff);
        canvas.TextOut(box.Left - 6 - canvas.TextWidth(label), FigureY(plot, cutOff) - line / 2, label);
    }
    const TRecord &first = records[layout.Drawn.front()];
    const TRecord &latest = records[layout.Drawn.back()];
    DrawChartPoints(canvas, plot, layout.Points, FigureText(verdicts[layout.Drawn.back()].Assessment.Hundredths));

    DrawTimeEnds(canvas, box, first, latest);
}
