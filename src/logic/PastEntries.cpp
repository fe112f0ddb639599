/*
 * Reads every entry on its own, so one bad entry does not stop the others from being read. The
 * date is parsed first and only then compared with today and the birth date. The three
 * measurements share one helper, which turns the outcome of ReadTenths and a range check into a
 * problem.
 */
#include "PastEntries.h"

#include "Assessment.h"

namespace {

// A measurement in range, or what is wrong with it; an empty one is wrong
// only where it is required.
TMeasureEntry readMeasure(const String &text, TRange range, bool required)
{
    const TTenthsEntry read = ReadTenths(text);
    TMeasureEntry entry{read.Tenths, read.Rounded, TMeasureProblem::None, read.Hidden};
    if (read.Problem == TTenthsProblem::Hidden)
        entry.Problem = TMeasureProblem::Hidden;
    else if (read.Problem == TTenthsProblem::Empty) {
        if (required)
            entry.Problem = TMeasureProblem::OutOfRule;
    } else if (read.Problem != TTenthsProblem::None || !range.Holds(*read.Tenths)) {
        entry.Problem = TMeasureProblem::OutOfRule;
    }
    // A refused value is dropped with its rounding flag, so Rounded() on the whole counts accepted
    // values only; Hidden stays, to name the character.
    if (entry.Problem != TMeasureProblem::None) {
        entry.Tenths.reset();
        entry.Rounded = false;
    }
    return entry;
}

} // namespace

TPastEntries ReadPastEntries(const String &date, const String &heightCm, const String &weightKg, const String &waistCm,
                             const TDate &today, const std::optional<TDate> &birthDate)
{
    TPastEntries entries;
    if (const std::optional<TDate> day = ReadDateEntry(date)) {
        // The day is stored even when a problem follows, so DateProblem must be checked before
        // Date is used.
        entries.Date = *day;
        if (today < *day)
            entries.DateProblem = TDateProblem::AfterToday;
        else if (birthDate && *day < *birthDate)
            entries.DateProblem = TDateProblem::BeforeBirth;
    } else {
        entries.DateProblem = TDateProblem::Unreadable;
    }
    entries.Height = readMeasure(heightCm, kPlausibleHeightTenths, true);
    entries.Weight = readMeasure(weightKg, kPlausibleWeightTenths, true);
    entries.Waist = readMeasure(waistCm, kWaistTenths, false);
    return entries;
}
