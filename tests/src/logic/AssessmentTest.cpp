#include "Assessment.h"

#include <gtest/gtest.h>

namespace {

String categoryName(const TAssessment &a)
{
    return a.Standard ? a.Standard->Categories[a.Category].Name : "none";
}

TEST(Assess, BoundaryCasesShowAFigureInTheirCategory)
{
    const struct
    {
        int height, weight;
        const char *figure;
        const char *category;
    } cases[] = {
        {140, 47, "23.97", "正常範圍"},
        {145, 63, "29.96", "輕度肥胖"},
        {149, 41, "18.46", "體重過輕"},
        {156, 73, "29.99", "輕度肥胖"}, // rounding would show 30.00
        {150, 54, "24.00", "過重"},     // exactly on the cut-off
        {170, 65, "22.49", "正常範圍"},
        {170, 75, "25.95", "過重"},
        {160, 90, "35.15", "重度肥胖"},
        {170, 90, "31.14", "中度肥胖"},
    };
    for (const auto &c : cases) {
        const TAssessment a = Assess(c.height, c.weight);
        EXPECT_EQ(FigureText(a.Hundredths), c.figure) << c.height << "/" << c.weight;
        EXPECT_EQ(categoryName(a), c.category) << c.height << "/" << c.weight;
    }
    EXPECT_EQ(FigureText(Assess(100, 1).Hundredths), "1.00");
    EXPECT_EQ(FigureText(Assess(1, 1).Hundredths), "10000.00");
}

// The truncated figure lies on the same side of every cut-off as the exact
// index, so what is shown never contradicts the category. The category is
// worked out here from the exact index, 1,000,000 w / h^2 against each
// cut-off, never from the figure: a figure rounded up (29.9967 shown as
// 30.00) would then fall outside the category of the exact index.
TEST(Assess, TheFigureShownAlwaysFallsInTheCategoryShown)
{
    const long long lower[] = {0, 1850, 2400, 2700, 3000, 3500};
    const long long upper[] = {1850, 2400, 2700, 3000, 3500, -1};
    int checked = 0;
    for (long long height = 50; height <= 272; ++height)
        for (long long weight = 2; weight <= 650; ++weight) {
            const TAssessment a = Assess(int(height), int(weight));
            if (!a.Standard)
                continue;
            int exact = 0;
            for (const long long cutOff : {1850LL, 2400LL, 2700LL, 3000LL, 3500LL})
                exact += 1000000 * weight >= cutOff * height * height;
            ASSERT_EQ(a.Category, exact) << height << "/" << weight;
            ASSERT_GE(a.Hundredths, lower[exact]) << height << "/" << weight;
            if (upper[exact] >= 0) {
                ASSERT_LT(a.Hundredths, upper[exact]) << height << "/" << weight;
            }
            ++checked;
        }
    EXPECT_EQ(checked, 94498) << "every plausible pair of entries is checked";
}

TEST(Assess, HealthyWeightAndDistanceFromIt)
{
    const struct
    {
        int height, weight;
        int min, max, excess;
    } cases[] = {
        {170, 75, 54, 69, 6},  {170, 50, 54, 69, -4}, {170, 60, 54, 69, 0},
        {150, 54, 42, 53, 1},  // 54 kg at 150 cm is exactly 24: already overweight
        {160, 48, 48, 61, 0},  {272, 200, 137, 177, 23}, {50, 5, 5, 5, 0},
    };
    for (const auto &c : cases) {
        const TAssessment a = Assess(c.height, c.weight);
        EXPECT_TRUE(a.Plausible);
        EXPECT_EQ(a.HealthyMin, c.min) << c.height;
        EXPECT_EQ(a.HealthyMax, c.max) << c.height;
        EXPECT_EQ(a.Excess, c.excess) << c.height << "/" << c.weight;
    }
}

TEST(Assess, EntriesOrIndexesNoAdultHasAreImplausible)
{
    const struct
    {
        int height, weight;
        bool onRecord, plausible;
    } cases[] = {
        {49, 5, true, false},    {50, 5, true, true},      {272, 60, true, true},   {273, 60, true, false},
        {50, 1, false, false},   {50, 2, true, true},      {60, 2, false, false},   // 5.55 is under 7
        {180, 650, true, true},  {170, 600, false, false}, {170, 651, false, false}, {300, 65, true, false},
        {65, 170, false, false}, // swapped entries: 402.36
        {1, 2147483647, false, false}, {2147483647, 2147483647, false, false},
        {100, 7, true, true},    {1000, 699, false, false}, // 6.99
        {100, 205, true, true},  {100, 206, false, false},  // 205.00 is the last on record
    };
    for (const auto &c : cases) {
        const TAssessment a = Assess(c.height, c.weight);
        EXPECT_EQ(a.OnRecord, c.onRecord) << c.height << "/" << c.weight;
        EXPECT_EQ(a.Plausible, c.plausible) << c.height << "/" << c.weight;
        if (!a.Plausible) {
            EXPECT_EQ(a.Standard, nullptr) << "no category beside an implausible result";
            EXPECT_EQ(a.HealthyMin, 0) << "no healthy weight beside an implausible result";
        }
    }
}

TEST(DescribeAssessment, SaysTheCategoryRangeHealthyWeightAndDistance)
{
    EXPECT_EQ(DescribeAssessment(Assess(170, 75)), "過重 (24 ≦ BMI < 27)，健康體重 54～69 公斤，超出 6 公斤");
    EXPECT_EQ(DescribeAssessment(Assess(170, 50)), "體重過輕 (BMI < 18.5)，健康體重 54～69 公斤，不足 4 公斤");
    EXPECT_EQ(DescribeAssessment(Assess(170, 65)), "正常範圍 (18.5 ≦ BMI < 24)，健康體重 54～69 公斤，在範圍內");
    // A range of one weight is that weight.
    EXPECT_EQ(DescribeAssessment(Assess(50, 6)), "過重 (24 ≦ BMI < 27)，健康體重 5 公斤，超出 1 公斤");
    for (const auto &[height, weight] : {std::pair{300, 65}, std::pair{65, 170}, std::pair{1, 2147483647}})
        EXPECT_EQ(DescribeAssessment(Assess(height, weight)), "數值超出常見範圍，請確認身高（公分）與體重（公斤）");
}

// Rows of the health authority's table for children and adolescents (2013),
// copied here by hand: age, then where 正常, 過重 and 肥胖 begin.
TEST(ChildStandard, HoldsTheHealthAuthoritysRows)
{
    const struct
    {
        TSex sex;
        int halfYears;
        long long under, over, obese;
        const char *title;
    } rows[] = {
        {TSex::Male, 4, 1420, 1740, 1830, "依兒童及青少年標準（男生 2 歲）"},
        {TSex::Male, 20, 1450, 2000, 2270, "依兒童及青少年標準（男生 10 歲）"},
        {TSex::Male, 35, 1800, 2360, 2560, "依兒童及青少年標準（男生 17.5 歲）"},
        {TSex::Female, 4, 1370, 1720, 1810, "依兒童及青少年標準（女生 2 歲）"},
        {TSex::Female, 15, 1370, 1800, 2030, "依兒童及青少年標準（女生 7.5 歲）"},
        {TSex::Female, 30, 1670, 2270, 2520, "依兒童及青少年標準（女生 15 歲）"},
        {TSex::Female, 35, 1730, 2270, 2530, "依兒童及青少年標準（女生 17.5 歲）"},
    };
    for (const auto &row : rows) {
        const TStandard &standard = ChildStandard(row.sex, row.halfYears);
        EXPECT_EQ(standard.CutOffs, (std::vector<long long>{row.under, row.over, row.obese})) << row.title;
        EXPECT_EQ(standard.Title, row.title);
        EXPECT_NE(standard.Note.find(String(row.title).substr(String("依").size())), String::npos) << standard.Note;
    }
    const TStandard &child = ChildStandard(TSex::Male, 20);
    ASSERT_EQ(child.Categories.size(), 4u);
    EXPECT_EQ(child.Categories[0].Name, "體重過輕");
    EXPECT_EQ(child.Categories[3].Name, "肥胖");
    EXPECT_EQ(CategoryRange(child, 1), "14.5 ≦ BMI < 20");
    EXPECT_EQ(CategoryRange(child, 3), "BMI ≧ 22.7");
    EXPECT_EQ(CategoryRange(AdultStandard(), 0), "BMI < 18.5");
}

TEST(ReadPerson, TakesEmptyEntriesOrWholeNumbersInRange)
{
    const char *const badAge = "年齡須為 0～130 的整數（歲），或留空";
    const char *const badMonths = "月數須為 0～11 的整數，或留空";
    const char *const badWaist = "腰圍須為 30～250 的整數（公分），或留空";
    const struct
    {
        const char *years, *months, *waist;
        std::optional<int> age;
        int monthsRead;
        std::optional<int> waistRead;
        const char *problem;
    } cases[] = {
        {"", "", "", std::nullopt, 0, std::nullopt, ""},
        {"  ", " ", "\t", std::nullopt, 0, std::nullopt, ""},
        {"7", "4", "60", 7, 4, 60, ""},
        {" 007 ", "11", "250", 7, 11, 250, ""},
        {"0", "0", "30", 0, 0, 30, ""},
        {"130", "", "", 130, 0, std::nullopt, ""},
        {"七", "", "", std::nullopt, 0, std::nullopt, badAge},
        {"7.5", "", "", std::nullopt, 0, std::nullopt, badAge},
        {"-1", "", "", std::nullopt, 0, std::nullopt, badAge},
        {"+7", "", "", std::nullopt, 0, std::nullopt, badAge},
        {"１０", "", "", std::nullopt, 0, std::nullopt, badAge},
        {"131", "", "", std::nullopt, 0, std::nullopt, badAge},
        {"7 歲", "", "", std::nullopt, 0, std::nullopt, badAge},
        {"99999999999", "", "", std::nullopt, 0, std::nullopt, badAge},
        {"7", "12", "", 7, 0, std::nullopt, badMonths},
        {"7", "-1", "", 7, 0, std::nullopt, badMonths},
        {"", "6", "", std::nullopt, 6, std::nullopt, "填了月數也請填年齡（歲），未滿 1 歲填 0"},
        {"30", "", "29", 30, 0, std::nullopt, badWaist},
        {"30", "", "251", 30, 0, std::nullopt, badWaist},
        {"30", "", "85.5", 30, 0, std::nullopt, badWaist},
        {"30", "", "８５", 30, 0, std::nullopt, badWaist},
        // The first entry that cannot be read is the one named.
        {"x", "x", "x", std::nullopt, 0, std::nullopt, badAge},
        // An invisible character is named, as the entry looks right.
        {"7\u200B", "", "", std::nullopt, 0, std::nullopt, "年齡欄裡有看不見的零寬空格（U+200B），請刪除它"},
        {"7", "4\n", "", 7, 0, std::nullopt, "月數欄裡有看不見的換行字元（U+000A），請刪除它"},
        {"7", "", "\uFEFF80", 7, 0, std::nullopt, "腰圍欄裡有看不見的零寬不換行空格（U+FEFF），請刪除它"},
        {"\u20667\u2069", "", "", std::nullopt, 0, std::nullopt, "年齡欄裡有看不見的文字方向控制字元（U+2066），請刪除它"},
        {"30", "", "8\u00AD5", 30, 0, std::nullopt, "腰圍欄裡有看不見的軟連字號（U+00AD），請刪除它"},
        {"3\x7F" "0", "", "", std::nullopt, 0, std::nullopt, "年齡欄裡有看不見的控制字元（U+007F），請刪除它"},
        // Tabs and spaces around the number are blanks, not invisible.
        {"\t7 ", "", "", 7, 0, std::nullopt, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(String(c.years) + "|" + c.months + "|" + c.waist);
        const TPerson person = ReadPerson(c.years, c.months, TSex::Female, c.waist);
        EXPECT_EQ(person.Problem, c.problem);
        EXPECT_EQ(person.Sex, TSex::Female);
        if (person.Problem.empty()) {
            EXPECT_EQ(person.Years, c.age);
            EXPECT_EQ(person.Months, c.monthsRead);
            EXPECT_EQ(person.WaistCm, c.waistRead);
        }
    }
}

TEST(Assess, AnEntryThatCannotBeReadLeavesTheFigureWithoutAVerdict)
{
    const TAssessment a = Assess(140, 35, ReadPerson("七", "", TSex::Male, "70"));
    EXPECT_EQ(FigureText(a.Hundredths), "17.85");
    EXPECT_TRUE(a.OnRecord);
    EXPECT_EQ(a.Standard, nullptr);
    EXPECT_EQ(DescribeAssessment(a), "年齡須為 0～130 的整數（歲），或留空");
    EXPECT_TRUE(a.Notes.empty());
}

// The row is the half-years the child has completed; from 18 the adult
// standard applies, and an empty age is taken for an adult's.
TEST(Assess, TheStandardFollowsAgeAndSex)
{
    const char *const adult = "依成人標準";
    const struct
    {
        const char *years, *months;
        TSex sex;
        const char *title;  // the standard applied, or nullptr
        const char *reason; // what is said where none is
    } cases[] = {
        {"", "", TSex::None, adult, nullptr},
        {"", "", TSex::Female, adult, nullptr},
        {"18", "", TSex::None, adult, nullptr},
        {"18", "", TSex::Male, adult, nullptr},
        {"130", "11", TSex::Female, adult, nullptr},
        {"17", "11", TSex::Male, "依兒童及青少年標準（男生 17.5 歲）", nullptr},
        {"17", "5", TSex::Female, "依兒童及青少年標準（女生 17 歲）", nullptr},
        {"7", "4", TSex::Female, "依兒童及青少年標準（女生 7 歲）", nullptr},
        {"7", "6", TSex::Female, "依兒童及青少年標準（女生 7.5 歲）", nullptr},
        {"7", "", TSex::Male, "依兒童及青少年標準（男生 7 歲）", nullptr},
        {"2", "0", TSex::Male, "依兒童及青少年標準（男生 2 歲）", nullptr},
        {"10", "", TSex::None, nullptr, "2 到 18 歲請選擇性別，以兒童及青少年標準判斷"},
        {"1", "11", TSex::Male, nullptr, "未滿 2 歲不以 BMI 判斷，請用兒童生長曲線評估"},
        {"0", "", TSex::None, nullptr, "未滿 2 歲不以 BMI 判斷，請用兒童生長曲線評估"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(String(c.years) + "y" + c.months + "m");
        const TAssessment a = Assess(120, 25, ReadPerson(c.years, c.months, c.sex, ""));
        if (c.title) {
            ASSERT_NE(a.Standard, nullptr);
            EXPECT_EQ(a.Standard->Title, c.title);
        } else {
            EXPECT_EQ(a.Standard, nullptr);
            EXPECT_EQ(DescribeAssessment(a), c.reason);
            EXPECT_EQ(a.HealthyMin, 0) << "no healthy weight without a standard";
        }
        EXPECT_EQ(FigureText(a.Hundredths), "17.36") << "the figure is the same for everyone";
    }
    // Only an adult's result without an age reminds that children have a standard of their own.
    const std::vector<String> reminder{"未滿 18 歲請填年齡與性別"};
    EXPECT_EQ(Assess(170, 65).Notes, reminder);
    EXPECT_TRUE(Assess(170, 65, ReadPerson("40", "", TSex::None, "")).Notes.empty());
    EXPECT_TRUE(Assess(140, 35, ReadPerson("10", "", TSex::Male, "")).Notes.empty());
}

TEST(Assess, AnAdultsWaistIsJudgedBySex)
{
    const struct
    {
        const char *years;
        TSex sex;
        const char *waist;
        const char *note;
    } cases[] = {
        {"40", TSex::Male, "89", "腰圍 89 公分：在標準內（男性腰圍 < 90 公分）"},
        {"40", TSex::Male, "90", "腰圍 90 公分：腹部肥胖（男性腰圍 ≧ 90 公分）"},
        {"40", TSex::Female, "79", "腰圍 79 公分：在標準內（女性腰圍 < 80 公分）"},
        {"40", TSex::Female, "80", "腰圍 80 公分：腹部肥胖（女性腰圍 ≧ 80 公分）"},
        {"40", TSex::None, "80", "腰圍須選擇性別才能判斷"},
        {"10", TSex::Female, "80", "兒童及青少年的腰圍在此沒有判斷標準"},
        {"10", TSex::None, "80", "兒童及青少年的腰圍在此沒有判斷標準"},
        {"1", TSex::Male, "40", "兒童及青少年的腰圍在此沒有判斷標準"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(String(c.years) + " " + c.waist);
        const TAssessment a = Assess(170, 65, ReadPerson(c.years, "", c.sex, c.waist));
        EXPECT_EQ(a.Notes, std::vector<String>{c.note});
    }
    // Without an age, an adult's waist standard is used, beside the reminder.
    EXPECT_EQ(Assess(170, 65, ReadPerson("", "", TSex::Male, "95")).Notes,
              (std::vector<String>{"未滿 18 歲請填年齡與性別", "腰圍 95 公分：腹部肥胖（男性腰圍 ≧ 90 公分）"}));
}

} // namespace
