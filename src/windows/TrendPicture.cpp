#include "TrendPicture.h"

#include "GoalLines.h"

#include "Assessment.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <iterator>

namespace {

constexpr long long kDay = 86400;
constexpr long long kShortestSpan = 4 * kDay;

// The largest multiple of step at or below value.
long long floorTo(long long value, long long step)
{
    return (value >= 0 ? value / step : -((-value + step - 1) / step)) * step;
}

// The calendar's fields of a time in seconds, as universal time.
std::tm civil(long long seconds)
{
    std::tm fields{};
    const std::time_t t = static_cast<std::time_t>(seconds);
    gmtime_r(&t, &fields);
    return fields;
}

// The first of a month counted from year 0 (year * 12 + month - 1).
long long monthStart(long long months)
{
    std::tm fields{};
    fields.tm_year = int(floorTo(months, 12) / 12 - 1900);
    fields.tm_mon = int(months - floorTo(months, 12));
    fields.tm_mday = 1;
    return static_cast<long long>(timegm(&fields));
}

// "2026-01-15" cut to its first length characters: "2026-01", "2026".
String timeText(long long seconds, std::size_t length)
{
    const std::tm fields = civil(seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday);
    return String(text).substr(0, length);
}

} // namespace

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

TAxis TimeAxis(const std::vector<TRecord> &records, const std::vector<std::size_t> &drawn, const TRect &box, int dot)
{
    TAxis axis;
    axis.Left = box.Left + dot + 1;
    axis.Right = std::max(axis.Left + 1, box.Right - dot - 2);
    if (drawn.empty())
        return axis;
    // The store orders by the text, so a damaged date can lie outside the
    // span of the first and the latest.
    const long long first = TakenAtSeconds(records[drawn.front()].TakenAt);
    const long long last = TakenAtSeconds(records[drawn.back()].TakenAt);
    axis.Low = std::min(first, last);
    axis.High = std::max(first, last);
    // Four days at least, so that a few results close together are not
    // drawn as far apart as years, and a day's marks are four at least.
    if (axis.High - axis.Low < kShortestSpan) {
        axis.Low = axis.Low + (axis.High - axis.Low) / 2 - kShortestSpan / 2;
        axis.High = axis.Low + kShortestSpan;
    }
    return axis;
}

std::vector<int> TimeXs(const std::vector<TRecord> &records, const std::vector<std::size_t> &drawn,
                        const TAxis &axis)
{
    std::vector<int> xs;
    for (const std::size_t i : drawn)
        xs.push_back(AxisX(axis, std::clamp(TakenAtSeconds(records[i].TakenAt), axis.Low, axis.High)));
    return xs;
}

std::vector<TTimeMark> TimeMarks(const TAxis &axis, int wide)
{
    const long double perSecond =
        static_cast<long double>(axis.Right - axis.Left) / static_cast<long double>(std::max(1LL, axis.High - axis.Low));
    // Whether marks a step of seconds apart leave room for words of
    // characters of the ten of a whole date; a hyphen is narrower than a
    // digit, so a part of the date's width is enough for a part of it.
    const auto fits = [&](long long seconds, int characters) {
        return static_cast<long double>(seconds) * perSecond >= wide * characters / 10 + 12;
    };
    std::vector<TTimeMark> marks;
    for (const int days : {1, 2, 3, 5, 7, 10, 14, 21}) {
        const long long step = days * kDay;
        if (!fits(step, 10))
            continue;
        for (long long t = floorTo(axis.Low + step - 1, step); t <= axis.High; t += step)
            marks.push_back({t, timeText(t, 10)});
        return marks;
    }
    const std::tm low = civil(axis.Low);
    const long long lowMonth = (low.tm_year + 1900LL) * 12 + low.tm_mon;
    // From the first of the month at or after the axis's start that begins
    // a step of the year, or of the years.
    const auto everyMonths = [&](long long months, std::size_t length) {
        for (long long m = floorTo(lowMonth, months);; m += months) {
            const long long t = monthStart(m);
            if (t > axis.High)
                break;
            if (t >= axis.Low)
                marks.push_back({t, timeText(t, length)});
        }
        return marks;
    };
    // Each step of months by its shortest length in days.
    for (const auto &[months, days] : {std::pair{1, 28}, {2, 59}, {3, 89}, {4, 120}, {6, 181}})
        if (fits(days * kDay, 8))
            return everyMonths(months, 7);
    for (long long power = 1; power <= 10000; power *= 10)
        for (const int multiple : {1, 2, 5})
            if (fits(365 * kDay * power * multiple, 5))
                return everyMonths(12 * power * multiple, 4);
    return marks;
}

void DrawTimeAxis(TCanvas &canvas, int width, const TRect &box, const TAxis &axis, const String &up)
{
    canvas.Pen = {clWindowText, 1};
    canvas.Brush.Style = TBrushStyle::Clear;
    canvas.Font.Color = clWindowText;
    for (const TTimeMark &mark : TimeMarks(axis, canvas.TextWidth("0000-00-00"))) {
        const int x = AxisX(axis, mark.Seconds);
        canvas.MoveTo(x, box.Bottom);
        canvas.LineTo(x, box.Bottom + 3);
        const int wide = canvas.TextWidth(mark.Text);
        canvas.TextOut(std::max(0, std::min(x - wide / 2, width - wide)), box.Bottom + 4, mark.Text);
    }
    DrawAxisTitles(canvas, box, "日期", up);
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

    const int dot = DotRadius(canvas.TextHeight("0"));
    layout.Across = TimeAxis(records, layout.Drawn, box, dot);
    const std::vector<int> xs = TimeXs(records, layout.Drawn, layout.Across);
    for (std::size_t k = 0; k < layout.Drawn.size(); ++k) {
        const std::size_t i = layout.Drawn[k];
        layout.Points.push_back({{xs[k], FigureY(plot, figureOf(i))}, PointColor(verdicts[i], true)});
    }
    SizeDots(layout.Points, dot);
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
    DrawChartPoints(canvas, plot, layout.Points, FigureText(verdicts[layout.Drawn.back()].Assessment.Hundredths));
    DrawTimeAxis(canvas, width, box, layout.Across, "BMI（kg/m²）");
}
