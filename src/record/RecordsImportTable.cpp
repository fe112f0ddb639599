// Opening a file to import: its encoding, its separator and its header,
// each refusal of the whole file in one sentence that says what to do,
// and the import without a mapping step, for the program's own columns.
#include "RecordsImport.h"

#include "RecordsColumns.h"
#include "RecordsDecode.h"
#include "RecordsImportCsv.h"
#include "RecordsImportDates.h"

#include <algorithm>

namespace {

const char *const kEmpty = "檔案是空的，沒有可以匯入的紀錄";
const char *const kNotAHeader = "不是可以匯入的標題：須有「日期」、「身高」、「體重」三欄（可再加「腰圍」），"
                                "以逗號、分號或 Tab 分隔；或是本程式匯出的 CSV 檔";

std::size_t guessedColumns(const std::vector<String> &header)
{
    const std::vector<TImportRole> roles = GuessRoles(header);
    return std::size_t(std::count_if(roles.begin(), roles.end(), [](TImportRole r) { return r != TImportRole::Skip; }));
}

// Whether a header's name is a figure or a date, as the first line of a
// file without a header holds.
bool isFigure(const String &name)
{
    const String text = TrimBlanks(name);
    return !text.empty() && (text.find_first_not_of("0123456789.") == String::npos ||
                             ReadTakenAt(text).Fault != TTakenAtFault::NotADate);
}

} // namespace

TImportTable OpenImportTable(const String &bytes)
{
    TImportTable table;
    const std::optional<TDecodedText> decoded = DecodeImportText(bytes);
    if (!decoded) {
        table.Refusal = String("這個檔案的文字無法辨認（試過 ") + kEncodingsTried +
                        " 編碼），無法匯入；請在試算表裡另存為「CSV UTF-8」後再匯入";
        return table;
    }
    table.Text = decoded->Text;
    table.Encoding = decoded->Encoding;

    // The separator is the one that makes the first line a header: of those
    // whose names give as many columns, the comma, then the semicolon; where
    // none gives any, the one that splits the line most.
    std::size_t mostGuessed = 0, mostFields = 0;
    String fault;
    for (const char candidate : {',', ';', '\t'}) {
        TCsvReader reader(table.Text, candidate, kMostImportColumns);
        TCsvRow first;
        if (!reader.Next(first)) {
            table.Refusal = kEmpty;
            return table;
        }
        table.HeaderLine = first.Line;
        if (!first.Fault.empty()) {
            fault = ImportLineOf(first.Line) + first.Fault;
            continue;
        }
        const std::size_t guessed = guessedColumns(first.Fields);
        if (guessed > mostGuessed || (mostGuessed == 0 && first.Fields.size() > mostFields)) {
            table.Separator = candidate;
            table.Header = first.Fields;
            mostGuessed = guessed;
            mostFields = first.Fields.size();
        }
    }
    // A line that one separator finds too long is told so, unless another
    // separator makes it a header.
    if (table.Header.empty() || (mostGuessed == 0 && !fault.empty())) {
        table.Refusal = fault;
        return table;
    }
    // A header whose names are split by two separators ("日期,身高;體重")
    // would be read as one column of a name the program does not know; the
    // user is told the real fault, in the words a spreadsheet uses.
    for (const String &name : table.Header)
        for (const char other : {',', ';', '\t'}) {
            if (other == table.Separator || name.find(other) == String::npos)
                continue;
            std::vector<String> parts;
            for (std::size_t from = 0;;) {
                const std::size_t at = name.find(other, from);
                parts.push_back(TrimBlanks(name.substr(from, at - from)));
                if (at == String::npos)
                    break;
                from = at + 1;
            }
            if (guessedColumns(parts) > 0) {
                table.Refusal = ImportLineOf(table.HeaderLine) + "標題混用了兩種分隔符號" + QuotedField(name) +
                                "：請在整個檔案只用一種（逗號、分號或 Tab）分隔各欄";
                return table;
            }
        }
    if (std::any_of(table.Header.begin(), table.Header.end(), IsLostName)) {
        table.Refusal = ImportLineOf(table.HeaderLine) +
                        "標題是問號（「??」）：檔案存檔時沒有保存中文字。請在試算表裡用「另存新檔」存成 CSV，"
                        "字元集（編碼）選「Unicode (UTF-8)」後再匯入";
        return table;
    }
    if (mostGuessed == 0 && (table.Header.size() < 2 || std::any_of(table.Header.begin(), table.Header.end(), isFigure))) {
        table.Refusal = "第 " + std::to_string(table.HeaderLine) + " 行" + kNotAHeader;
        return table;
    }
    TCsvReader reader(table.Text, table.Separator, kMostImportColumns);
    TCsvRow row;
    reader.Next(row);
    while (table.FirstRows.size() < kImportPreviewRows && reader.Next(row))
        table.FirstRows.push_back(row.Fault.empty() ? row.Fields : std::vector<String>{});
    return table;
}

TRecordsImport ParseRecordsCsv(const String &bytes, const TDate &today, const String &now,
                               const std::optional<TDate> &birth)
{
    Verify(now.size() == 8 && ReadTimeOfDay(now) == now, "ParseRecordsCsv: pass now as the time of day, \"HH:MM:SS\"");
    const TImportTable table = OpenImportTable(bytes);
    if (!table.Refusal.empty())
        return TRecordsImport::Refused({table.Refusal});
    // Without a mapping step, every name must be one the program knows.
    std::vector<String> errors;
    const String line = ImportLineOf(table.HeaderLine);
    const std::vector<TImportRole> roles = GuessRoles(table.Header);
    for (std::size_t i = 0; i < table.Header.size(); ++i) {
        const String name = TrimBlanks(table.Header[i]);
        const std::optional<TCsvColumn> own = CsvColumnNamed(name);
        if (NamesImperialUnit(name))
            continue; // refused by ReadImportTable, as with a mapping step
        if (!own && !name.empty())
            errors.push_back(line + "不認得的欄位" + QuotedField(name) + "（可以匯入的欄位：" + ImportedColumnNames() + "）");
        else if (own && CsvColumnNames(*own).Imported && roles[i] == TImportRole::Skip) {
            const auto same = std::find_if(table.Header.begin(), table.Header.begin() + long(i),
                                           [&](const String &n) { return CsvColumnNamed(n) == own; });
            errors.push_back(line + "欄位" + QuotedField(name) + "與前面的" + QuotedField(TrimBlanks(*same)) + "重複");
        }
    }
    if (errors.size() > kMostImportErrors) {
        const std::size_t more = errors.size() - kMostImportErrors;
        errors.resize(kMostImportErrors);
        errors.push_back("另有 " + std::to_string(more) + " 個錯誤沒有列出");
    }
    if (!errors.empty())
        return TRecordsImport::Refused(errors);
    for (const TImportRole needed : {TImportRole::Date, TImportRole::Height, TImportRole::Weight})
        if (std::find(roles.begin(), roles.end(), needed) == roles.end())
            return TRecordsImport::Refused({line + "標題缺少「" + ImportRoleName(needed) + "」欄"});
    return ReadImportTable(table, {roles, {}, std::nullopt}, today, now, birth);
}
