/*
 * Turns kept records into verdicts, picks a chart from those verdicts, and draws that chart or
 * tells it in words. Records and verdicts travel as two lists matched by index, so neither may be
 * sorted or filtered without the other. The drawing and the description each choose the chart from
 * the verdicts themselves, which keeps them on the same one for the same input. Records arrive
 * newest first but are told oldest first, so the description turns the indexes round before
 * TellPoints, which knows only positions in time, asks for a point.
 */
#include "HistoryPicture.h"

#include "Assessment.h"
#include "ChartParts.h"
#include "GrowthChart.h"
#include "TrendPicture.h"
#include "Words.h"

#include <algorithm>
#include <climits>

namespace {

// Fewer points than this are each told in words; more are summed up.
constexpr std::size_t kPointsTold = 12;

String measureName(THistoryMeasure measure)
{
    return measure == THistoryMeasure::Height ? "身高" : measure == THistoryMeasure::Weight ? "體重" : "BMI";
}

// A point in words: its date, its age where known, its figure and its
// category as the chart shows it (none where the chart draws no bands at
// its age).
String pointText(const TRecord &record, const TVerdict &verdict, THistoryChart chart, TSex sex,
                 THistoryMeasure measure)
{
    String text = record.TakenAt.substr(0, 10);
    if (verdict.Age)
        text += "，" + AgeText(*verdict.Age);
    else if (chart == THistoryChart::ByAge)
        text += "，年齡不明，未畫出";
    if (measure == THistoryMeasure::Bmi) {
        // A growth chart may have no bands at a known age; the category is then withheld even if
        // the verdict has one, so that the words match the picture. The age is tested before it is
        // read.
        const bool banded = chart == THistoryChart::OverTime || !verdict.Age || GrowthBandsAt(*verdict.Age, sex);
        const String category = banded && verdict.Assessment.Standard ? VerdictCategory(verdict) : "無分類";
        text += "，BMI " + FigureText(verdict.Assessment.Hundredths) + "（" + category + "）";
    } else {
        text += "，" + measureName(measure) + " " + GrowthFigureText(record, verdict, measure);
    }
    const String percentile = GrowthPercentileText(verdict, measure);
    return percentile.empty() ? text : text + "，" + percentile;
}

String chartName(THistoryChart chart, TSex sex)
{
    if (chart == THistoryChart::OverTime)
        return "依日期";
    // The first literal must be a String, since two plain literals cannot be joined with +.
    return String("依年齡的生長曲線") + (sex == TSex::Female ? "，女生" : sex == TSex::Male ? "，男生" : "");
}

} // namespace

THistoryChart ChooseHistoryChart(const std::vector<TVerdict> &verdicts)
{
    if (verdicts.empty())
        return THistoryChart::Empty;
    // One childhood result is enough, however many adult ones there are. The comparison is in
    // months: 17 years 11 months is 215, still under 18 * 12 = 216.
    const bool child = std::any_of(verdicts.begin(), verdicts.end(),
                                   [](const TVerdict &v) { return v.Age && v.Age->TotalMonths() < kAdultYears * 12; });
    return child ? THistoryChart::ByAge : THistoryChart::OverTime;
}

std::vector<TVerdict> JudgeRecords(const TPersonFacts &person, const std::vector<TRecord> &records)
{
    std::vector<TVerdict> verdicts;
    for (const TRecord &r : records) {
        TKeptFacts kept{r.TakenAt, r.HeightTenths, r.WeightTenths, r.AgeYears, r.AgeMonths, r.Sex, r.WaistTenths};
        // A record without an age passes, having nothing to check; missing months are checked as
        // 0.
        const bool ageReadable = !r.AgeYears || (kAgeYears.Holds(*r.AgeYears) && kAgeMonths.Holds(r.AgeMonths.value_or(0)));
        if (!ageReadable) {
            // Years and months go together, so that months never stand without their years. Only
            // the copy is changed, not the record.
            kept.AgeYears.reset();
            kept.AgeMonths.reset();
        }
        if (kept.HeightTenths > 0 && kept.WeightTenths > 0) {
            verdicts.push_back(JudgeKept(person, kept));
        } else {
            // An unusable record still gets a verdict: leaving it out would shift every later
            // verdict onto the wrong record.
            TVerdict none;
            none.Assessment.Reason = TNoStandard::Unreadable;
            verdicts.push_back(none);
        }
    }
    return verdicts;
}

TSex ChartSex(const TPersonFacts &person, const std::vector<TVerdict> &verdicts)
{
    if (person.Sex != TSex::None)
        return person.Sex;
    TSex agreed = TSex::None;
    for (const TVerdict &verdict : verdicts) {
        if (verdict.Sex == TSex::None)
            continue;
        // Verdicts without a sex are passed over, but two that differ settle it at once: none,
        // female, none gives female; female, male gives none.
        if (agreed != TSex::None && verdict.Sex != agreed)
            return TSex::None;
        agreed = verdict.Sex;
    }
    return agreed;
}

void DrawHistoryPicture(TCanvas &canvas, int width, int height, const std::vector<TRecord> &records,
                        const std::vector<TVerdict> &verdicts, TSex sex, THistoryMeasure measure,
                        const std::optional<TGoal> &goal)
{
    Verify(records.size() == verdicts.size(), "DrawHistoryPicture: pass one verdict for each record");
    switch (ChooseHistoryChart(verdicts)) {
    case THistoryChart::Empty:
        DrawNothingToShow(canvas, width, height, "尚無紀錄");
        break;
    case THistoryChart::OverTime:
        DrawTrendPicture(canvas, width, height, records, verdicts, goal);
        break;
    // The goal goes to the trend chart alone, the sex and the measure to this one alone.
    case THistoryChart::ByAge:
        DrawGrowthChart(canvas, width, height, records, verdicts, sex, measure);
        break;
    }
}

String DescribeHistoryPicture(const std::vector<TRecord> &records, const std::vector<TVerdict> &verdicts, TSex sex,
                              bool latestOnly, THistoryMeasure measure)
{
    Verify(records.size() == verdicts.size(), "DescribeHistoryPicture: pass one verdict for each record");
    const THistoryChart chart = ChooseHistoryChart(verdicts);
    if (chart == THistoryChart::Empty)
        return "尚無紀錄";
    // Told in the order of time, as the points are joined: the records
    // come newest first.
    const std::size_t count = records.size();
    const auto told = [&](std::size_t inTime) {
        // With 5 records, time 0 is index 4, the oldest, and time 4 is index 0, the newest.
        const std::size_t i = count - 1 - inTime;
        return pointText(records[i], verdicts[i], chart, sex, measure);
    };
    const String name = measure == THistoryMeasure::Bmi ? "BMI 趨勢" : measureName(measure);
    String text = name + "（" + chartName(chart, sex) + "），" + (latestOnly ? "最近 " : "共 ") + std::to_string(count)
                  + " 筆：";
    // The figure turns the index round just as told does; otherwise the lowest and highest would
    // name the wrong points.
    text += TellPoints(count, told, [&](std::size_t k) {
        const std::size_t i = count - 1 - k;
        return GrowthFigure(records[i], verdicts[i], measure);
    });
    // What follows explains ages and growth curves, which the chart over time does not have.
    if (chart != THistoryChart::ByAge)
        return text;
    for (const String &note : GrowthNotes(verdicts, sex, measure))
        text += note + "。";
    if (sex != TSex::None)
        text += "曲線為 WHO 的第 3、15、50、85、97 百分位。";
    if (measure == THistoryMeasure::Bmi && std::any_of(verdicts.begin(), verdicts.end(), [](const TVerdict &v) {
            return v.Age && v.Age->Years < kChildYears;
        }))
        text += "未滿 2 歲的結果不以 BMI 分類。";
    return text;
}

String TellPoints(std::size_t count, const std::function<String(std::size_t)> &told,
                  const std::function<long long(std::size_t)> &figure)
{
    String text;
    // Twelve points are still told singly. Past here count is at least 13, so the unsigned count -
    // 3 below cannot wrap.
    if (count <= kPointsTold) {
        for (std::size_t k = 0; k < count; ++k)
            text += (k ? "；" : "") + told(k);
        return text + "。最後一筆為最新。";
    }
    // The earliest of equal figures is the one told, as the eye finds it first.
    std::size_t lowest = 0, highest = 0;
    for (std::size_t k = 1; k < count; ++k) {
        lowest = figure(k) < figure(lowest) ? k : lowest;
        highest = figure(k) > figure(highest) ? k : highest;
    }
    text += "最早 " + told(0) + "，最新 " + told(count - 1) + "，最低 " + told(lowest) + "，最高 " + told(highest)
            + "。最近三筆：";
    // With 13 points k runs 10, 11, 12, and the first of them takes no separator. The latest point
    // is told a second time here.
    for (std::size_t k = count - 3; k < count; ++k)
        text += (k + 3 == count ? "" : "；") + told(k);
    return text + "。";
}

String AgeText(const TAge &age)
{
    return std::to_string(age.Years) + " 歲 " + std::to_string(age.Months) + " 個月";
}

TResultCells ResultCells(const TRecord &record, const TVerdict &verdict)
{
    const String category = VerdictCategory(verdict);
    // The values fill TResultCells by position, so their order must follow its fields. The figure
    // also shows for a verdict marked OnRecord without a standard. The CSV export compares the
    // figure with this same dash to leave its cell empty, so the two must change together.
    return {verdict.Age ? AgeText(*verdict.Age) : "—",
            CentimetresText(record.HeightTenths),
            KilogramsText(record.WeightTenths),
            record.WaistTenths ? CentimetresText(*record.WaistTenths) : "—",
            verdict.Assessment.Standard || verdict.Assessment.OnRecord ? FigureText(verdict.Assessment.Hundredths) : "—",
            category.empty() ? "—" : category};
}
