/*
 * Reads the growth tables built into the program and answers which L, M and S hold for an age and
 * sex. GrowthLms is the way in: up to kStandardsLastDay it takes the row of the day, after that it
 * goes through ReferenceLms, which works between the rows of two months. The standards and the
 * reference are each parsed on their first lookup and kept for the rest of the run. The parsing
 * insists on ages without gaps, because rowAt finds a row by subtraction alone.
 */
#include "GrowthTables.h"

#include <charconv>
#include <cmath>
#include <sstream>
#include <vector>

namespace {

// One table as the WHO publishes it, built into the program from res/who/.
struct TTableText
{
    const char *name;
    const char *text;
};

// The included file supplies the entries of this array, a name and a text in each.
const TTableText kTables[] = {
#include "WhoTables.inc"
};

// The rows of one table for one sex, from its first age on, a row an age.
struct TRows
{
    // The row at index i is that of age firstAge + i, in days for the standards and in months for
    // the reference.
    int firstAge = 0;
    std::vector<TLms> rows;
};

struct TTable
{
    TRows boys;
    TRows girls;
    // Whatever is not Male gets the girls' rows, so the lookups turn TSex::None away before they
    // come here.
    const TRows &of(TSex sex) const { return sex == TSex::Male ? boys : girls; }
};

// The tables are part of the program, so a row that cannot be read is a
// fault of the build: it stops the program, saying where.
[[noreturn]] void badTable(const char *name, int line, const String &what)
{
    ProgrammingError(String(name) + " line " + std::to_string(line) + ": " + what);
}

// A number of the table, read the same in every locale.
bool readNumber(const String &text, double &value)
{
    const char *end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    // The whole field must be used up, so "1.5x" is refused, and isfinite is needed because
    // from_chars also reads "inf" and "nan".
    return error == std::errc() && last == end && std::isfinite(value);
}

TTable readTable(const char *name)
{
    const TTableText *found = nullptr;
    for (const TTableText &table : kTables)
        if (String(table.name) == name)
            found = &table;
    Verify(found != nullptr, "a WHO table that the build did not compile in");
    TTable table;
    std::istringstream in(found->text);
    String row;
    int line = 0;
    while (std::getline(in, row)) {
        ++line;
        // A file with Windows line ends leaves a carriage return on the row, which in a table of
        // five columns would stick to s and make it unreadable.
        if (!row.empty() && row.back() == '\r')
            row.pop_back();
        if (row.empty())
            continue;
        if (line == 1) {
            // Searching backwards from position 0 can match nowhere but at the start, so this
            // tests a prefix and lets further columns follow.
            if (row.rfind("sex\tage\tl\tm\ts", 0) != 0)
                badTable(name, line, "the header does not begin sex, age, l, m, s");
            continue;
        }
        // sex, age, l, m, s and, in some tables, more that is not needed.
        std::vector<String> fields;
        std::istringstream split(row);
        for (String field; fields.size() < 5 && std::getline(split, field, '\t');)
            fields.push_back(field);
        // A short row is filled up with empty fields, which readNumber refuses, so it ends in
        // badTable and not in a read past the end.
        fields.resize(5);
        if (fields[0] != "1" && fields[0] != "2")
            badTable(name, line, "expects the sex 1 or 2, not " + fields[0]);
        TRows &rows = fields[0] == "1" ? table.boys : table.girls;
        double ageValue = 0;
        TLms lms;
        if (!readNumber(fields[1], ageValue) || !readNumber(fields[2], lms.L) || !readNumber(fields[3], lms.M)
            || !readNumber(fields[4], lms.S) || lms.M <= 0 || lms.S <= 0)
            badTable(name, line, "expects an age and the numbers l, m and s, m and s above zero");
        if (rows.rows.empty())
            rows.firstAge = int(ageValue);
        // After 60 and 61 the next age must be 62. Comparing with the uncut number also catches a
        // fraction: a first age of 60.5 sets firstAge to 60 and fails here.
        if (ageValue != rows.firstAge + double(rows.rows.size()))
            badTable(name, line, "the ages do not run one by one");
        rows.rows.push_back(lms);
    }
    if (table.boys.rows.empty() || table.boys.rows.size() != table.girls.rows.size()
        || table.boys.firstAge != table.girls.firstAge)
        badTable(name, line, "expects the same ages for boys and girls");
    return table;
}

const TTable &standards(TIndicator indicator)
{
    // All three tables are read at the first call, whichever indicator it asks for, and the
    // references handed out stay good because the tables are static.
    static const TTable bmi = readTable("bmianthro");
    static const TTable height = readTable("lenanthro");
    static const TTable weight = readTable("weianthro");
    return indicator == TIndicator::BmiForAge ? bmi : indicator == TIndicator::HeightForAge ? height : weight;
}

const TTable &reference(TIndicator indicator)
{
    static const TTable bmi = readTable("bfawho2007");
    static const TTable height = readTable("hfawho2007");
    static const TTable weight = readTable("wfawho2007");
    return indicator == TIndicator::BmiForAge ? bmi : indicator == TIndicator::HeightForAge ? height : weight;
}

// The row of age, or nullptr where the rows do not reach it.
const TLms *rowAt(const TRows &rows, int age)
{
    // An age before the first row gives a negative index, so the size is compared as a signed
    // number too.
    const int index = age - rows.firstAge;
    if (index < 0 || index >= int(rows.rows.size()))
        return nullptr;
    return &rows.rows[std::size_t(index)];
}

} // namespace

int ReferenceLastMonth(TIndicator indicator)
{
    return indicator == TIndicator::WeightForAge ? 120 : 228;
}

int GrowthLastDay(TIndicator indicator)
{
    // The result is cut down so that the day stays within the last month: 120 months are 3652.5
    // days and give 3652, 228 are 6939.75 and give 6939.
    return int(std::floor(ReferenceLastMonth(indicator) * kDaysPerMonth));
}

double MonthsOld(int days)
{
    return days / kDaysPerMonth;
}

std::optional<TLms> ReferenceLms(TIndicator indicator, TSex sex, double months)
{
    // Written as a negated range so that a months value that is not a number is refused too, as it
    // fails both comparisons.
    if (sex == TSex::None || !(months >= kReferenceFirstMonth && months <= ReferenceLastMonth(indicator)))
        return std::nullopt;
    const TRows &rows = reference(indicator).of(sex);
    const int whole = int(std::floor(months));
    const double part = months - whole;
    const TLms *low = rowAt(rows, whole);
    Verify(low != nullptr, "the WHO's reference lacks a month within its range");
    // A whole month is answered from its own row. The last month has to be, as the reference need
    // not have a row after it.
    if (part == 0)
        return *low;
    const TLms *high = rowAt(rows, whole + 1);
    Verify(high != nullptr, "the WHO's reference lacks the month after one within its range");
    // At 60.25 months part is 0.25, so an M of 100 at 60 and 102 at 61 gives 100.5.
    return TLms{low->L + part * (high->L - low->L), low->M + part * (high->M - low->M),
                low->S + part * (high->S - low->S)};
}

std::optional<TLms> GrowthLms(TIndicator indicator, TSex sex, int ageDays)
{
    if (sex == TSex::None || ageDays < 0)
        return std::nullopt;
    if (ageDays <= kStandardsLastDay) {
        const TLms *row = rowAt(standards(indicator).of(sex), ageDays);
        // The age is known to be in range here, so a missing row means that the table does not run
        // from day 0 to kStandardsLastDay.
        Verify(row != nullptr, "the WHO's standards lack a day of their range");
        return *row;
    }
    // Day 1827 is about 60.02 months, already inside the reference, so no age falls between the
    // two; day 1826 is just short of 60 and would be refused there.
    return ReferenceLms(indicator, sex, MonthsOld(ageDays));
}
