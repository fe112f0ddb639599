/*
 * Matches the names in a CSV header to the record's columns through one table, whose order is also
 * that of the export. A typed name is brought to a common form, then compared with both names of
 * each row; lookups the other way search the table by column.
 */
#include "RecordsColumns.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <utility>

// Latin letters stand in capitals and parentheses in half width, as headerKey leaves them; a name
// written otherwise here would never match.
const TCsvColumnNames kCsvColumns[kCsvColumnCount] = {
    {TCsvColumn::Name, "姓名", nullptr, false},
    {TCsvColumn::Date, "日期時間", "日期", true},
    {TCsvColumn::Height, "身高(公分)", "身高", true},
    {TCsvColumn::Weight, "體重(公斤)", "體重", true},
    {TCsvColumn::Figure, "BMI", nullptr, false},
    {TCsvColumn::Category, "分類", nullptr, false},
    {TCsvColumn::Standard, "標準", nullptr, false},
    {TCsvColumn::Age, "年齡(歲)", "年齡", true},
    {TCsvColumn::Months, "月數", nullptr, true},
    {TCsvColumn::Sex, "性別", nullptr, true},
    {TCsvColumn::Waist, "腰圍(公分)", "腰圍", true},
};

const TCsvColumnNames &CsvColumnNames(TCsvColumn column)
{
    // The result is dereferenced unchecked, so each TCsvColumn needs its row.
    return *std::find_if(std::begin(kCsvColumns), std::end(kCsvColumns),
                         [column](const TCsvColumnNames &names) { return names.Column == column; });
}

const char *PlainColumnName(TCsvColumn column)
{
    const TCsvColumnNames &names = CsvColumnNames(column);
    return names.Plain ? names.Plain : names.Exported;
}

namespace {

// A header's name as it is compared: blanks around it and full-width
// parentheses aside, Latin letters in capitals.
String headerKey(const String &name)
{
    String key = TrimBlanks(name);
    // 「身高（公分）」 becomes 「身高(公分)」: three UTF-8 bytes shrink to one, so the search resumes one byte
    // on.
    for (const auto &[wide, narrow] : {std::pair<const char *, char>{"（", '('}, {"）", ')'}})
        for (std::size_t at = key.find(wide); at != String::npos; at = key.find(wide, at + 1))
            key.replace(at, String(wide).size(), 1, narrow);
    // Bytes of a multi-byte UTF-8 character lie outside a to z, so Chinese text passes unchanged.
    std::transform(key.begin(), key.end(), key.begin(), [](char c) {
        return c >= 'a' && c <= 'z' ? char(std::toupper(static_cast<unsigned char>(c))) : c;
    });
    return key;
}

} // namespace

std::optional<TCsvColumn> CsvColumnNamed(const String &name)
{
    const String key = headerKey(name);
    for (const TCsvColumnNames &known : kCsvColumns)
        if (key == known.Exported || (known.Plain && key == known.Plain))
            return known.Column;
    return std::nullopt;
}

String ImportedColumnNames()
{
    String names;
    // Months has no plain name, so its exported 「月數」 is listed.
    for (const TCsvColumnNames &known : kCsvColumns)
        if (known.Imported)
            names += (names.empty() ? "" : "、") + String(PlainColumnName(known.Column));
    return names;
}
