// The CSV export of a person's results: what spreadsheets in Taiwan open as
// UTF-8, with the user's text kept as data and never run as a formula, and
// a file replaced whole or not at all.
#include "RecordErrors.h"
#include "RecordsColumns.h"
#include "Tenths.h"

#include "Files.h"

namespace {

// A field of the CSV file. The user's typed text is data and never a
// command, so text that a spreadsheet would run as a formula (beginning with
// =, +, -, @, a tab or a carriage return) gets a leading apostrophe; then a
// field holding a double quote, a line break or the separator of any common
// locale (the comma, the semicolon where the comma is the decimal mark, the
// tab) is quoted, its quotes doubled, as RFC 4180 writes it, so that it
// stays one field whichever separator the spreadsheet is told to use.
String csvText(const String &text)
{
    String field = text;
    if (!field.empty() && String("=+-@\t\r").find(field[0]) != String::npos)
        field.insert(0, "'");
    return CsvQuoted(field);
}

String csvNumber(const std::optional<int> &value)
{
    return value ? std::to_string(*value) : String();
}

String csvTenths(const std::optional<int> &tenths)
{
    return tenths ? TenthsText(*tenths) : String();
}

// One field of a result, for the column given.
String csvField(TCsvColumn column, const String &name, const TRecord &record, const TJudgedWords &words)
{
    switch (column) {
    case TCsvColumn::Name:
        return csvText(name);
    case TCsvColumn::Date:
        return csvText(record.TakenAt);
    case TCsvColumn::Height:
        return TenthsText(record.HeightTenths);
    case TCsvColumn::Weight:
        return TenthsText(record.WeightTenths);
    case TCsvColumn::Figure:
        return csvText(words.Figure);
    case TCsvColumn::Category:
        return csvText(words.Category);
    case TCsvColumn::Standard:
        return csvText(words.Standard);
    case TCsvColumn::Age:
        return csvNumber(record.AgeYears);
    case TCsvColumn::Months:
        return csvNumber(record.AgeMonths);
    case TCsvColumn::Sex:
        return record.Sex == TSex::Male ? "男" : record.Sex == TSex::Female ? "女" : "";
    case TCsvColumn::Waist:
        return csvTenths(record.WaistTenths);
    }
    return {};
}

} // namespace

String CsvQuoted(const String &field)
{
    if (field.find_first_of(",;\t\"\r\n") == String::npos)
        return field;
    String quoted = "\"";
    for (const char c : field) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

String CsvText(const String &text)
{
    return csvText(text);
}

String RecordsCsv(const String &name, const std::vector<TRecord> &records, const std::vector<TJudgedWords> &words)
{
    Verify(records.size() == words.size(), "RecordsCsv: pass the words of each result's judging");
    // The byte-order mark tells spreadsheets in Taiwan that the file is
    // UTF-8 rather than Big5.
    String csv = "\xEF\xBB\xBF";
    for (const TCsvColumnNames &column : kCsvColumns)
        csv += (column.Column == kCsvColumns[0].Column ? "" : ",") + String(column.Exported);
    csv += "\r\n";
    for (std::size_t i = 0; i < records.size(); ++i) {
        for (const TCsvColumnNames &column : kCsvColumns)
            csv += (column.Column == kCsvColumns[0].Column ? "" : ",") +
                   csvField(column.Column, name, records[i], words[i]);
        csv += "\r\n";
    }
    return csv;
}

void ExportCsv(const String &path, const String &name, const std::vector<TRecord> &records,
               const std::vector<TJudgedWords> &words)
{
    // The layer saves the chosen file whole or not at all, readable by the
    // user alone, and says why it could not in the user's words, as for
    // every file the user saves.
    try {
        SaveFileWhole(path, RecordsCsv(name, records, words));
    } catch (const EFileError &e) {
        throw ERecordError("無法匯出到「" + path + "」：" + SaveFailureReason(e, path));
    }
}
