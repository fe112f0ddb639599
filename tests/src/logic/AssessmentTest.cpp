/*
 * Checks how a height and a weight in tenths become an index in hundredths, a category, a healthy
 * weight range and a waist note. Typed text goes through ReadPerson or ReadTenths, which report a
 * problem code instead of guessing. Assess then takes the person, picks the adults' or a
 * children's standard, and leaves the standard null with a reason where no verdict is possible.
 * The tests share no state, so they run in any order; their tables hold expected values worked out
 * apart from the code under test.
 */
#include "Assessment.h"
#include "Characters.h"
#include "Tenths.h"

#include <gtest/gtest.h>

namespace {

// The category of an assessment, or nullopt without a standard.
std::optional<TCategory> categoryOf(const TAssessment &a)
{
    // Category is an index into the list of its own standard and means nothing without it: 3 is
    // MildlyObese among the adults' six categories but Obese among a child's four. The null test
    // has to come first, as a result without a verdict has no list to look in.
    return a.Standard ? std::optional(a.Standard->Categories[std::size_t(a.Category)]) : std::nullopt;
}

// The figure is 10,000,000 w / h^2 in hundredths, cut off and not rounded: 1560 and 730 give
// 2999.67, shown as 29.99 and still below the cut-off of 30.
TEST(Assess, BoundaryCasesShowAFigureInTheirCategory)
{
    const struct
    {
        // Tenths of a centimetre and of a kilogram, so 1400 and 470 stand for 140 cm and 47 kg.
        int height, weight; // tenths
        const char *figure;
        TCategory category;
    } cases[] = {
        {1400, 470, "23.97", TCategory::Healthy},
        {1450, 630, "29.96", TCategory::MildlyObese},
        {1490, 410, "18.46", TCategory::Underweight},
        {1560, 730, "29.99", TCategory::MildlyObese}, // rounding would show 30.00
        {1500, 540, "24.00", TCategory::Overweight},  // exactly on the cut-off
        {1700, 650, "22.49", TCategory::Healthy},
        {1700, 750, "25.95", TCategory::Overweight},
        {1600, 900, "35.15", TCategory::SeverelyObese},
        {1700, 900, "31.14", TCategory::ModeratelyObese},
        // Tenths count: 87.5 kg at 170.2 cm, and a tenth either side of 24.
        {1702, 875, "30.20", TCategory::ModeratelyObese},
        {1500, 539, "23.95", TCategory::Healthy},
    };
    for (const auto &c : cases) {
        const TAssessment a = Assess(c.height, c.weight);
        EXPECT_EQ(FigureText(a.Hundredths), c.figure) << c.height << "/" << c.weight;
        // An empty optional equals no category, so a standard missing by mistake fails here
        // instead of being dereferenced.
        EXPECT_EQ(categoryOf(a), c.category) << c.height << "/" << c.weight;
    }
    // Both indexes are far from any adult's, yet the figure is still worked out: two decimals stay
    // even for a whole number, and large values get no thousands separator.
    EXPECT_EQ(FigureText(Assess(1000, 10).Hundredths), "1.00");
    EXPECT_EQ(FigureText(Assess(10, 10).Hundredths), "10000.00");
}

// A boy of 2 years 0 months, 87 cm and 13.5 kg: 17.83, overweight by the
// 2.0 row (17.4 to 18.3).
TEST(Assess, AChildsTenthsAreJudgedByTheRowOfTheAge)
{
    const TAssessment a = Assess(870, 135, ReadPerson("2", "0", TSex::Male, ""));
    EXPECT_EQ(FigureText(a.Hundredths), "17.83");
    // ASSERT and not EXPECT, since the next lines dereference the pointer.
    ASSERT_NE(a.Standard, nullptr);
    EXPECT_EQ(a.Standard->HalfYears, 4);
    EXPECT_EQ(a.Standard->Sex, TSex::Male);
    // By the adults' cut-offs 17.83 would be Underweight, so this category also proves that the
    // child's row was used.
    EXPECT_EQ(categoryOf(a), TCategory::Overweight);
}

// The truncated figure lies on the same side of every cut-off as the exact
// index, so what is shown never contradicts the category; and the healthy
// range holds exactly the weights of the healthy category, so a healthy
// weight is never outside it. The category is worked out here from the
// exact index, 10,000,000 w / h^2 against each cut-off, never from the
// figure: a figure rounded up (29.9967 shown as 30.00) would then fall
// outside the category of the exact index.
TEST(Assess, TheFigureShownAlwaysFallsInTheCategoryShown)
{
    // In hundredths of the index, like the figure, so that the whole comparison stays in integers.
    const long long cutOffs[] = {1850, 2400, 2700, 3000, 3500};
    // Lower and upper bounds of the figure, indexed by category; the lower one belongs to the
    // category, the upper one does not. The -1 marks the last category, which has no upper bound.
    const long long lower[] = {0, 1850, 2400, 2700, 3000, 3500};
    const long long upper[] = {1850, 2400, 2700, 3000, 3500, -1};
    // Counts the pairs really compared, because the loop skips those without a standard and would
    // pass without checking anything if there never were one.
    long long checked = 0;
    // Every third tenth of the heights, every tenth of the weights.
    for (long long height = 500; height <= 2720; height += 3)
        for (long long weight = 20; weight <= 6500; ++weight) {
            // The counters are long long because the products below pass the range of 32 bits:
            // 10,000,000 * 6500 is already 65,000,000,000.
            const TAssessment a = Assess(int(height), int(weight));
            if (!a.Standard)
                continue;
            int exact = 0;
            // Each cut-off reached adds one, so the sum is the index of the category. Multiplying
            // out h^2 avoids a division and its rounding. For 1700 and 694 the left side is
            // 6,940,000,000, which reaches 1850 and 2400 times 2,890,000 but not 2700 times,
            // giving 2, Overweight.
            for (const long long cutOff : cutOffs)
                exact += 10000000 * weight >= cutOff * height * height;
            // ASSERT ends the test at the first wrong pair; with EXPECT a single mistake could
            // print millions of messages.
            ASSERT_EQ(a.Category, exact) << height << "/" << weight;
            ASSERT_GE(a.Hundredths, lower[exact]) << height << "/" << weight;
            if (upper[exact] >= 0) {
                ASSERT_LT(a.Hundredths, upper[exact]) << height << "/" << weight;
            }
            // Both ends of the range are healthy weights themselves.
            const bool inRange = weight >= a.HealthyMinTenths && weight <= a.HealthyMaxTenths;
            ASSERT_EQ(inRange, exact == 1) << height << "/" << weight;
            ASSERT_EQ(a.ExcessTenths == 0, inRange) << height << "/" << weight;
            ++checked;
        }
    // The loops visit 741 heights and 6481 weights, 4,802,421 pairs in all.
    EXPECT_GT(checked, 3000000) << "most plausible pairs of entries have a category";
}

// The lower end is rounded up and the upper end is the last tenth strictly below 24, so both ends
// are healthy. The excess is measured from the nearer end: 750 - 693 = 57 above the range, 500 -
// 535 = -35 below it, and 0 inside.
TEST(Assess, HealthyWeightAndDistanceFromItInTenths)
{
    const struct
    {
        int height, weight;
        int min, max, excess;
    } cases[] = {
        // 170 cm: 18.5 is reached at 53.465 kg, 24 at 69.36 kg.
        {1700, 750, 535, 693, 57}, {1700, 500, 535, 693, -35}, {1700, 600, 535, 693, 0},
        {1700, 693, 535, 693, 0},  {1700, 694, 535, 693, 1},   {1700, 535, 535, 693, 0}, {1700, 534, 535, 693, -1},
        {1500, 540, 417, 539, 1}, // 54 kg at 150 cm is exactly 24: already overweight
        {2720, 2000, 1369, 1775, 225}, {500, 50, 47, 59, 0},
    };
    for (const auto &c : cases) {
        const TAssessment a = Assess(c.height, c.weight);
        EXPECT_TRUE(a.Plausible);
        EXPECT_EQ(a.HealthyMinTenths, c.min) << c.height;
        EXPECT_EQ(a.HealthyMaxTenths, c.max) << c.height;
        EXPECT_EQ(a.ExcessTenths, c.excess) << c.height << "/" << c.weight;
    }
}

// Two separate judgements. OnRecord looks at the index alone, from 7.00 to 205.00. Plausible also
// needs a height from 500 to 2720 and a weight from 20 to 6500, both ends included.
TEST(Assess, EntriesOrIndexesNoAdultHasAreImplausible)
{
    const struct
    {
        int height, weight;
        // They differ where the index is possible but an entry is not: 500 and 19 give 7.60, which
        // is on record, yet the weight is too low. Extreme integers are in the table because their
        // products need 64 bits.
        bool onRecord, plausible;
    } cases[] = {
        {499, 50, true, false},    {500, 50, true, true},      {2720, 600, true, true},   {2721, 600, true, false},
        {500, 10, false, false},   {500, 19, true, false},     {500, 20, true, true},      {600, 20, false, false},   // 5.55 is under 7
        {1800, 6500, true, true},  {1700, 6000, false, false}, {1700, 6501, false, false}, {3000, 650, true, false},
        {650, 1700, false, false}, // swapped entries: 402.36
        {10, 2147483647, false, false}, {2147483647, 2147483647, false, false},
        {1000, 70, true, true},    {10000, 6990, false, false}, // 6.99
        {1000, 2050, true, true},  {1000, 2051, false, false},  // 205.00 is the last on record
    };
    for (const auto &c : cases) {
        const TAssessment a = Assess(c.height, c.weight);
        EXPECT_EQ(a.OnRecord, c.onRecord) << c.height << "/" << c.weight;
        EXPECT_EQ(a.Plausible, c.plausible) << c.height << "/" << c.weight;
        if (!a.Plausible) {
            EXPECT_EQ(a.Standard, nullptr) << "no category beside an implausible result";
            EXPECT_EQ(a.Reason, TNoStandard::Implausible);
            EXPECT_EQ(a.HealthyMinTenths, 0) << "no healthy weight beside an implausible result";
        }
    }
}

// Rows of the health authority's table for children and adolescents (2013),
// copied here by hand: age, then where 正常, 過重 and 肥胖 begin.
TEST(ChildStandard, HoldsTheHealthAuthoritysRows)
{
    // halfYears is the age in completed half-years, so 4 is 2.0 years and 35 is 17.5, the last row
    // before the adults' standard.
    const struct
    {
        TSex sex;
        int halfYears;
        long long under, over, obese;
    } rows[] = {
        {TSex::Male, 4, 1420, 1740, 1830},    {TSex::Male, 20, 1450, 2000, 2270},   {TSex::Male, 35, 1800, 2360, 2560},
        {TSex::Female, 4, 1370, 1720, 1810},  {TSex::Female, 15, 1370, 1800, 2030}, {TSex::Female, 30, 1670, 2270, 2520},
        {TSex::Female, 35, 1730, 2270, 2530},
    };
    for (const auto &row : rows) {
        const TStandard &standard = ChildStandard(row.sex, row.halfYears);
        // Three cut-offs divide the scale into four categories, so the list of categories is
        // always one longer than that of cut-offs.
        EXPECT_EQ(standard.CutOffs, (std::vector<long long>{row.under, row.over, row.obese})) << row.halfYears;
        EXPECT_EQ(standard.Sex, row.sex);
        EXPECT_EQ(standard.HalfYears, row.halfYears);
        EXPECT_FALSE(standard.ForAdults());
        EXPECT_EQ(standard.Categories, (std::vector<TCategory>{TCategory::Underweight, TCategory::Healthy,
                                                               TCategory::Overweight, TCategory::Obese}));
    }
    EXPECT_TRUE(AdultStandard().ForAdults());
    EXPECT_EQ(AdultStandard().Categories.size(), 6u);
    // Unlike FigureText, this drops zeros at the end of the decimals.
    EXPECT_EQ(CutOffText(1850), "18.5");
    EXPECT_EQ(CutOffText(2400), "24");
}

// Accepted are 0 to 130 years, 0 to 11 months and a waist of 30 to 250 cm, in plain digits without
// a sign or a point. Leading zeros and surrounding blanks do no harm, and an empty entry is no
// problem unless months are given without years.
TEST(ReadPerson, TakesEmptyEntriesOrWholeNumbersInRange)
{
    using P = TPersonProblem;
    const struct
    {
        const char *years, *months, *waist;
        std::optional<int> age;
        int monthsRead;
        std::optional<int> waistRead; // tenths
        P problem;
        // The first hidden character of the refused entry, or 0 where the entry is wrong for a
        // reason the user can see, such as 7.5.
        char32_t hidden;
    } cases[] = {
        {"", "", "", std::nullopt, 0, std::nullopt, P::None, 0},
        {"  ", " ", "\t", std::nullopt, 0, std::nullopt, P::None, 0},
        {"7", "4", "60", 7, 4, 600, P::None, 0},
        {" 007 ", "11", "250", 7, 11, 2500, P::None, 0},
        {"0", "0", "30", 0, 0, 300, P::None, 0},
        {"130", "", "", 130, 0, std::nullopt, P::None, 0},
        {"七", "", "", std::nullopt, 0, std::nullopt, P::Years, 0},
        {"7.5", "", "", std::nullopt, 0, std::nullopt, P::Years, 0},
        {"-1", "", "", std::nullopt, 0, std::nullopt, P::Years, 0},
        {"+7", "", "", std::nullopt, 0, std::nullopt, P::Years, 0},
        {"１０", "", "", std::nullopt, 0, std::nullopt, P::Years, 0},
        {"131", "", "", std::nullopt, 0, std::nullopt, P::Years, 0},
        {"7 歲", "", "", std::nullopt, 0, std::nullopt, P::Years, 0},
        {"99999999999", "", "", std::nullopt, 0, std::nullopt, P::Years, 0},
        {"7", "12", "", 7, 0, std::nullopt, P::Months, 0},
        {"7", "-1", "", 7, 0, std::nullopt, P::Months, 0},
        {"", "6", "", std::nullopt, 6, std::nullopt, P::MonthsWithoutYears, 0},
        {"30", "", "29", 30, 0, std::nullopt, P::Waist, 0},
        {"30", "", "251", 30, 0, std::nullopt, P::Waist, 0},
        {"30", "", "85.5", 30, 0, std::nullopt, P::Waist, 0}, // the main window takes whole numbers
        {"30", "", "８５", 30, 0, std::nullopt, P::Waist, 0},
        // The first entry that cannot be read is the one named.
        {"x", "x", "x", std::nullopt, 0, std::nullopt, P::Years, 0},
        // A hidden character is named, as the entry looks right.
        {"7\u200B", "", "", std::nullopt, 0, std::nullopt, P::Years, 0x200B},
        {"7", "4\n", "", 7, 0, std::nullopt, P::Months, '\n'},
        {"7", "", "\uFEFF80", 7, 0, std::nullopt, P::Waist, 0xFEFF},
        {"\u20667\u2069", "", "", std::nullopt, 0, std::nullopt, P::Years, 0x2066},
        {"30", "", "8\u00AD5", 30, 0, std::nullopt, P::Waist, 0x00AD},
        {"3\x7F" "0", "", "", std::nullopt, 0, std::nullopt, P::Years, 0x7F},
        {"3\t0", "", "", std::nullopt, 0, std::nullopt, P::Years, '\t'},
        // Tabs and spaces around the number are blanks, not hidden.
        {"\t7 ", "", "", 7, 0, std::nullopt, P::None, 0},
    };
    for (const auto &c : cases) {
        // The row is named here because the checks below print only values. Starting from a String
        // makes the rest concatenate; two char pointers cannot be added.
        SCOPED_TRACE(String(c.years) + "|" + c.months + "|" + c.waist);
        const TPerson person = ReadPerson(c.years, c.months, TSex::Female, c.waist);
        EXPECT_EQ(person.Problem, c.problem);
        EXPECT_EQ(person.Hidden, c.hidden);
        // The sex is passed on even when an entry is refused.
        EXPECT_EQ(person.Sex, TSex::Female);
        // The values count only where no problem was found, so those listed beside a problem are
        // not compared.
        if (person.Problem == P::None) {
            EXPECT_EQ(person.Years, c.age);
            EXPECT_EQ(person.Months, c.monthsRead);
            EXPECT_EQ(person.WaistTenths, c.waistRead);
        }
    }
}

TEST(Assess, AnEntryThatCannotBeReadLeavesTheFigureWithoutAVerdict)
{
    // An unreadable age must not pass for an empty one, which would mean an adult: 17.85 would
    // then be called Underweight. The waist gets no note either, as its limit depends on the age.
    const TAssessment a = Assess(1400, 350, ReadPerson("七", "", TSex::Male, "70"));
    EXPECT_EQ(FigureText(a.Hundredths), "17.85");
    EXPECT_TRUE(a.OnRecord);
    EXPECT_EQ(a.Standard, nullptr);
    EXPECT_EQ(a.Reason, TNoStandard::EntryProblem);
    EXPECT_EQ(a.Problem, TPersonProblem::Years);
    EXPECT_FALSE(a.AgeMissing);
    EXPECT_EQ(a.Waist, TWaistNote::None);
}

// The row is the half-years the child has completed; from 18 the adult
// standard applies, and an empty age is taken for an adult's.
TEST(Assess, TheStandardFollowsAgeAndSex)
{
    const struct
    {
        const char *years, *months;
        TSex sex;
        // Twice the years, plus one from the sixth month: 7 years 4 months is row 14, 7 years 6
        // months row 15.
        int halfYears;       // the children's row, 0 for the adults', -1 for none
        // The age is looked at before the sex, so a baby without a sex is UnderTwo and not
        // ChildWithoutSex.
        TNoStandard reason;  // why there is none
    } cases[] = {
        {"", "", TSex::None, 0, TNoStandard::None},
        {"", "", TSex::Female, 0, TNoStandard::None},
        {"18", "", TSex::None, 0, TNoStandard::None},
        {"18", "", TSex::Male, 0, TNoStandard::None},
        {"130", "11", TSex::Female, 0, TNoStandard::None},
        {"17", "11", TSex::Male, 35, TNoStandard::None},
        {"17", "5", TSex::Female, 34, TNoStandard::None},
        {"7", "4", TSex::Female, 14, TNoStandard::None},
        {"7", "6", TSex::Female, 15, TNoStandard::None},
        {"7", "", TSex::Male, 14, TNoStandard::None},
        {"2", "0", TSex::Male, 4, TNoStandard::None},
        {"10", "", TSex::None, -1, TNoStandard::ChildWithoutSex},
        {"1", "11", TSex::Male, -1, TNoStandard::UnderTwo},
        {"0", "", TSex::None, -1, TNoStandard::UnderTwo},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(String(c.years) + "y" + c.months + "m");
        // One height and weight for every row, so that only the person can change the outcome.
        const TAssessment a = Assess(1200, 250, ReadPerson(c.years, c.months, c.sex, ""));
        EXPECT_EQ(a.Reason, c.reason);
        if (c.halfYears >= 0) {
            ASSERT_NE(a.Standard, nullptr);
            EXPECT_EQ(a.Standard->HalfYears, c.halfYears);
            EXPECT_EQ(a.Standard->ForAdults(), c.halfYears == 0);
            // Only a children's row belongs to one sex; the adults' standard serves both.
            if (c.halfYears) {
                EXPECT_EQ(a.Standard->Sex, c.sex);
            }
        } else {
            EXPECT_EQ(a.Standard, nullptr);
            EXPECT_EQ(a.HealthyMinTenths, 0) << "no healthy weight without a standard";
        }
        EXPECT_EQ(FigureText(a.Hundredths), "17.36") << "the figure is the same for everyone";
    }
    // Only an adult's result without an age reminds that children have a standard of their own.
    EXPECT_TRUE(Assess(1700, 650).AgeMissing);
    // A typed age, whether an adult's or a child's, switches the reminder off.
    EXPECT_FALSE(Assess(1700, 650, ReadPerson("40", "", TSex::None, "")).AgeMissing);
    EXPECT_FALSE(Assess(1400, 350, ReadPerson("10", "", TSex::Male, "")).AgeMissing);
}

// A waist equal to the limit already counts as Abdominal. Being a child is decided before the sex
// is asked for, so a child of 10 without a sex gets Child and not NeedsSex.
TEST(Assess, AnAdultsWaistIsJudgedBySex)
{
    const struct
    {
        const char *years;
        TSex sex;
        const char *waist;
        TWaistNote note;
        // In tenths of a centimetre; 0 where the waist was compared with nothing.
        int limit;
    } cases[] = {
        {"40", TSex::Male, "89", TWaistNote::Within, 900},
        {"40", TSex::Male, "90", TWaistNote::Abdominal, 900},
        {"40", TSex::Female, "79", TWaistNote::Within, 800},
        {"40", TSex::Female, "80", TWaistNote::Abdominal, 800},
        {"40", TSex::None, "80", TWaistNote::NeedsSex, 0},
        {"10", TSex::Female, "80", TWaistNote::Child, 0},
        {"10", TSex::None, "80", TWaistNote::Child, 0},
        {"1", TSex::Male, "40", TWaistNote::Child, 0},
        {"", TSex::Male, "95", TWaistNote::Abdominal, 900}, // without an age, an adult's
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(String(c.years) + " " + c.waist);
        const TAssessment a = Assess(1700, 650, ReadPerson(c.years, "", c.sex, c.waist));
        EXPECT_EQ(a.Waist, c.note);
        EXPECT_EQ(a.WaistLimitTenths, c.limit);
        // The waist is kept even where it cannot be judged.
        EXPECT_EQ(a.WaistTenths, std::stoi(c.waist) * 10);
    }
    // A waist in tenths a tenth under the line is within it.
    TPerson person = ReadPerson("40", "", TSex::Male, "");
    // Set directly, as ReadPerson takes whole centimetres only and could not produce 89.9.
    person.WaistTenths = 899;
    EXPECT_EQ(Assess(1700, 650, person).Waist, TWaistNote::Within);
}

TEST(Tenths, TextShowsTheTenthWhereThereIsOne)
{
    // Two traps are covered. -5 / 10 is 0, so the minus sign has to be written separately; and the
    // smallest int has no positive counterpart, so it cannot simply be negated. It is spelled as a
    // subtraction because 2147483648 does not fit an int.
    const std::pair<int, const char *> cases[] = {{875, "87.5"}, {650, "65"}, {5, "0.5"}, {-5, "-0.5"},
                                                  {0, "0"},      {-650, "-65"}, {2147483647, "214748364.7"},
                                                  {-2147483647 - 1, "-214748364.8"}};
    for (const auto &[tenths, text] : cases)
        EXPECT_EQ(TenthsText(tenths), text) << tenths;
}

// A point needs a digit on either side, and blanks are allowed only around the number. Rounding
// looks at the text once: 13.449 gives 134, while rounding digit by digit through 13.45 would give
// 135. A carry may reach the whole part, as 99.95 gives 1000.
TEST(Tenths, ReadsHalfWidthDigitsWithOnePointRoundingHalfAwayFromZero)
{
    using P = TTenthsProblem;
    const struct
    {
        const char *text;
        std::optional<int> tenths;
        // True when the value was changed by dropping digits, in either direction: 13.44 sets it,
        // 87.50 does not, as only a zero is lost.
        bool rounded;
        P problem;
    } cases[] = {
        {"87.5", 875, false, P::None},    {"65", 650, false, P::None},     {" 13.5\t", 135, false, P::None},
        {"0.5", 5, false, P::None},       {"007.0", 70, false, P::None},   {"87.50", 875, false, P::None},
        {"13.45", 135, true, P::None},    {"13.449", 134, true, P::None},  {"13.44", 134, true, P::None},
        {"99.95", 1000, true, P::None},   {"65.40001", 654, true, P::None}, {"99999999.9", 999999999, false, P::None},
        {"", std::nullopt, false, P::Empty},         {" \t ", std::nullopt, false, P::Empty},
        {"-1", std::nullopt, false, P::NotNumber},   {"+1", std::nullopt, false, P::NotNumber},
        {"1e2", std::nullopt, false, P::NotNumber},  {"87,5", std::nullopt, false, P::NotNumber},
        {"8.7.5", std::nullopt, false, P::NotNumber}, {".5", std::nullopt, false, P::NotNumber},
        {"87.", std::nullopt, false, P::NotNumber},  {"８７", std::nullopt, false, P::NotNumber},
        {"87 .5", std::nullopt, false, P::NotNumber}, {"87.5 kg", std::nullopt, false, P::NotNumber},
        {"123456789", std::nullopt, false, P::TooLarge}, {"8\u200B7", std::nullopt, false, P::Hidden},
    };
    for (const auto &c : cases) {
        const TTenthsEntry read = ReadTenths(c.text);
        EXPECT_EQ(read.Tenths, c.tenths) << c.text;
        EXPECT_EQ(read.Rounded, c.rounded) << c.text;
        EXPECT_EQ(read.Problem, c.problem) << c.text;
    }
    EXPECT_EQ(ReadTenths("8\u200B7").Hidden, U'\u200B');
}

// One list of the characters that cannot be seen, for entries, files and names alike.
TEST(Characters, OneListOfHiddenCharacters)
{
    // Failures print the code as a hexadecimal number, since the character itself could not be
    // seen in the output.
    for (const char32_t c : {U'\t', U'\n', U'\x7F', U'\x85', U'\u00AD', U'\u061C', U'\u200B', U'\u200E', U'\u2028',
                             U'\u202E', U'\u2060', U'\u2061', U'\u2064', U'\u2065', U'\u2066', U'\u2069', U'\uFEFF'})
        EXPECT_TRUE(IsHiddenCharacter(c)) << std::hex << unsigned(c);
    // Spaces that take up room are not hidden, not even the no-break and the ideographic one.
    // U+206A comes straight after the last hidden character of its block, so a range one too long
    // fails here.
    for (const char32_t c : {U' ', U'a', U'\u00A0', U'\u3000', U'\u4E2D', U'\u2010', U'\u206A', U'\uFFFD'})
        EXPECT_FALSE(IsHiddenCharacter(c)) << std::hex << unsigned(c);
    // The literal is split because c is a hexadecimal digit and would otherwise be read as part of
    // the \xFF escape.
    EXPECT_EQ(FirstHidden("ab\xFF" "c\u200Dd"), U'\u200D') << "bytes that are no UTF-8 are passed over";
}

} // namespace
