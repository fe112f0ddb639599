/*
 * Turns stored records into weigh-ins, and those into a smoothed trend from which all the texts
 * here are worded. TrendSentences makes running text for the chart's description, while
 * FiguresPanelLines makes a heading followed by separate lines. DrawFiguresColumns lays such a
 * list out on a canvas and relies on the heading being first.
 */
#include "GoalFigures.h"

#include "Words.h"

std::vector<TWeighIn> WeighInsOf(const std::vector<TRecord> &records)
{
    std::vector<TWeighIn> weighIns;
    weighIns.reserve(records.size());
    // A weight of zero or less is dropped as well as an unreadable date, since either would
    // distort the trend.
    for (const TRecord &r : records)
        if (const std::optional<TDate> day = DayOf(r.TakenAt); day && r.WeightTenths > 0)
            weighIns.push_back({*day, r.WeightTenths});
    return weighIns;
}

String TrendSentences(const std::vector<TRecord> &records, const std::optional<TGoal> &goal)
{
    const std::vector<TTrendPoint> trend = WeightTrend(WeighInsOf(records));
    if (trend.empty())
        return "";
    const TPace pace = PaceOf(trend);
    // The trend is fractional, so half a tenth is added before the cut to int: 654.6 tenths
    // becomes 655, or 65.5 kg.
    String text = "趨勢體重 " + KilogramsText(int(trend.back().Tenths + 0.5)) + "。";
    if (pace.Recent)
        text += "近四週" + PaceText(*pace.Recent) + "。";
    if (goal)
        text += GoalText(*goal, records.empty() ? 0 : records.front().HeightTenths) + "：" +
                ProjectionText(ProjectGoal(trend, goal)) + "。";
    return text;
}

std::vector<String> FiguresPanelLines(const std::vector<TRecord> &records, bool adult,
                                      const std::optional<TGoal> &goal)
{
    if (records.empty())
        return {};
    if (!adult)
        return {"兒童及青少年的體重請對照生長曲線，此處不列趨勢"};
    const std::vector<TWeighIn> weighIns = WeighInsOf(records);
    const std::optional<TWeightFigures> figures = WeightFigures(weighIns);
    if (!figures)
        return {};
    const std::vector<TTrendPoint> trend = WeightTrend(weighIns);
    // The heading must stay first: DrawFiguresColumns gives it a row of its own.
    std::vector<String> lines{"體重變化（依趨勢）"};
    for (const String &line : FiguresLines(*figures, PaceOf(trend), ProjectGoal(trend, goal)))
        lines.push_back(line);
    return lines;
}

int DrawFiguresColumns(TCanvas &canvas, int left, int top, int width, const std::vector<String> &lines)
{
    if (lines.empty())
        return top;
    const int line = canvas.TextHeight("0") + 3;
    canvas.Brush.Style = TBrushStyle::Clear;
    canvas.Font.Color = clBlack;
    canvas.TextOut(left, top, lines.front());
    // Short lines go in two columns; a line too long for one goes below them.
    std::vector<String> shortLines, longLines;
    // Starts at 1, past the heading. The 8 pixels keep a left-hand line clear of the right-hand
    // column.
    for (std::size_t i = 1; i < lines.size(); ++i)
        (canvas.TextWidth(lines[i]) < width / 2 - 8 ? shortLines : longLines).push_back(lines[i]);
    // Rounded up, so the left column takes the odd line: 5 short lines make 3 rows, with 3 on the
    // left and 2 on the right.
    const std::size_t rows = (shortLines.size() + 1) / 2;
    // The columns fill downwards, not across: with 3 rows, k = 4 goes right in row 4 % 3 = 1, two
    // line heights below top. With no short lines rows is 0, but the loop then never runs, so
    // nothing is divided by it.
    for (std::size_t k = 0; k < shortLines.size(); ++k)
        canvas.TextOut(left + (k < rows ? 0 : width / 2), top + line * int(1 + k % rows), shortLines[k]);
    for (std::size_t k = 0; k < longLines.size(); ++k)
        canvas.TextOut(left, top + line * int(1 + rows + k), longLines[k]);
    // Heading, rows and long lines together: 5 short lines and 1 long one end 1 + 3 + 1 = 5 line
    // heights below top.
    return top + line * int(1 + rows + longLines.size());
}
