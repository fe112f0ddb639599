#include "Standards.h"

#include "Tenths.h"

#include <sstream>
#include <stdexcept>

namespace {

// The table of the Ministry of Health and Welfare as published, built into
// the program from res/child-bmi-cutoffs.csv.
const char *const kChildTable =
#include "ChildCutOffs.inc"
    ;

// The table is part of the program, so a row it cannot read is a fault of
// the build, not of anything the user did: it stops the program, saying where.
[[noreturn]] void badTable(int line, const String &what)
{
    ProgrammingError("child-bmi-cutoffs.csv line " + std::to_string(line) + ": " + what);
}

// "14.2" as 1420 hundredths: a value of the table has one decimal.
long long readTenths(const String &text)
{
    const std::size_t dot = text.find('.');
    if (dot == String::npos || dot == 0 || dot + 2 != text.size()
        || text.find_first_not_of("0123456789.") != String::npos)
        throw std::invalid_argument("expects a value with one decimal, not " + text);
    return std::stoll(text.substr(0, dot)) * 100 + (text[dot + 1] - '0') * 10;
}

TStandard childStandard(TSex sex, int halfYears, long long under, long long over, long long obese)
{
    TStandard standard;
    standard.Sex = sex;
    standard.HalfYears = halfYears;
    standard.Categories = {TCategory::Underweight, TCategory::Healthy, TCategory::Overweight, TCategory::Obese};
    standard.CutOffs = {under, over, obese};
    standard.Healthy = 1;
    // The outer bands are drawn as wide as the adults' are.
    standard.ScaleLow = under - 450;
    standard.ScaleHigh = obese + 500;
    return standard;
}

// Every row of the table, by sex and then by half-year from 2 years on.
struct TChildTables
{
    std::vector<TStandard> boys;
    std::vector<TStandard> girls;
};

TChildTables readChildTables()
{
    TChildTables tables;
    std::istringstream in(kChildTable);
    String row;
    int line = 0;
    bool header = true;
    while (std::getline(in, row)) {
        ++line;
        if (row.empty() || row[0] == '#')
            continue;
        if (header) {
            if (row != "sex,age_years,under_from,overweight_from,obese_from")
                badTable(line, "the header is not sex,age_years,under_from,overweight_from,obese_from");
            header = false;
            continue;
        }
        std::istringstream fields(row);
        String sex, age, under, over, obese;
        std::getline(fields, sex, ',');
        std::getline(fields, age, ',');
        std::getline(fields, under, ',');
        std::getline(fields, over, ',');
        std::getline(fields, obese, ',');
        try {
            if (sex != "M" && sex != "F")
                throw std::invalid_argument("expects the sex M or F, not " + sex);
            std::vector<TStandard> &rows = sex == "M" ? tables.boys : tables.girls;
            const int halfYears = int(readTenths(age) / 50);
            if (halfYears != int(rows.size()) + 4 || readTenths(age) % 50 != 0)
                throw std::invalid_argument("the ages of " + sex + " do not run in half years from 2.0");
            const long long cuts[] = {readTenths(under), readTenths(over), readTenths(obese)};
            if (!(cuts[0] < cuts[1] && cuts[1] < cuts[2]))
                throw std::invalid_argument("the cut-offs do not rise");
            rows.push_back(childStandard(sex == "M" ? TSex::Male : TSex::Female, halfYears, cuts[0], cuts[1], cuts[2]));
        } catch (const std::exception &e) {
            badTable(line, e.what());
        }
    }
    // From 2 years to 17.5 years.
    if (tables.boys.size() != 32 || tables.girls.size() != 32)
        badTable(line, "expects 32 rows of each sex, from 2.0 to 17.5 years");
    return tables;
}

} // namespace

const TStandard &AdultStandard()
{
    static const TStandard adult{
        TSex::None,
        0,
        {TCategory::Underweight, TCategory::Healthy, TCategory::Overweight, TCategory::MildlyObese,
         TCategory::ModeratelyObese, TCategory::SeverelyObese},
        {1850, 2400, 2700, 3000, 3500},
        1,
        1400,
        4000,
        900,
        800,
    };
    return adult;
}

const TStandard &ChildStandard(TSex sex, int halfYears)
{
    static const TChildTables tables = readChildTables();
    if (sex == TSex::None || halfYears < 4 || halfYears > 35)
        ProgrammingError("ChildStandard: pass a sex and an age from 2 to under 18 years, not " +
                         std::to_string(halfYears) + " half-years");
    return (sex == TSex::Male ? tables.boys : tables.girls)[std::size_t(halfYears - 4)];
}

String CutOffText(long long hundredths)
{
    return TenthsText(static_cast<int>(hundredths / 10));
}

int CategoryOf(const TStandard &standard, long long hundredths)
{
    int category = 0;
    for (long long cutOff : standard.CutOffs)
        category += hundredths >= cutOff;
    return category;
}
