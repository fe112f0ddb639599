#include "TrendPicture.h"

#include "Assessment.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

// Fewer points than this are each told in words; more are summed up.
constexpr std::size_t kPointsTold = 12;

String pointText(const TRecord &record)
{
    return record.TakenAt.substr(0, 10) + " BMI " + FigureText(record.Hundredths) + "（" + record.Category + "）";
}

} // namespace

long long TakenAtSeconds(const String &takenAt)
{
    std::tm time{};
    if (std::sscanf(takenAt.c_str(), "%d-%d-%d %d:%d:%d", &time.tm_year, &time.tm_mon, &time.tm_mday, &time.tm_hour,
                    &time.tm_min, &time.tm_sec) < 3)
        return 0;
    time.tm_year -= 1900;
    time.tm_mon -= 1;
    // Read as universal time, which has no daylight saving to skip or
    // repeat an hour, so that the distances between times are kept.
    return static_cast<long long>(timegm(&time));
}

String DescribeTrend(const std::vector<TRecord> &records, bool latestOnly)
{
    if (records.empty())
        return "尚無紀錄";
    // Told in the order of time, as the picture runs from left to right:
    // the records come newest first.
    const std::size_t count = records.size();
    auto inTime = [&](std::size_t i) -> const TRecord & { return records[count - 1 - i]; };
    String text = "BMI 趨勢，" + String(latestOnly ? "最近 " : "共 ") + std::to_string(count) + " 筆：";
    if (count <= kPointsTold) {
        for (std::size_t i = 0; i < count; ++i)
            text += (i ? "；" : "") + pointText(inTime(i));
        return text + "。最後一筆為最新。";
    }
    // The earliest of equal figures is the one told, as the eye finds it first.
    const auto byFigure = [](const TRecord &a, const TRecord &b) { return a.Hundredths < b.Hundredths; };
    const auto lowest = std::min_element(records.rbegin(), records.rend(), byFigure);
    const auto highest = std::max_element(records.rbegin(), records.rend(), byFigure);
    text += "最早 " + pointText(inTime(0)) + "，最新 " + pointText(inTime(count - 1)) + "，最低 " + pointText(*lowest)
            + "，最高 " + pointText(*highest) + "。最近三筆：";
    for (std::size_t i = count - 3; i < count; ++i)
        text += (i + 3 == count ? "" : "；") + pointText(inTime(i));
    return text + "。";
}

void DrawTrendPicture(TCanvas &canvas, int width, int height, const TStandard &standard,
                      const std::vector<TRecord> &records)
{
    if (records.empty())
        return;
    const int line = canvas.TextHeight("0");

    // The index runs up the picture over the standard's whole scale, and
    // further where a point lies beyond it.
    long long low = standard.ScaleLow;
    long long high = standard.ScaleHigh;
    for (const TRecord &record : records) {
        low = std::min(low, record.Hundredths - 100);
        high = std::max(high, record.Hundredths + 100);
    }
    const int strip = std::max(6, line / 2);
    const int left = canvas.TextWidth("00.0") + strip + 6;
    const int right = width - std::max(canvas.TextWidth("正常範圍"), canvas.TextWidth("00.00")) - 8;
    const int top = line / 2 + 2;
    const int bottom = height - line - 6;
    if (right <= left || bottom <= top)
        return;
    auto yOf = [&](long long hundredths) {
        return bottom - static_cast<int>((hundredths - low) * (bottom - top) / (high - low));
    };

    // The bands: a strip of each category's colour up the left side, a line
    // across at each cut-off, and the category's name at the right.
    const int bands = static_cast<int>(standard.Categories.size());
    for (int band = 0; band < bands; ++band) {
        const long long from = band == 0 ? low : standard.CutOffs[band - 1];
        const long long to = band == bands - 1 ? high : standard.CutOffs[band];
        const TCategory &category = standard.Categories[band];
        canvas.Brush = {category.Color, TBrushStyle::Solid};
        canvas.FillRect({left - strip - 2, yOf(to), left - 2, yOf(from)});
        canvas.Brush.Style = TBrushStyle::Clear;
        canvas.Font.Color = category.Color;
        const int middle = (yOf(from) + yOf(to)) / 2;
        if (yOf(from) - yOf(to) >= line)
            canvas.TextOut(right + 6, middle - line / 2, category.ShortName);
        if (band > 0) {
            canvas.Pen = {category.Color, 1};
            canvas.MoveTo(left, yOf(from));
            canvas.LineTo(right, yOf(from));
            canvas.Font.Color = clWindowText;
            const String label = CutOffText(from);
            canvas.TextOut(left - strip - 6 - canvas.TextWidth(label), yOf(from) - line / 2, label);
        }
    }

    // The points in the order of time, from the first kept to the latest.
    // More points than two a pixel across would draw over each other, so a
    // long record is drawn by as many taken evenly from it, the first and
    // the latest always among them.
    const std::size_t count = records.size();
    const std::size_t most = std::max<std::size_t>(2, std::size_t(right - left) * 2);
    std::vector<const TRecord *> drawn;
    for (std::size_t k = 0, shown = std::min(count, most); k < shown; ++k) {
        const std::size_t i = shown == 1 ? 0 : k * (count - 1) / (shown - 1);
        drawn.push_back(&records[count - 1 - i]);
    }
    // Each point's place, worked out once.
    std::vector<TPoint> points;
    const long long first = TakenAtSeconds(drawn.front()->TakenAt);
    const long long last = TakenAtSeconds(drawn.back()->TakenAt);
    for (const TRecord *record : drawn) {
        const int x = last <= first ? (left + right) / 2
                                    : left + 4
                                          + static_cast<int>((TakenAtSeconds(record->TakenAt) - first)
                                                             * (right - left - 8) / (last - first));
        points.push_back({x, yOf(record->Hundredths)});
    }
    canvas.Pen = {clWindowText, 2};
    canvas.MoveTo(points.front().X, points.front().Y);
    for (const TPoint &point : points)
        canvas.LineTo(point.X, point.Y);
    canvas.Pen.Width = 1;
    canvas.Brush = {clWindowText, TBrushStyle::Solid};
    const int dot = std::max(3, line / 4);
    for (const TPoint &point : points)
        canvas.Ellipse({point.X - dot, point.Y - dot, point.X + dot + 1, point.Y + dot + 1});
    // The latest: a larger ring in its category's colour, with its figure.
    const TRecord &latest = *drawn.back();
    const int x = points.back().X, y = points.back().Y;
    const int ring = dot * 2 + 1;
    canvas.Pen = {clWindowText, 2};
    canvas.Brush.Style = TBrushStyle::Clear;
    canvas.Ellipse({x - ring, y - ring, x + ring + 1, y + ring + 1});
    canvas.Font.Color = clWindowText;
    const String figure = FigureText(latest.Hundredths);
    // Beside the ring, on its left where the band names would be in the way.
    const int figureWidth = canvas.TextWidth(figure);
    const int figureX = x + ring + 3 + figureWidth <= right ? x + ring + 3 : x - ring - 3 - figureWidth;
    canvas.TextOut(figureX, std::max(0, y - ring - line), figure);

    // The dates of the first and the latest under the picture.
    const int dateTop = bottom + 4;
    const String firstDate = drawn.front()->TakenAt.substr(0, 10);
    const String lastDate = latest.TakenAt.substr(0, 10);
    canvas.TextOut(left, dateTop, firstDate);
    if (last > first && right - canvas.TextWidth(lastDate) > left + canvas.TextWidth(firstDate) + 8)
        canvas.TextOut(right - canvas.TextWidth(lastDate), dateTop, lastDate);
}
