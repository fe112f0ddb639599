// The record window's import of a file whose columns are not all the
// program's own: the mapping step, the choice remembered for the header,
// the person's kept heights for a file without them, and the report.
#include "History.h"

#include "Mapping.h"
#include "RecordsMapping.h"

#include <algorithm>

namespace {

// At most this many names of columns passed over are listed in the report,
// which is one line of the window.
constexpr std::size_t kMostNamesReported = 4;

} // namespace

std::optional<TRecordsImport> THistoryForm::ReadImport(const String &file, const String &bytes)
{
    const TImportTable table = OpenImportTable(bytes);
    TImportChoice choice;
    choice.Roles = GuessRoles(table.Header);
    if (table.Refusal.empty()) {
        const String key = HeaderKey(table.Header);
        if (const std::optional<String> remembered = store_.RememberedMapping(key))
            if (const std::optional<std::vector<TImportRole>> roles = MappingFromText(*remembered, table.Header.size()))
                choice.Roles = *roles;
        const bool heights =
            std::find(choice.Roles.begin(), choice.Roles.end(), TImportRole::Height) != choice.Roles.end();
        if (!IsOwnHeader(table.Header) || !heights) {
            TMappingForm step(this, file, table, choice.Roles);
            step.ShowModal();
            if (!step.Accepted())
                return std::nullopt;
            choice.Roles = step.Roles();
            choice.HeightTenths = step.GivenHeight();
            store_.RememberMapping(key, MappingText(choice.Roles));
        }
        if (personId_ && std::find(choice.Roles.begin(), choice.Roles.end(), TImportRole::Height) == choice.Roles.end())
            for (const TRecord &record : store_.Read(personId_))
                if (const std::optional<TDate> day = DayOf(record.TakenAt))
                    choice.KeptHeights.emplace_back(*day, record.HeightTenths);
    }
    const String now = LocalTimeNow();
    // The clock is read once, so that near midnight the day and the time
    // that every line is checked against are of one moment.
    return ReadImportTable(table, choice, *DayOf(now), now.substr(11), facts_.BirthDate);
}

String ImportReport(const TRecordsImport &read, int kept)
{
    const std::size_t skipped = read.Records.size() - std::size_t(kept);
    String report = "已匯入 " + std::to_string(kept) + " 筆紀錄";
    if (read.Encoding != "UTF-8")
        report += "（" + read.Encoding + " 編碼）";
    if (skipped)
        report += "，略過已有的 " + std::to_string(skipped) + " 筆";
    if (!read.PassedOver.empty()) {
        String names;
        for (std::size_t i = 0; i < std::min(read.PassedOver.size(), kMostNamesReported); ++i)
            names += (i ? "、" : "") + ("「" + Isolated(read.PassedOver[i]) + "」");
        const std::size_t more = read.PassedOver.size() - std::min(read.PassedOver.size(), kMostNamesReported);
        report += "；未匯入的欄位：" + names + (more ? "等 " + std::to_string(read.PassedOver.size()) + " 欄" : "");
    }
    if (read.HeightsFromRecord)
        report += "；" + std::to_string(read.HeightsFromRecord) + " 筆的身高取自紀錄";
    if (read.HeightsGiven)
        report += "；" + std::to_string(read.HeightsGiven) + " 筆用所填的身高";
    if (read.Rounded)
        report += "；" + std::to_string(read.Rounded) + " 個數值的小數已四捨五入到一位";
    return report;
}
