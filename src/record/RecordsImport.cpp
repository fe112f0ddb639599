// Reading results back from a CSV file: which columns its header names,
// and whether each row holds a result the main window would take, every
// fault told with its line before anything is kept.
#include "RecordsImport.h"

#include "Assessment.h"
#include "RecordsColumns.h"
#include "RecordsImportCsv.h"
#include "Tenths.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <limits>

namespace {

// The columns that every file needs.
const TCsvColumn kNeeded[] = {TCsvColumn::Date, TCsvColumn::Height, TCsvColumn::Weight};

// The number columns: its unit, the range the main window takes it in,
// and whether it is read in tenths (13.5, its range in tenths too) or in
// whole numbers.
const struct TNumberColumn
{
    TCsvColumn Column;
    const char *Unit;
    TRange Range;
    bool Tenths;
} kNumberColumns[] = {
    {TCsvColumn::Height, "公分", kPlausibleHeightTenths, true},
    {TCsvColumn::Weight, "公斤", kPlausibleWeightTenths, true},
    {TCsvColumn::Waist, "公分", kWaistTenths, true},
    {TCsvColumn::Age, "歲", kAgeYears, false},
    {TCsvColumn::Months, "個月", kAgeMonths, false},
};

const char *const kNotUtf8 =
    "這個檔案不是 UTF-8 編碼的文字，無法匯入；請在試算表裡另存為「CSV UTF-8」後再匯入";
const char *const kEmpty = "檔案是空的，沒有可以匯入的紀錄";
const char *const kHeaderOnly = "檔案裡只有標題，沒有可以匯入的紀錄";

String lineOf(int line)
{
    return "第 " + std::to_string(line) + " 行：";
}

// The export's guard against formulas taken off, and the blanks around.
String fieldText(const String &field)
{
    if (field.size() >= 2 && field[0] == '\'' && String("=+-@\t\r").find(field[1]) != String::npos)
        return TrimBlanks(field.substr(1));
    return TrimBlanks(field);
}

// Half-width digits alone; nullopt otherwise. A number of more than nine
// digits, past any range here, is taken as the largest int.
std::optional<int> wholeNumber(const String &text)
{
    if (text.empty() || text.find_first_not_of("0123456789") != String::npos)
        return std::nullopt;
    const String digits = text.substr(std::min(text.find_first_not_of('0'), text.size() - 1));
    return digits.size() > 9 ? std::numeric_limits<int>::max() : std::stoi(digits);
}

// "HH:MM" or "HH:MM:SS" as "HH:MM:SS"; nullopt for any other text.
std::optional<String> timeOfDay(const String &text)
{
    if (text.size() != 5 && text.size() != 8)
        return std::nullopt;
    const String full = text.size() == 5 ? text + ":00" : text;
    const int limits[3] = {24, 60, 60};
    for (int i = 0; i < 3; ++i) {
        const std::optional<int> part = wholeNumber(full.substr(std::size_t(i) * 3, 2));
        if (!part || *part >= limits[i] || (i < 2 && full[std::size_t(i) * 3 + 2] != ':'))
            return std::nullopt;
    }
    return full;
}

// What ParseRecordsCsv checks one file against, and what it has found.
class TImport
{
public:
    TImport(const TDate &today, const String &now, const std::optional<TDate> &birth)
        : today_(today), now_(now), birth_(birth)
    {
    }

    // The columns of the header row, or a refusal of the whole file.
    bool ReadHeader(const TCsvRow &header)
    {
        for (std::size_t i = 0; i < header.Fields.size(); ++i) {
            const std::optional<TCsvColumn> column = CsvColumnNamed(header.Fields[i]);
            const String quoted = QuotedField(TrimBlanks(header.Fields[i]));
            if (!column) {
                if (!TrimBlanks(header.Fields[i]).empty())
                    Fail(header.Line, "不認得的欄位" + quoted + "（可以匯入的欄位：" + ImportedColumnNames() + "）");
            } else if (!CsvColumnNames(*column).Imported) {
                continue;
            } else if (index_[std::size_t(*column)]) {
                const String &first = header.Fields[*index_[std::size_t(*column)]];
                Fail(header.Line, "欄位" + quoted + "與前面的" + QuotedField(TrimBlanks(first)) + "重複");
            } else {
                index_[std::size_t(*column)] = i;
            }
        }
        columns_ = header.Fields.size();
        for (const TCsvColumn needed : kNeeded)
            if (!index_[std::size_t(needed)]) {
                Refuse(lineOf(header.Line) + "標題缺少「" + PlainColumnName(needed) + "」欄");
                return false;
            }
        return true;
    }

    void ReadRow(const TCsvRow &row)
    {
        if (!row.Fault.empty()) {
            Fail(row.Line, row.Fault);
            return;
        }
        line_ = row.Line;
        row_ = &row;
        // Empty fields after the last column, as a spreadsheet may leave, are no more columns.
        std::size_t last = row.Fields.size();
        while (last > 0 && TrimBlanks(row.Fields[last - 1]).empty())
            --last;
        if (last > columns_) {
            Fail(line_, "有 " + std::to_string(last) + " 欄，比標題的 " + std::to_string(columns_) + " 欄多");
            return;
        }
        const std::size_t before = errors_.size();
        TRecord record;
        record.TakenAt = TakenAt();
        record.HeightTenths = Number(TCsvColumn::Height, true).value_or(0);
        record.WeightTenths = Number(TCsvColumn::Weight, true).value_or(0);
        record.WaistTenths = Number(TCsvColumn::Waist, false);
        record.AgeYears = Number(TCsvColumn::Age, false);
        record.AgeMonths = Number(TCsvColumn::Months, false);
        if (record.AgeMonths && !record.AgeYears && Field(TCsvColumn::Age).empty())
            Fail(line_, "有月數" + QuotedField(Field(TCsvColumn::Months)) + "卻沒有年齡（未滿 1 歲填 0）");
        record.Sex = Sex();
        if (errors_.size() == before)
            records_.push_back(record);
    }

    TRecordsImport Result()
    {
        if (!refusal_.empty())
            return {{}, {refusal_}};
        if (errors_.empty() && records_.empty())
            return {{}, {kHeaderOnly}};
        if (!errors_.empty()) {
            if (errors_.size() > kMostImportErrors) {
                const std::size_t more = errors_.size() - kMostImportErrors;
                errors_.resize(kMostImportErrors);
                errors_.push_back("另有 " + std::to_string(more) + " 個錯誤沒有列出");
            }
            return {{}, errors_};
        }
        return {records_, {}, rounded_};
    }

    void Refuse(const String &message) { refusal_ = message; }

private:
    void Fail(int line, const String &what) { errors_.push_back(lineOf(line) + what); }

    String Field(TCsvColumn column) const
    {
        const std::optional<std::size_t> index = index_[std::size_t(column)];
        return index && *index < row_->Fields.size() ? fieldText(row_->Fields[*index]) : String();
    }

    std::optional<int> Number(TCsvColumn column, bool needed)
    {
        const TNumberColumn &kind =
            *std::find_if(std::begin(kNumberColumns), std::end(kNumberColumns),
                          [column](const TNumberColumn &c) { return c.Column == column; });
        const String name = PlainColumnName(column);
        const String text = Field(column);
        if (text.empty()) {
            if (needed)
                Fail(line_, "沒有填" + name);
            return std::nullopt;
        }
        // Tenths are the logic's reading, as every entry of them is read;
        // a number too large for tenths is past the range.
        const TTenthsEntry tenths = kind.Tenths ? ReadTenths(text) : TTenthsEntry{};
        const std::optional<int> value =
            !kind.Tenths ? wholeNumber(text)
            : tenths.Problem == TTenthsProblem::TooLarge ? std::optional<int>(std::numeric_limits<int>::max())
                                                         : tenths.Tenths;
        const bool inRange = value && kind.Range.Holds(*value);
        const TRange shown = kind.Tenths ? WholeOf(kind.Range) : kind.Range;
        if (!value)
            Fail(line_, name + QuotedField(text) + (kind.Tenths ? "不是數字（" : "不是整數（") + kind.Unit +
                            (kind.Tenths ? "，用半形數字，可有一位小數）" : "，用半形數字）"));
        else if (!inRange)
            Fail(line_, name + QuotedField(text) + "不在 " + std::to_string(shown.Lowest) + "～" +
                            std::to_string(shown.Highest) + " " + kind.Unit + "之間");
        else if (tenths.Rounded)
            ++rounded_;
        return inRange ? value : std::nullopt;
    }

    // "YYYY-MM-DD HH:MM:SS", or empty after a fault.
    String TakenAt()
    {
        const String text = Field(TCsvColumn::Date);
        if (text.empty()) {
            Fail(line_, "沒有填日期");
            return {};
        }
        const std::optional<TDate> date = ParseDate(text.substr(0, 10));
        const bool timed = text.size() > 10 && text[10] == ' ';
        const std::optional<String> time = timed ? timeOfDay(TrimBlanks(text.substr(11))) : String("00:00:00");
        if (!date || (text.size() > 10 && !timed)) {
            Fail(line_, "日期" + QuotedField(text) + "不是有效的日期（YYYY-MM-DD，可加上時間 HH:MM 或 HH:MM:SS）");
            return {};
        }
        if (!time) {
            Fail(line_, "日期" + QuotedField(text) + "的時間不是有效的時間（HH:MM 或 HH:MM:SS）");
            return {};
        }
        if (today_ < *date || (*date == today_ && *time > now_)) {
            const bool laterToday = *date == today_;
            Fail(line_, (laterToday ? "時間" : "日期") + QuotedField(text) + "在" +
                            (laterToday ? "現在（" + now_ : "今天（" + DateText(today_)) + "）之後");
            return {};
        }
        if (birth_ && *date < *birth_) {
            Fail(line_, "日期" + QuotedField(text) + "在出生日期（" + DateText(*birth_) + "）之前");
            return {};
        }
        return DateText(*date) + " " + *time;
    }

    TSex Sex()
    {
        const String text = Field(TCsvColumn::Sex);
        if (text.empty())
            return TSex::None;
        if (text == "男" || text == "女")
            return text == "男" ? TSex::Male : TSex::Female;
        Fail(line_, "性別" + QuotedField(text) + "不是「男」或「女」");
        return TSex::None;
    }

    const TDate today_;
    const String now_;
    const std::optional<TDate> birth_;
    std::array<std::optional<std::size_t>, kCsvColumnCount> index_{};
    int rounded_ = 0;
    std::size_t columns_ = 0;
    int line_ = 0;
    const TCsvRow *row_ = nullptr;
    std::vector<TRecord> records_;
    std::vector<String> errors_;
    String refusal_;
};

// How many of a row's fields name a known column.
std::size_t knownColumns(const TCsvRow &row)
{
    return std::count_if(row.Fields.begin(), row.Fields.end(),
                         [](const String &field) { return CsvColumnNamed(field).has_value(); });
}

} // namespace

TRecordsImport ParseRecordsCsv(const String &bytes, const TDate &today, const String &now,
                               const std::optional<TDate> &birth)
{
    Verify(now.size() == 8 && timeOfDay(now) == now, "ParseRecordsCsv: pass now as the time of day, \"HH:MM:SS\"");
    const String bom = "\xEF\xBB\xBF";
    const String text = bytes.compare(0, bom.size(), bom) == 0 ? bytes.substr(bom.size()) : bytes;
    if (!IsUtf8(text))
        return {{}, {kNotUtf8}};

    // The separator is the one that makes the first line a header: of
    // those that find as many known columns, the comma, then the semicolon.
    char separator = ',';
    std::size_t mostKnown = 0;
    TCsvRow header;
    for (const char candidate : {',', ';', '\t'}) {
        TCsvReader reader(text, candidate);
        TCsvRow first;
        if (!reader.Next(first))
            return {{}, {kEmpty}};
        header.Line = first.Line;
        if (first.Fault.empty() && knownColumns(first) > mostKnown) {
            separator = candidate;
            mostKnown = knownColumns(first);
            header = first;
        }
    }
    TImport import(today, now, birth);
    if (mostKnown == 0)
        import.Refuse("第 " + std::to_string(header.Line) + " 行不是可以匯入的標題：須有「日期」、「身高」、「體重」三欄（可再加「腰圍」），"
                                  "以逗號、分號或 Tab 分隔；或是本程式匯出的 CSV 檔");
    else if (import.ReadHeader(header)) {
        TCsvReader reader(text, separator);
        TCsvRow row;
        reader.Next(row);
        while (reader.Next(row))
            import.ReadRow(row);
    }
    return import.Result();
}
