// The CSV export of a person's results: what spreadsheets in Taiwan open as
// UTF-8, with the user's text kept as data and never run as a formula, and
// a file replaced whole or not at all.
#include "RecordErrors.h"

#include "Assessment.h"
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

String csvNumber(const std::optional<int> &value)
{
    return value ? std::to_string(*value) : String();
}

} // namespace

String RecordsCsv(const String &name, const std::vector<TRecord> &records)
{
    // The byte-order mark tells spreadsheets in Taiwan that the file is
    // UTF-8 rather than Big5.
    String csv = "\xEF\xBB\xBF姓名,日期時間,身高(公分),體重(公斤),BMI,分類,標準,年齡(歲),月數,性別,腰圍(公分)\r\n";
    const String nameField = csvText(name);
    for (const TRecord &record : records) {
        const String sex = record.Sex == TSex::Male ? "男" : record.Sex == TSex::Female ? "女" : "";
        csv += nameField + ',' + csvText(record.TakenAt) + ',' + std::to_string(record.HeightCm) + ',' +
               std::to_string(record.WeightKg) + ',' + FigureText(record.Hundredths) + ',' +
               csvText(record.Category) + ',' + csvText(record.Standard) + ',' + csvNumber(record.AgeYears) + ',' +
               csvNumber(record.AgeMonths) + ',' + sex + ',' + csvNumber(record.WaistCm) + "\r\n";
    }
    return csv;
}

void ExportCsv(const String &path, const String &name, const std::vector<TRecord> &records)
{
    // The layer saves the chosen file whole or not at all, readable by the
    // user alone, and says why it could not in the user's words, as for
    // every file the user saves.
    try {
        SaveFileWhole(path, RecordsCsv(name, records));
    } catch (const EFileError &e) {
        throw ERecordError("無法匯出到「" + path + "」：" + SaveFailureReason(e, path));
    }
}
