// Reading results back from a CSV file: which columns its header names,
// and whether each row holds a result the main window would take, every
// fault told with its line before anything is kept.
#include "RecordsImport.h"

#include "Assessment.h"
#include "RecordsImportCsv.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <limits>

namespace {

enum class TColumn { Date, Height, Weight, Waist, Age, Months, Sex, PassedOver };

// The names a header may give each column: the plain ones a person types,
// and those of the program's own export.
const struct
{
    const char *Name;
    TColumn Column;
} kColumnNames[] = {
    {"日期", TColumn::Date},      {"日期時間", TColumn::Date},   {"身高", TColumn::Height},
    {"身高(公分)", TColumn::Height}, {"體重", TColumn::Weight}, {"體重(公斤)", TColumn::Weight},
    {"腰圍", TColumn::Waist},     {"腰圍(公分)", TColumn::Waist}, {"年齡", TColumn::Age},
    {"年齡(歲)", TColumn::Age},    {"月數", TColumn::Months},     {"性別", TColumn::Sex},
    // The export's own columns that importing passes over: the results go
    // to the person importing them, and their figure and category are
    // judged afresh.
    {"姓名", TColumn::PassedOver}, {"BMI", TColumn::PassedOver},   {"分類", TColumn::PassedOver},
    {"標準", TColumn::PassedOver},
};

// The columns that every file needs, by their plain names.
const std::pair<TColumn, const char *> kNeeded[] = {
    {TColumn::Date, "日期"}, {TColumn::Height, "身高"}, {TColumn::Weight, "體重"}};

// The whole-number columns: what each is called in a message, its unit and
// the range the main window takes it in.
const struct TNumberColumn
{
    TColumn Column;
    const char *Name;
    const char *Unit;
    TRange Range;
} kNumberColumns[] = {
    {TColumn::Height, "身高", "公分", WholeOf(kPlausibleHeightTenths)},
    {TColumn::Weight, "體重", "公斤", WholeOf(kPlausibleWeightTenths)},
    {TColumn::Waist, "腰圍", "公分", WholeOf(kWaistTenths)},
    {TColumn::Age, "年齡", "歲", kAgeYears},
    {TColumn::Months, "月數", "個月", kAgeMonths},
};

const char *const kNotUtf8 =
    "這個檔案不是 UTF-8 編碼的文字，無法匯入；請在試算表裡另存為「CSV UTF-8」後再匯入";
const char *const kEmpty = "檔案是空的，沒有可以匯入的紀錄";
const char *const kHeaderOnly = "檔案裡只有標題，沒有可以匯入的紀錄";
const char *const kKnownColumns = "日期、身高、體重、腰圍、年齡、月數、性別";

String lineOf(int line)
{
    return "第 " + std::to_string(line) + " 行：";
}

// A header's name as it is compared: blanks around it and full-width
// parentheses aside, Latin letters in capitals.
String headerKey(const String &name)
{
    String key = TrimBlanks(name);
    for (const auto &[wide, narrow] : {std::pair<const char *, char>{"（", '('}, {"）", ')'}})
        for (std::size_t at = key.find(wide); at != String::npos; at = key.find(wide, at + 1))
            key.replace(at, String(wide).size(), 1, narrow);
    std::transform(key.begin(), key.end(), key.begin(), [](char c) {
        return c >= 'a' && c <= 'z' ? char(std::toupper(static_cast<unsigned char>(c))) : c;
    });
    return key;
}

std::optional<TColumn> columnNamed(const String &name)
{
    const String key = headerKey(name);
    for (const auto &known : kColumnNames)
        if (key == known.Name)
            return known.Column;
    return std::nullopt;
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
            const std::optional<TColumn> column = columnNamed(header.Fields[i]);
            const String quoted = QuotedField(TrimBlanks(header.Fields[i]));
            if (!column) {
                if (!TrimBlanks(header.Fields[i]).empty())
                    Fail(header.Line, "不認得的欄位" + quoted + "（可以匯入的欄位：" + kKnownColumns + "）");
            } else if (*column != TColumn::PassedOver && index_[std::size_t(*column)]) {
                const String &first = header.Fields[*index_[std::size_t(*column)]];
                Fail(header.Line, "欄位" + quoted + "與前面的" + QuotedField(TrimBlanks(first)) + "重複");
            } else if (*column != TColumn::PassedOver) {
                index_[std::size_t(*column)] = i;
            }
        }
        columns_ = header.Fields.size();
        for (const auto &[needed, name] : kNeeded)
            if (!index_[std::size_t(needed)]) {
                Refuse(lineOf(header.Line) + "標題缺少「" + name + "」欄");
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
        record.HeightCm = Number(TColumn::Height, true).value_or(0);
        record.WeightKg = Number(TColumn::Weight, true).value_or(0);
        record.WaistCm = Number(TColumn::Waist, false);
        record.AgeYears = Number(TColumn::Age, false);
        record.AgeMonths = Number(TColumn::Months, false);
        if (record.AgeMonths && !record.AgeYears && Field(TColumn::Age).empty())
            Fail(line_, "有月數" + QuotedField(Field(TColumn::Months)) + "卻沒有年齡（未滿 1 歲填 0）");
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
        return {records_, {}};
    }

    void Refuse(const String &message) { refusal_ = message; }

private:
    void Fail(int line, const String &what) { errors_.push_back(lineOf(line) + what); }

    String Field(TColumn column) const
    {
        const std::optional<std::size_t> index = index_[std::size_t(column)];
        return index && *index < row_->Fields.size() ? fieldText(row_->Fields[*index]) : String();
    }

    std::optional<int> Number(TColumn column, bool needed)
    {
        const TNumberColumn &kind =
            *std::find_if(std::begin(kNumberColumns), std::end(kNumberColumns),
                          [column](const TNumberColumn &c) { return c.Column == column; });
        const String text = Field(column);
        if (text.empty()) {
            if (needed)
                Fail(line_, String("沒有填") + kind.Name);
            return std::nullopt;
        }
        const std::optional<int> value = wholeNumber(text);
        if (!value)
            Fail(line_, kind.Name + QuotedField(text) + "不是整數（" + kind.Unit + "，用半形數字）");
        else if (!kind.Range.Holds(*value))
            Fail(line_, kind.Name + QuotedField(text) + "不在 " + std::to_string(kind.Range.Lowest) + "～" +
                            std::to_string(kind.Range.Highest) + " " + kind.Unit + "之間");
        return value && kind.Range.Holds(*value) ? value : std::nullopt;
    }

    // "YYYY-MM-DD HH:MM:SS", or empty after a fault.
    String TakenAt()
    {
        const String text = Field(TColumn::Date);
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
        const String text = Field(TColumn::Sex);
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
    std::array<std::optional<std::size_t>, std::size_t(TColumn::PassedOver)> index_{};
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
                         [](const String &field) { return columnNamed(field).has_value(); });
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
