#include "PastEntries.h"

#include "Assessment.h"

namespace {

// A required whole number: nothing when it was read, else what is wrong.
String numberProblem(const TNumberEntry &entry, const char *field, const char *rule)
{
    return entry.Readable && entry.Value ? String() : EntryProblem(entry, field, rule);
}

} // namespace

TPastEntries ReadPastEntries(const String &date, const String &heightCm, const String &weightKg, const String &waistCm,
                             const TDate &today, const std::optional<TDate> &birthDate)
{
    TPastEntries entries;
    if (const std::optional<TDate> day = ReadDateEntry(date)) {
        entries.Date = *day;
        if (today < *day)
            entries.DateProblem = "日期不能在今天之後";
        else if (birthDate && *day < *birthDate)
            entries.DateProblem = "日期不能在出生日期 " + DateText(*birthDate) + " 之前";
    } else {
        entries.DateProblem = "日期請寫成 年-月-日，例如 2026-03-15";
    }
    const TNumberEntry height = ReadNumberEntry(heightCm, kPlausibleHeightCm);
    entries.HeightProblem = numberProblem(height, "身高", "身高須為 50～272 的整數（公分）");
    entries.HeightCm = height.Value.value_or(0);
    const TNumberEntry weight = ReadNumberEntry(weightKg, kPlausibleWeightKg);
    entries.WeightProblem = numberProblem(weight, "體重", "體重須為 2～650 的整數（公斤）");
    entries.WeightKg = weight.Value.value_or(0);
    const TNumberEntry waist = ReadNumberEntry(waistCm, kWaistCm);
    if (!waist.Readable)
        entries.WaistProblem = EntryProblem(waist, "腰圍", "腰圍須為 30～250 的整數（公分），或留空");
    entries.WaistCm = waist.Value;
    return entries;
}
