// The sentences of the goal, the trend and the figures over time.
#include "Words.h"

#include "Assessment.h"
#include "Tenths.h"

#include <cmath>

namespace {

// Halves go away from zero, 12.5 to 13 and -12.5 to -13, so a loss and a gain of the same size
// read alike.
int roundedTenths(double tenths)
{
    return int(std::lround(tenths));
}

} // namespace

// lowestTenths is used only for BelowHealthy; the other refusals ignore it.
String GoalRefusalText(TGoalRefusal refusal, int lowestTenths)
{
    switch (refusal) {
    case TGoalRefusal::None:
        break;
    case TGoalRefusal::UnderEighteen:
        // The figures panel says why: a child's weight is read on the
        // growth curve.
        return "未滿 18 歲不設目標體重";
    case TGoalRefusal::NoHeight:
        return "請先保存有身高的紀錄";
    case TGoalRefusal::NotAWeight:
        return "請輸入合理的體重或 BMI";
    case TGoalRefusal::BelowHealthy:
        // The lightest healthy weight of the latest height.
        return "不可低於 " + KilogramsText(lowestTenths) + "（BMI 18.5）";
    case TGoalRefusal::DateNotAhead:
        return "目標日期須在今天之後";
    }
    return "";
}

String GoalDateUnreadableText()
{
    return "日期請寫成 2027-06-30";
}

String GoalText(const TGoal &goal, int latestHeightTenths)
{
    String text = "目標 " + KilogramsText(goal.WeightTenths);
    // A BMI needs a height, so with 0 or less the goal is given by weight alone.
    if (latestHeightTenths > 0)
        text += "（BMI " + FigureText(BmiForWeight(goal.WeightTenths, latestHeightTenths)) + "）";
    if (goal.Date)
        text += "，" + DateText(*goal.Date) + " 前";
    return text;
}

String ChangeText(double tenths)
{
    // The sign is chosen after rounding: -12.4 gives "−1.2 公斤", but -0.3 becomes 0 and reads "0
    // 公斤" with no sign.
    const int rounded = roundedTenths(tenths);
    // The minus sign, not the hyphen, so that a screen reader says it.
    if (rounded < 0)
        return "−" + KilogramsText(-rounded);
    return (rounded > 0 ? "+" : "") + KilogramsText(rounded);
}

String PaceText(double tenthsPerWeek)
{
    return "每週 " + ChangeText(tenthsPerWeek);
}

// NoGoal and Reached return at once, as no distance is left to tell; the other kinds set the
// opening words and share the ending below the switch.
String ProjectionText(const TProjection &projection)
{
    String text;
    switch (projection.Kind) {
    case TProjectionKind::NoGoal:
        return "尚未設定目標";
    case TProjectionKind::NoPace:
        text = "紀錄只有一天，還看不出趨勢";
        break;
    case TProjectionKind::Reached:
        return "已達到目標";
    case TProjectionKind::Toward:
        // Toward must come with ReachedOn set, since it is read here without a test.
        text = "照最近四週的速度，預計 " + DateText(*projection.ReachedOn) + " 達到目標";
        break;
    case TProjectionKind::Away:
        text = "趨勢正遠離目標";
        break;
    case TProjectionKind::Stalled:
        text = "照目前的速度，兩年內達不到目標";
        break;
    }
    // The distance keeps its sign, so -50 reads "−5 公斤" and shows which way the weight has to go.
    text += "（還差 " + ChangeText(projection.RemainingTenths) + "）";
    if (projection.NeededPerWeek)
        text += "；要在目標日期達到，需" + PaceText(*projection.NeededPerWeek);
    return text;
}

std::vector<String> FiguresLines(const TWeightFigures &figures, const TPace &pace, const TProjection &projection)
{
    std::vector<String> lines{"趨勢體重 " + KilogramsText(roundedTenths(figures.LatestTrend))};
    const std::pair<const char *, std::optional<double>> changes[] = {
        {"近 7 天", figures.Change7}, {"近 30 天", figures.Change30}, {"近 365 天", figures.Change365}};
    // The test asks whether there is a change at all, not whether it is zero: a span without a
    // figure is left out, while a change of 0 still gets its line.
    for (const auto &[span, change] : changes)
        if (change)
            lines.push_back(String(span) + " " + ChangeText(*change));
    lines.push_back("自第一筆 " + ChangeText(figures.SinceFirst));
    lines.push_back("最低 " + KilogramsText(figures.Lowest.WeightTenths) + "（" + DateText(figures.Lowest.Day) + "）");
    lines.push_back("最高 " + KilogramsText(figures.Highest.WeightTenths) + "（" + DateText(figures.Highest.Day) + "）");
    if (pace.Recent)
        lines.push_back("近四週" + PaceText(*pace.Recent));
    if (pace.Whole)
        lines.push_back("全程" + PaceText(*pace.Whole));
    // Without a goal the panel has no projection line, so ProjectionText's words for NoGoal do not
    // appear here.
    if (projection.Kind != TProjectionKind::NoGoal)
        lines.push_back(ProjectionText(projection));
    return lines;
}
