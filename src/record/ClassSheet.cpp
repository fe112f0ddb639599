/*
 * Reads a class list from CSV text, checks each line, and writes the list back with extra columns.
 * ReadClassCsv picks the separator by trying each candidate on the header, then reads the text
 * again from the start with the chosen one. A problem with the whole file ends in Refusal, while a
 * problem in one line goes into that line's Faults and reading goes on. The original fields stay
 * with each line, so ClassCsv can write them out beside the added texts.
 */
#include "ClassSheet.h"

#include "Assessment.h"
#include "RecordsColumns.h"
#include "RecordsImportCsv.h"
#include "Tenths.h"

#include <algorithm>
#include <array>

namespace {

// The columns that a line is assessed by.
enum class TClassColumn { Sex, Birth, Day, Height, Weight };
constexpr std::size_t kClassColumns = 5;
// Indexed by TClassColumn, so the names must stay in the order of the enum, and kClassColumns must
// match both.
const char *const kColumnNames[kClassColumns] = {"性別", "出生日期", "日期", "身高", "體重"};

// The column a header's name gives: the import's names of the date, the
// height, the weight and the sex, and the birth date's own.
std::optional<TClassColumn> columnNamed(const String &name)
{
    if (TrimBlanks(name) == kColumnNames[std::size_t(TClassColumn::Birth)])
        return TClassColumn::Birth;
    const std::optional<TCsvColumn> known = CsvColumnNamed(name);
    if (!known)
        return std::nullopt;
    switch (*known) {
    case TCsvColumn::Sex:
        return TClassColumn::Sex;
    case TCsvColumn::Date:
        return TClassColumn::Day;
    case TCsvColumn::Height:
        return TClassColumn::Height;
    case TCsvColumn::Weight:
        return TClassColumn::Weight;
    // Other columns that the import knows are not used here; they stay in Fields and are written
    // back unchanged in place.
    default:
        return std::nullopt;
    }
}

using TIndex = std::array<std::optional<std::size_t>, kClassColumns>;

TIndex indexOf(const std::vector<String> &header)
{
    // Maps each class column to its position in the header. Where two headers name the same
    // column, the first one wins.
    TIndex index{};
    for (std::size_t i = 0; i < header.size(); ++i)
        if (const std::optional<TClassColumn> column = columnNamed(header[i]);
            column && !index[std::size_t(*column)])
            index[std::size_t(*column)] = i;
    return index;
}

std::size_t found(const TIndex &index)
{
    return std::size_t(std::count_if(index.begin(), index.end(), [](const auto &at) { return at.has_value(); }));
}

std::optional<TSex> readSex(const String &text)
{
    if (text == "男" || text == "M" || text == "m" || text == "1")
        return TSex::Male;
    if (text == "女" || text == "F" || text == "f" || text == "2")
        return TSex::Female;
    return std::nullopt;
}

// A date as the import takes one: YYYY-MM-DD, a time after it passed over.
std::optional<TDate> readDay(const String &text)
{
    // "2026-12-15 16:22:05" is read as its first ten characters, while "2026-12-150" is refused
    // because its eleventh is not a space. The time itself is not checked.
    if (text.size() > 10 && text[10] != ' ')
        return std::nullopt;
    return ParseDate(text.substr(0, 10));
}

// A line's values, each fault said for its column.
void readLine(const TIndex &index, TClassLine &line)
{
    const auto field = [&](TClassColumn column) {
        const std::optional<std::size_t> at = index[std::size_t(column)];
        // A row shorter than the header gives empty text for its missing columns, which is then
        // reported as not filled in.
        return at && *at < line.Fields.size() ? TrimBlanks(line.Fields[*at]) : String();
    };
    const auto fault = [&](TClassColumn column, const String &what) {
        const String text = field(column);
        // An empty field gets its own wording, so what is used only when there is text to quote.
        line.Faults.push_back(String(kColumnNames[std::size_t(column)]) +
                              (text.empty() ? "沒有填" : QuotedField(text) + what));
    };
    if (const std::optional<TSex> sex = readSex(field(TClassColumn::Sex)))
        line.Sex = *sex;
    else
        fault(TClassColumn::Sex, "不是男／女、M／F 或 1／2");
    for (const TClassColumn column : {TClassColumn::Birth, TClassColumn::Day}) {
        std::optional<TDate> &date = column == TClassColumn::Birth ? line.Birth : line.Day;
        date = readDay(field(column));
        if (!date)
            fault(column, "不是有效的日期（YYYY-MM-DD）");
    }
    // Both dates must have been read for this comparison. Only Day is cleared, and Birth keeps its
    // value.
    if (line.Birth && line.Day && *line.Day < *line.Birth) {
        line.Faults.push_back("日期" + QuotedField(field(TClassColumn::Day)) + "在出生日期之前");
        line.Day.reset();
    }
    // A line may hold a height or a weight alone; it needs one of them.
    const TRange ranges[2] = {{kClassLowestHeightTenths, kPlausibleHeightTenths.Highest},
                              {kClassLowestWeightTenths, kPlausibleWeightTenths.Highest}};
    const char *const units[2] = {"公分", "公斤"};
    for (int k = 0; k < 2; ++k) {
        const TClassColumn column = k == 0 ? TClassColumn::Height : TClassColumn::Weight;
        const String text = field(column);
        // An empty height or weight is no fault by itself; the check after the loop catches a line
        // with neither.
        if (text.empty())
            continue;
        const TTenthsEntry entry = ReadTenths(text);
        if (!entry.Tenths)
            fault(column, String("不是數字（") + units[k] + "，用半形數字）");
        else if (!ranges[k].Holds(*entry.Tenths))
            fault(column, "不在 " + TenthsText(ranges[k].Lowest) + "～" + TenthsText(ranges[k].Highest) + " " +
                              units[k] + "之間");
        else
            (k == 0 ? line.HeightTenths : line.WeightTenths) = entry.Tenths;
    }
    // Tests the text rather than the values, so a height that was filled in but refused gets its
    // own fault and not this one as well.
    if (field(TClassColumn::Height).empty() && field(TClassColumn::Weight).empty())
        line.Faults.push_back("沒有填身高或體重");
}

} // namespace

TClassSheet ReadClassCsv(const String &bytes)
{
    TClassSheet sheet;
    const String bom = "\xEF\xBB\xBF";
    // A byte order mark left in place would become part of the first header name and keep it from
    // matching.
    const String text = bytes.compare(0, bom.size(), bom) == 0 ? bytes.substr(bom.size()) : bytes;
    if (!IsUtf8(text)) {
        sheet.Refusal = "這個檔案不是 UTF-8 編碼的文字；請在試算表裡另存為「CSV UTF-8」";
        return sheet;
    }
    // The separator is the one that makes the first line name the most
    // columns, the comma before the semicolon before the tab.
    char separator = ',';
    TIndex index{};
    for (const char candidate : {',', ';', '\t'}) {
        TCsvReader reader(text, candidate);
        TCsvRow first;
        // The strict comparison keeps the earlier candidate on a tie. If no candidate names a
        // column, index and Header stay empty, and the check below refuses the file.
        if (reader.Next(first) && first.Fault.empty() && found(indexOf(first.Fields)) > found(index)) {
            separator = candidate;
            index = indexOf(first.Fields);
            sheet.Header = first.Fields;
        }
    }
    // The first three columns, sex, birth date and day, are each required; height and weight are
    // checked together afterwards. This depends on the order of TClassColumn.
    for (std::size_t k = 0; k < 3; ++k)
        if (!index[k]) {
            sheet.Refusal = String("第一行的標題缺少「") + kColumnNames[k] + "」欄（須有性別、出生日期、日期，及身高或體重）";
            return sheet;
        }
    if (!index[std::size_t(TClassColumn::Height)] && !index[std::size_t(TClassColumn::Weight)]) {
        sheet.Refusal = "第一行的標題缺少「身高」與「體重」欄，至少要有其中一欄";
        return sheet;
    }
    TCsvReader reader(text, separator);
    TCsvRow row;
    // Passes over the header, which was already taken while choosing the separator.
    reader.Next(row);
    while (reader.Next(row)) {
        TClassLine line;
        line.Line = row.Line;
        line.Fields = row.Fields;
        // A row the reader could not take whole is not examined further, but it is still added, so
        // the sheet keeps a line for it.
        if (!row.Fault.empty())
            line.Faults.push_back(row.Fault);
        else
            readLine(index, line);
        sheet.Lines.push_back(std::move(line));
    }
    return sheet;
}

String ClassCsv(const TClassSheet &sheet, const std::vector<String> &addedColumns,
                const std::vector<std::vector<String>> &added)
{
    // Lines and added texts are paired by position, faulty lines included, so the two counts must
    // agree.
    Verify(added.size() == sheet.Lines.size(), "ClassCsv: pass the added texts of every line");
    // As wide as the widest line, so that the added columns stand together.
    std::size_t width = sheet.Header.size();
    for (const TClassLine &line : sheet.Lines)
        width = std::max(width, line.Fields.size());
    // With a width of 5, a row of 4 fields gets one empty field, and its added texts start in the
    // sixth column like those of every other row.
    const auto write = [width](const std::vector<String> &fields, const std::vector<String> &more) {
        String line;
        for (std::size_t i = 0; i < width + more.size(); ++i) {
            if (i)
                line += ',';
            if (i < width)
                line += i < fields.size() ? CsvText(fields[i]) : String();
            else
                line += CsvQuoted(more[i - width]);
        }
        return line + "\r\n";
    };
    // The output starts with a byte order mark and is separated by commas, even where the file
    // read used semicolons or tabs.
    String csv = "\xEF\xBB\xBF" + write(sheet.Header, addedColumns);
    for (std::size_t i = 0; i < sheet.Lines.size(); ++i)
        csv += write(sheet.Lines[i].Fields, added[i]);
    return csv;
}
