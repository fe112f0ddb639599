// The whole import under the fuzzer: the file's encoding, its CSV, its
// header and the guess of its columns, a remembered mapping read back from
// any text, the dates and the numbers. Beyond the sanitizers' findings, it
// traps where a read breaks what the import promises: a file is taken
// whole or not at all, at most the first faults are listed, every result
// kept is one the main window would take, and a line of more columns than
// a table has never gets as far as the reading of its fields.
#include "Assessment.h"
#include "RecordsImport.h"
#include "RecordsImportDates.h"

#include <cstdint>
#include <cstdlib>

namespace {

const TDate kToday{2026, 12, 16};
const char *const kNow = "14:05:00";

void check(bool holds)
{
    if (!holds)
        std::abort();
}

void checkRead(const TRecordsImport &read)
{
    check(read.Records.empty() || read.Errors.empty());
    check(read.Errors.size() <= kMostImportErrors + 1);
    check(read.Records.size() <= kMostImportResults);
    for (const String &error : read.Errors)
        check(!error.empty());
    for (const TRecord &record : read.Records) {
        // "YYYY-MM-DD HH:MM:SS", not after now.
        check(record.TakenAt.size() == 19);
        const TTakenAt taken = ReadTakenAt(record.TakenAt);
        check(taken.Fault == TTakenAtFault::None && DateText(taken.Day) + " " + taken.Time == record.TakenAt);
        check(taken.Day < kToday || (taken.Day == kToday && taken.Time <= kNow));
        check(kPlausibleHeightTenths.Holds(record.HeightTenths));
        check(kPlausibleWeightTenths.Holds(record.WeightTenths));
        check(!record.WaistTenths || kWaistTenths.Holds(*record.WaistTenths));
        check(!record.AgeYears || kAgeYears.Holds(*record.AgeYears));
        check(!record.AgeMonths || (record.AgeYears && kAgeMonths.Holds(*record.AgeMonths)));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const String bytes(reinterpret_cast<const char *>(data), size);
    // An input of megabytes comes from the bounds that scripts/fuzz checks,
    // which time what the record window does with a file: once through
    // the mapping's path, not also as the program's own table.
    const bool bounds = size > 1024 * 1024;
    if (!bounds)
        checkRead(ParseRecordsCsv(bytes, kToday, kNow));

    const TImportTable table = OpenImportTable(bytes);
    check(table.Header.size() <= kMostImportColumns);
    check(table.FirstRows.size() <= kImportPreviewRows);
    std::vector<TImportRole> roles = GuessRoles(table.Header);
    // The record holds a mapping as text that anything may have written:
    // the file's own last bytes stand for it.
    const String remembered = bytes.substr(bytes.size() - std::min(bytes.size(), table.Header.size()));
    if (const std::optional<std::vector<TImportRole>> read = MappingFromText(remembered, table.Header.size()))
        roles = *read;
    check(MappingFromText(MappingText(roles), roles.size()) == roles);
    // A height given in the step, or not, and kept heights before and after
    // the dates a file may hold.
    const std::optional<int> given = size % 2 ? std::optional<int>(1655) : std::nullopt;
    const TImportChoice choice{roles, {{{2020, 6, 1}, 1700}, {{1990, 1, 1}, 1200}}, given};
    const TRecordsImport read = ReadImportTable(table, choice, kToday, kNow, TDate{1985, 3, 2});
    checkRead(read);
    check(read.Records.empty() || read.Encoding == table.Encoding);
    return 0;
}
