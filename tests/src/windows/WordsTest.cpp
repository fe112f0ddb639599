/*
 * Checks the Chinese wording of a BMI result by comparing whole strings, so that a changed
 * character, space or unit fails. A test either passes tenths of a centimetre and of a kilogram,
 * with a person read from typed text, through Assess and words the outcome, or hands a value
 * straight to a wording function. Tables of cases run in a loop that prints the row's input beside
 * a failure.
 */
#include "Words.h"

#include <gtest/gtest.h>

namespace {

TEST(Words, TheResultLineSaysTheCategoryRangeHealthyWeightAndDistance)
{
    // The healthy range ends at the last tenths whose BMI is still inside it. At 170 cm, 18.5 ×
    // 2.89 = 53.465 goes up to 53.5 and 24 × 2.89 = 69.36 down to 69.3, so 75 kg is 5.7 over. At
    // 150 cm, 24 × 2.25 is exactly 54, already overweight, so the range stops at 53.9.
    const struct
    {
        int height, weight; // tenths
        const char *line;
    } cases[] = {
        {1700, 750, "過重 (24 ≦ BMI < 27)，健康體重 53.5～69.3 公斤，超出 5.7 公斤"},
        {1700, 500, "體重過輕 (BMI < 18.5)，健康體重 53.5～69.3 公斤，不足 3.5 公斤"},
        {1700, 650, "正常範圍 (18.5 ≦ BMI < 24)，健康體重 53.5～69.3 公斤，在範圍內"},
        {1700, 694, "過重 (24 ≦ BMI < 27)，健康體重 53.5～69.3 公斤，超出 0.1 公斤"},
        // Whole ends are written whole, and a range of one weight is that weight.
        {1500, 600, "過重 (24 ≦ BMI < 27)，健康體重 41.7～53.9 公斤，超出 6.1 公斤"},
        {500, 47, "正常範圍 (18.5 ≦ BMI < 24)，健康體重 4.7～5.9 公斤，在範圍內"},
        {3000, 650, "數值超出常見範圍，請確認身高（公分）與體重（公斤）"},
        {650, 1700, "數值超出常見範圍，請確認身高（公分）與體重（公斤）"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DescribeAssessment(Assess(c.height, c.weight)), c.line) << c.height << "/" << c.weight;
    EXPECT_EQ(WeightRangeText(50, 50), "5 公斤");
    EXPECT_EQ(WeightRangeText(535, 700), "53.5～70 公斤");
}

// A boy of 2 years 0 months, 87 cm and 13.5 kg.
TEST(Words, AChildsResultNamesTheRowOfTheTable)
{
    const TAssessment a = Assess(870, 135, ReadPerson("2", "0", TSex::Male, ""));
    ASSERT_NE(a.Standard, nullptr);
    EXPECT_EQ(StandardTitle(*a.Standard), "依兒童及青少年標準（男生 2 歲）");
    EXPECT_EQ(StandardNote(*a.Standard), "分類依衛生福利部兒童及青少年標準（男生 2 歲）");
    // The figure is cut, not rounded: 13.5 / 0.87² is 17.836, shown as 17.83.
    EXPECT_EQ(FigureText(a.Hundredths), "17.83");
    EXPECT_EQ(CategoryName(a.Standard->Categories[std::size_t(a.Category)]), "過重");
    // The second argument counts half years: 15 is 7.5 years, and 20 is 10 years.
    EXPECT_EQ(StandardTitle(ChildStandard(TSex::Female, 15)), "依兒童及青少年標準（女生 7.5 歲）");
    EXPECT_EQ(StandardTitle(AdultStandard()), "依成人標準");
    EXPECT_EQ(StandardNote(AdultStandard()), "分類依衛生福利部國民健康署成人標準，適用於 18 歲以上");
    const TStandard &child = ChildStandard(TSex::Male, 20);
    EXPECT_EQ(CategoryRange(child, 1), "14.5 ≦ BMI < 20");
    EXPECT_EQ(CategoryRange(child, 3), "BMI ≧ 22.7");
    EXPECT_EQ(CategoryRange(AdultStandard(), 0), "BMI < 18.5");
    EXPECT_EQ(CategoryName(child.Categories[3]), "肥胖");
    EXPECT_EQ(CategoryShortName(AdultStandard().Categories[4]), "中度");
}

TEST(Words, WhyThereIsNoCategory)
{
    const struct
    {
        const char *years, *months;
        TSex sex;
        const char *waist;
        const char *line;
    } cases[] = {
        {"10", "", TSex::None, "", "2 到 18 歲請選擇性別，以兒童及青少年標準判斷"},
        {"1", "11", TSex::Male, "", "未滿 2 歲不以 BMI 判斷，請用兒童生長曲線評估"},
        {"七", "", TSex::Male, "", "年齡須為 0～130 的整數（歲），或留空"},
        {"7", "12", TSex::Male, "", "月數須為 0～11 的整數，或留空"},
        {"", "6", TSex::Male, "", "填了月數也請填年齡（歲），未滿 1 歲填 0"},
        {"30", "", TSex::Male, "85.5", "腰圍須為 30～250 的整數（公分），或留空"},
        // A hidden character is named, as the entry looks right.
        {"7\u200B", "", TSex::Male, "", "年齡欄裡有看不見的零寬空格（U+200B），請刪除它"},
        {"7", "4\n", TSex::Male, "", "月數欄裡有看不見的換行字元（U+000A），請刪除它"},
        {"7", "", TSex::Male, "\uFEFF80", "腰圍欄裡有看不見的零寬不換行空格（U+FEFF），請刪除它"},
        {"\u20667\u2069", "", TSex::Male, "", "年齡欄裡有看不見的文字方向控制字元（U+2066），請刪除它"},
        {"30", "", TSex::Male, "8\u00AD5", "腰圍欄裡有看不見的軟連字號（U+00AD），請刪除它"},
        {"3\x7F" "0", "", TSex::Male, "", "年齡欄裡有看不見的控制字元（U+007F），請刪除它"},
        {"3\u20610", "", TSex::Male, "", "年齡欄裡有看不見的零寬連接字元（U+2061），請刪除它"},
    };
    for (const auto &c : cases) {
        const TAssessment a = Assess(1200, 250, ReadPerson(c.years, c.months, c.sex, c.waist));
        EXPECT_EQ(DescribeAssessment(a), c.line) << c.years << "|" << c.months << "|" << c.waist;
        EXPECT_TRUE(AssessmentNotes(a).empty());
    }
    TVerdict unreadable;
    unreadable.Assessment.Reason = TNoStandard::Unreadable;
    EXPECT_EQ(VerdictStandard(unreadable), "身高或體重無法讀取");
    EXPECT_EQ(VerdictCategory(unreadable), "");
}

TEST(Words, TheLinesBesideTheResult)
{
    // The limit itself counts as obese: a man is within at 89 cm and over at 90. A child gets the
    // same line whatever the waist, and an adult without a sex is asked for it. Notes are compared
    // as a list, so order matters: the reminder comes before the waist.
    const struct
    {
        const char *years;
        TSex sex;
        const char *waist;
        std::vector<String> notes;
    } cases[] = {
        {"40", TSex::Male, "89", {"腰圍 89 公分：在標準內（男性腰圍 < 90 公分）"}},
        {"40", TSex::Male, "90", {"腰圍 90 公分：腹部肥胖（男性腰圍 ≧ 90 公分）"}},
        {"40", TSex::Female, "79", {"腰圍 79 公分：在標準內（女性腰圍 < 80 公分）"}},
        {"40", TSex::None, "80", {"腰圍須選擇性別才能判斷"}},
        {"10", TSex::Female, "80", {"兒童及青少年的腰圍在此沒有判斷標準"}},
        {"1", TSex::Male, "40", {"兒童及青少年的腰圍在此沒有判斷標準"}},
        {"40", TSex::None, "", {}},
        // Without an age, an adult's waist standard is used, beside the reminder.
        {"", TSex::Male, "95", {"未滿 18 歲請填年齡與性別", "腰圍 95 公分：腹部肥胖（男性腰圍 ≧ 90 公分）"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AssessmentNotes(Assess(1700, 650, ReadPerson(c.years, "", c.sex, c.waist))), c.notes) << c.waist;
    // ReadPerson accepts a waist in whole centimetres only, so the tenth is set in the field
    // directly: 654 is 65.4 cm.
    TPerson tenths = ReadPerson("40", "", TSex::Female, "");
    tenths.WaistTenths = 654;
    EXPECT_EQ(AssessmentNotes(Assess(1700, 650, tenths)),
              std::vector<String>{"腰圍 65.4 公分：在標準內（女性腰圍 < 80 公分）"});
}

TEST(Words, APastResultsEntriesSayWhatIsWrongBesideEach)
{
    // Both dates are fixed rather than taken from the clock, so that each limit can be missed by a
    // single day: 2026-12-17 is one day too late, 2012-06-09 one day too early.
    const TDate today{2026, 12, 16};
    const std::optional<TDate> birth = TDate{2012, 6, 10};
    const auto read = [&](const char *date, const char *height, const char *weight, const char *waist) {
        return ReadPastEntries(date, height, weight, waist, today, birth);
    };
    // Each entry fails in its own way: slashes in the date, a height in metres, no weight, and a
    // waist one below the least. Only the waist may be left empty.
    TPastEntries e = read("2021/06/10", "1.35", "", "29");
    EXPECT_EQ(DateProblemText(e, birth), "日期請寫成 年-月-日，例如 2026-03-15");
    EXPECT_EQ(HeightProblemText(e.Height), "身高須為 50～272 的數值（公分），可有一位小數");
    EXPECT_EQ(WeightProblemText(e.Weight), "體重須為 2～650 的數值（公斤），可有一位小數");
    EXPECT_EQ(WaistProblemText(e.Waist), "腰圍須為 30～250 的數值（公分），可有一位小數，或留空");
    e = read("2026-12-17", "13\u200B5", "29", "");
    EXPECT_EQ(DateProblemText(e, birth), "日期不能在今天之後");
    EXPECT_EQ(HeightProblemText(e.Height), "身高欄裡有看不見的零寬空格（U+200B），請刪除它");
    EXPECT_EQ(WeightProblemText(e.Weight), "");
    EXPECT_EQ(WaistProblemText(e.Waist), "");
    // A second decimal is rounded to the nearest tenth, a half upwards: 87.45 gives 87.5 and 65.44
    // gives 65.4. An entry already in tenths gets no text.
    e = read("2012-06-09", "87.45", "13.5", "65.44");
    EXPECT_EQ(DateProblemText(e, birth), "日期不能在出生日期 2012-06-10 之前");
    EXPECT_EQ(RoundedText(e.Height), "已四捨五入為 87.5");
    EXPECT_EQ(RoundedText(e.Weight), "");
    EXPECT_EQ(RoundedText(e.Waist), "已四捨五入為 65.4");
}

TEST(Words, MeasurementsShowTheTenthWhereThereIsOne)
{
    EXPECT_EQ(CentimetresText(875), "87.5 公分");
    EXPECT_EQ(CentimetresText(650), "65 公分");
    EXPECT_EQ(KilogramsText(135), "13.5 公斤");
    // The code point is padded to four hex digits: 0x1F becomes U+001F.
    EXPECT_EQ(HiddenText(0x2028), "換行字元（U+2028）");
    EXPECT_EQ(HiddenText(0x1F), "控制字元（U+001F）");
}

// A percentile is whole where a whole number says it, else to a tenth, so
// that no child reads as the 0th or the 100th; a flagged value is not read.
TEST(Words, GrowthScoresAsPercentileAndZ)
{
    // A z of -2.34 lies at 0.96 %, which rounds to 1, but -2.60 at 0.47 % would round to 0 and is
    // written 0.5 instead. At ±4.50 even the tenth would read 0 or 100, so the text stops at 0.1
    // and 99.9.
    const struct
    {
        double z;
        bool implausible;
        const char *text;
    } cases[] = {
        {0.31, false, "第 62 百分位（Z 0.31）"},  {0.00, false, "第 50 百分位（Z 0.00）"},
        {-2.34, false, "第 1 百分位（Z -2.34）"}, {-2.60, false, "第 0.5 百分位（Z -2.60）"},
        {2.58, false, "第 99.5 百分位（Z 2.58）"}, {4.50, false, "第 99.9 百分位（Z 4.50）"},
        {-4.50, false, "第 0.1 百分位（Z -4.50）"}, {5.03, true, "請確認測量值"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GrowthScoreText({c.z, c.implausible}), c.text) << c.z;
}

// The WHO's words beyond ±2 and ±3 SD, for each indicator; none within, and
// none for a height above +2 SD, which the WHO does not count as a problem.
TEST(Words, TheWhosWordsBeyondItsCutOffs)
{
    // The cut-offs are strict: a BMI z of exactly 2.00 gets no words, 2.01 does. Beyond 3 the
    // stronger words replace the milder ones.
    const struct
    {
        TIndicator indicator;
        double z;
        const char *text;
    } cases[] = {
        {TIndicator::BmiForAge, -3.01, "WHO：嚴重消瘦（Z < -3）"},
        {TIndicator::BmiForAge, -2.01, "WHO：消瘦（Z < -2）"},
        {TIndicator::BmiForAge, -2.00, ""},
        {TIndicator::BmiForAge, 2.00, ""},
        {TIndicator::BmiForAge, 2.01, "WHO：過重（Z > +2）"},
        {TIndicator::BmiForAge, 3.01, "WHO：肥胖（Z > +3）"},
        {TIndicator::HeightForAge, -2.50, "WHO：發育遲緩（Z < -2）"},
        {TIndicator::HeightForAge, -3.50, "WHO：嚴重發育遲緩（Z < -3）"},
        {TIndicator::HeightForAge, 2.50, ""},
        {TIndicator::HeightForAge, 3.50, "WHO：非常高（Z > +3）"},
        {TIndicator::WeightForAge, -2.50, "WHO：體重不足（Z < -2）"},
        {TIndicator::WeightForAge, -3.50, "WHO：嚴重體重不足（Z < -3）"},
        {TIndicator::WeightForAge, 2.50, "WHO：可能有生長問題（Z > +2）"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WhoBandText(c.indicator, {c.z, false}), c.text) << c.z;
    EXPECT_EQ(WhoBandText(TIndicator::BmiForAge, {5.5, true}), "") << "a flagged value is to be checked, not named";
}

} // namespace
