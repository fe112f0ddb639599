#include "TrendPicture.h"

#include "Assessment.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <iterator>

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
    // A figure from a damaged file is held within an index of 0 to 1,000,
    // which keeps the arithmetic of places far from overflowing.
    const auto figureOf = [](const TRecord &record) { return std::clamp(record.Hundredths, 0LL, 100000LL); };
    long long low = standard.ScaleLow;
    long long high = standard.ScaleHigh;
    for (const TRecord &record : records) {
        low = std::min(low, figureOf(record) - 100);
        high = std::max(high, figureOf(record) + 100);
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
    // The store orders by the text, so a damaged date can lie outside the
    // span of the first and the latest; it is drawn at the nearer end.
    for (const TRecord *record : drawn) {
        const long long seconds = std::clamp(TakenAtSeconds(record->TakenAt), std::min(first, last), last);
        const int x = last <= first ? (left + right) / 2
                                    : left + 4
                                          + static_cast<int>(static_cast<long double>(seconds - first)
                                                             * (right - left - 8) / static_cast<long double>(last - first));
        points.push_back({x, yOf(figureOf(*record))});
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
