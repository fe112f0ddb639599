/*
 * Turns a CSV of children into the same lines with assessment cells added, for the command line or
 * a caller that wants the run's outcome. AssessClassFile reads the whole input, parses it into a
 * sheet, has AssessClassLine make one row of cells per line, and saves only after every line is
 * done. Failures come back as text in TClassRun instead of escaping as file errors, and a line
 * with faults is still written, with those faults in its note. AssessCommand prints that outcome
 * and turns it into an exit status.
 */
#include "ClassAssessment.h"

#include "Files.h"
#include "Judging.h"
#include "Words.h"

#include <cstdio>
#include <ostream>

namespace {

// The most a class file may hold: far beyond a school's, as the import's.
constexpr std::size_t kMostClassBytes = 16 * 1024 * 1024;

String monthsText(int days)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", MonthsOld(days));
    return text;
}

String zCell(const std::optional<TGrowthScore> &score)
{
    return score ? ZText(score->Z) : String();
}

void addNote(String &note, const String &line)
{
    // Skipping empty lines lets callers pass a text that may be blank without leaving a stray
    // separator.
    if (!line.empty())
        note += (note.empty() ? "" : "；") + line;
}

String joined(const std::vector<String> &lines)
{
    String text;
    for (const String &line : lines)
        addNote(text, line);
    return text;
}

} // namespace

std::vector<String> ClassAddedColumns()
{
    return {"月齡", "BMI", "分類", "BMI Z", "身高 Z", "體重 Z", "註記"};
}

std::vector<String> AssessClassLine(const TClassLine &line)
{
    // The indices 0 to 6 used below follow the order of ClassAddedColumns, so a column added or
    // moved there must be moved here too.
    std::vector<String> cells(ClassAddedColumns().size());
    String note = joined(line.Faults);
    // No age or sex-specific score can be worked out without all three, so only the note is
    // filled.
    if (!line.Birth || !line.Day || line.Sex == TSex::None) {
        cells.back() = note;
        return cells;
    }
    const int days = DaysOld(*line.Birth, *line.Day).value_or(0);
    cells[0] = monthsText(days);
    TVerdict verdict;
    // Only a line with both measurements goes through the full judgement; with one, GrowthScoresOf
    // is still asked for the scores it can give, and BMI and category stay blank.
    if (line.HeightTenths && line.WeightTenths) {
        TKeptFacts kept;
        kept.TakenAt = DateText(*line.Day);
        kept.HeightTenths = *line.HeightTenths;
        kept.WeightTenths = *line.WeightTenths;
        verdict = JudgeKept({line.Sex, line.Birth}, kept);
        if (verdict.Assessment.OnRecord)
            cells[1] = FigureText(verdict.Assessment.Hundredths);
        cells[2] = VerdictCategory(verdict);
    } else {
        verdict.Growth = GrowthScoresOf(line.Sex, days, line.HeightTenths, line.WeightTenths);
    }
    const TGrowthScores &growth = verdict.Growth;
    cells[3] = zCell(growth.Bmi);
    cells[4] = zCell(growth.Height);
    cells[5] = zCell(growth.Weight);
    const bool underTwo = verdict.Assessment.Reason == TNoStandard::UnderTwo;
    // Under two, a missing standard is left unsaid here, because the WHO band words below take its
    // place.
    if (!underTwo && line.HeightTenths && line.WeightTenths)
        addNote(note, NoStandardText(verdict.Assessment));
    const struct
    {
        const char *name;
        TIndicator indicator;
        // A reference into verdict, which outlives this array, so no score is copied.
        const std::optional<TGrowthScore> &score;
    } scores[] = {{"BMI", TIndicator::BmiForAge, growth.Bmi},
                  {"身高", TIndicator::HeightForAge, growth.Height},
                  {"體重", TIndicator::WeightForAge, growth.Weight}};
    for (const auto &s : scores) {
        if (!s.score)
            continue;
        // An implausible score gets only the request to check the measurement, even under two:
        // band words would treat a likely mistake as a finding.
        if (s.score->Implausible)
            addNote(note, String(s.name) + " Z 超出 WHO 的合理範圍，請確認測量值");
        else if (underTwo)
            addNote(note, WhoBandText(s.indicator, *s.score));
    }
    cells.back() = note;
    return cells;
}

TClassRun AssessClassFile(const String &inPath, const String &outPath)
{
    TClassRun run;
    String bytes;
    try {
        bytes = ReadFileWhole(inPath, kMostClassBytes);
    } catch (const EFileError &e) {
        run.Failure = "無法讀取「" + inPath + "」：" + (e.Error == EFBIG ? String("檔案太大") : ReadFailureReason(e));
        return run;
    }
    const TClassSheet sheet = ReadClassCsv(bytes);
    if (!sheet.Refusal.empty()) {
        run.Failure = "無法評估「" + inPath + "」：" + sheet.Refusal;
        return run;
    }
    // One row per sheet line, in the same order and including faulty lines, so that each row can
    // be matched to its line by position.
    std::vector<std::vector<String>> added;
    for (const TClassLine &line : sheet.Lines) {
        added.push_back(AssessClassLine(line));
        if (!line.Faults.empty())
            run.Unreadable.push_back("第 " + std::to_string(line.Line) + " 行：" + joined(line.Faults));
    }
    run.Lines = sheet.Lines.size();
    // A failed save keeps Lines and Unreadable as they are, so the faulty lines are still reported
    // beside the failure.
    try {
        SaveFileWhole(outPath, ClassCsv(sheet, ClassAddedColumns(), added));
    } catch (const EFileError &e) {
        run.Failure = "無法寫入「" + outPath + "」：" + SaveFailureReason(e, outPath);
    }
    return run;
}

int AssessCommand(const std::vector<String> &arguments, std::ostream &err)
{
    if (arguments.size() != 2 || arguments[0].empty() || arguments[1].empty()) {
        err << "用法：BMI --assess 輸入.csv 輸出.csv\n";
        return 2;
    }
    const TClassRun run = AssessClassFile(arguments[0], arguments[1]);
    for (const String &line : run.Unreadable)
        err << line << '\n';
    if (!run.Failure.empty())
        err << run.Failure << '\n';
    // A status of 1 does not mean that there is no output: one unreadable line gives it even when
    // the file was saved.
    return run.Failure.empty() && run.Unreadable.empty() ? 0 : 1;
}
