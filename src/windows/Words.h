// The program's sentences about what the logic decides: the names of the
// categories and standards, why there is no category, what the waist says,
// what is wrong with an entry, and the headings of the record's columns.
// The logic answers in values; this is the one place that says them in
// Traditional Chinese, so that every window and the printed page say the
// same thing in the same words.
#pragma once

#include "Goal.h"
#include "Judging.h"
#include "PastEntries.h"
#include "Trend.h"

#include <vector>

// "體重過輕", and "過輕" where a band is too narrow for the name.
String CategoryName(TCategory category);
String CategoryShortName(TCategory category);

// "依成人標準" or "依兒童及青少年標準（女生 7.5 歲）": which standard it is.
String StandardTitle(const TStandard &standard);
// Whom the standard is for, and whose it is: the line under the picture.
String StandardNote(const TStandard &standard);
// "18.5 ≦ BMI < 24", "BMI < 18.5" or "BMI ≧ 35" for a category of standard.
String CategoryRange(const TStandard &standard, int category);

// "53.5～69.3 公斤", or "5 公斤" for a range of one weight, from tenths.
String WeightRangeText(int lowestTenths, int highestTenths);
// "87.5 公分" and "13.5 公斤" for a measurement in tenths.
String CentimetresText(int tenths);
String KilogramsText(int tenths);

// "零寬空格（U+200B）": a hidden character named, as the eye cannot find it.
String HiddenText(char32_t c);
// What is wrong with an optional entry of the main window.
String PersonProblemText(TPersonProblem problem, char32_t hidden);

// Why an assessment has no category; empty where it has one.
String NoStandardText(const TAssessment &assessment);
// One line for the result box: the category with its range, the healthy
// weight and the distance from it; or why there is no category.
String DescribeAssessment(const TAssessment &assessment);
// The lines beside the result: a reminder that a child's age and sex give
// another standard, and what the waist says.
std::vector<String> AssessmentNotes(const TAssessment &assessment);

// A kept result's category name, or "" where there is none.
String VerdictCategory(const TVerdict &verdict);
// The title of the standard a kept result was judged by, or why there is none.
String VerdictStandard(const TVerdict &verdict);

// What is wrong with the entries of a past result, beside each entry;
// empty where nothing is.
String DateProblemText(const TPastEntries &entries, const std::optional<TDate> &birthDate);
String HeightProblemText(const TMeasureEntry &entry);
String WeightProblemText(const TMeasureEntry &entry);
String WaistProblemText(const TMeasureEntry &entry);
// "已四捨五入為 87.5": what a measurement with more decimals was read as.
String RoundedText(const TMeasureEntry &entry);

// The columns of a person's results, as the table, the printed page and
// the choice of chart head them; Growth is the WHO's percentile of the BMI.
enum class TResultColumn { TakenAt, Day, Age, Height, Weight, Waist, Bmi, Category, Standard, Growth };
String ColumnHeading(TResultColumn column);

// The WHO's growth z-scores in words (WordsGrowth.cpp).
// "0.31", "-1.20": a z-score with the two decimals the WHO reports.
String ZText(double z);
// "第 62 百分位": the percentile of a z-score, whole, but to a tenth (from
// 0.1 to 99.9) where a whole number would be 0 or 100, read as none or all.
String PercentileText(double z);
// "第 62 百分位（Z 0.31）", or 「請確認測量值」 for a value the WHO flags as
// implausible, which is not a result to be read.
String GrowthScoreText(const TGrowthScore &score);
// The WHO's words for a young child's z-score of the indicator beyond ±2
// or ±3 SD, attributed to the WHO: "WHO：過重（Z > +2）"; empty within
// them, and for a flagged score.
String WhoBandText(TIndicator indicator, const TGrowthScore &score);
// The table's cell for a result: the BMI's percentile and z-score, and
// under 2 years, where Taiwan's table gives no category, the WHO's words;
// empty where there is no z-score.
String GrowthCell(const TVerdict &verdict);
// The goal and the trend toward it (WordsGoal.cpp). Why a goal is refused
// or not offered, lowest being the lightest goal for the latest height.
String GoalRefusalText(TGoalRefusal refusal, int lowestTenths);
// A target date that cannot be read.
String GoalDateUnreadableText();
// "目標 65 公斤（BMI 22.49），2027-06-30 前", the goal as kept.
String GoalText(const TGoal &goal, int latestHeightTenths);
// "−1.2 公斤", "+0.4 公斤" or "0 公斤": a change in tenths, to a tenth.
String ChangeText(double tenths);
// "每週 −0.5 公斤": a pace in tenths a week.
String PaceText(double tenthsPerWeek);
// Where the trend leads against the goal, in one sentence.
String ProjectionText(const TProjection &projection);
// The figures panel's lines: the latest trend, the changes over 7, 30 and
// 365 days and since the first, the lowest and highest, the pace over four
// weeks and the whole record, and the projection where a goal is set.
std::vector<String> FiguresLines(const TWeightFigures &figures, const TPace &pace, const TProjection &projection);
