// Reading results back from a CSV file: each row by the roles of its
// columns, and whether it holds a result the main window would take,
// every fault told with its line before anything is kept. Opening the
// file, its encoding and its header, is RecordsImportTable.cpp.
#include "RecordsImport.h"

#include "Assessment.h"
#include "RecordsColumns.h"
#include "RecordsImportCsv.h"
#include "RecordsImportDates.h"
#include "Tenths.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <limits>
#include <set>

static_assert(kMostImportColumns == kMostCsvFields, "the import's limit of columns is the reader's");

namespace {

// The number roles: its unit, the range the main window takes it in,
// and whether it is read in tenths (13.5, its range in tenths too) or in
// whole numbers.
const struct TNumberRole
{
    TImportRole Role;
    const char *Unit;
    TRange Range;
    bool Tenths;
} kNumberRoles[] = {
    {TImportRole::Height, "公分", kPlausibleHeightTenths, true},
    {TImportRole::Weight, "公斤", kPlausibleWeightTenths, true},
    {TImportRole::Waist, "公分", kWaistTenths, true},
    {TImportRole::Age, "歲", kAgeYears, false},
    {TImportRole::Months, "個月", kAgeMonths, false},
};

const char *const kHeaderOnly = "檔案裡只有標題，沒有可以匯入的紀錄";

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

// The latest of heights (sorted by day) on or before day.
std::optional<int> heightOn(const std::vector<std::pair<TDate, int>> &heights, const TDate &day)
{
    const auto after = std::upper_bound(heights.begin(), heights.end(), day,
                                        [](const TDate &d, const std::pair<TDate, int> &h) { return d < h.first; });
    return after == heights.begin() ? std::nullopt : std::optional<int>(std::prev(after)->second);
}

} // namespace

// What ReadImportTable checks one file against, and what it has found.
class TImport
{
public:
    TImport(const TImportChoice &choice, const TDate &today, const String &now, const std::optional<TDate> &birth)
        : choice_(choice), today_(today), now_(now), birth_(birth), heights_(choice.KeptHeights)
    {
        std::sort(heights_.begin(), heights_.end(),
                  [](const std::pair<TDate, int> &a, const std::pair<TDate, int> &b) { return a.first < b.first; });
        for (std::size_t i = 0; i < choice.Roles.size(); ++i)
            if (choice.Roles[i] != TImportRole::Skip)
                index_[std::size_t(choice.Roles[i])] = i;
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
        const std::size_t columns = choice_.Roles.size();
        if (last > columns) {
            Fail(line_, "有 " + std::to_string(last) + " 欄，比標題的 " + std::to_string(columns) + " 欄多");
            return;
        }
        const std::size_t before = faults_;
        for (std::size_t i = 0; i < last; ++i)
            if (unnamed_.count(i) && !fieldText(row.Fields[i]).empty()) {
                Fail(line_, "第 " + std::to_string(i + 1) + " 欄沒有標題，卻有值" + QuotedField(fieldText(row.Fields[i])) +
                                "；請為這一欄加上標題，或刪去這一欄");
                unnamed_.erase(i);
            }
        TRecord record;
        const std::optional<TDate> day = TakenAt(record.TakenAt);
        record.HeightTenths = Height(day).value_or(0);
        record.WeightTenths = Number(TImportRole::Weight, true).value_or(0);
        record.WaistTenths = Number(TImportRole::Waist, false);
        if (record.WaistTenths == 0)
            record.WaistTenths.reset();
        record.AgeYears = Number(TImportRole::Age, false);
        record.AgeMonths = Number(TImportRole::Months, false);
        if (record.AgeMonths && !record.AgeYears && Field(TImportRole::Age).empty())
            Fail(line_, "有月數" + QuotedField(Field(TImportRole::Months)) + "卻沒有年齡（未滿 1 歲填 0）");
        record.Sex = Sex();
        if (faults_ == before && records_.size() < kMostImportResults)
            records_.push_back(record);
        else if (faults_ == before)
            tooMany_ = true;
    }

    // Columns without a name, which must hold no values.
    void Unnamed(std::size_t column) { unnamed_.insert(column); }

    TRecordsImport Result()
    {
        if (tooMany_)
            return TRecordsImport::Refused({"檔案有超過 " + std::to_string(kMostImportResults) + " 筆紀錄，不像是一個人的紀錄表"});
        if (faults_ == 0 && records_.empty())
            return TRecordsImport::Refused({kHeaderOnly});
        if (faults_ > 0) {
            std::vector<String> errors = errors_;
            if (faults_ > kMostImportErrors)
                errors.push_back("另有 " + std::to_string(faults_ - kMostImportErrors) + " 個錯誤沒有列出");
            return TRecordsImport::Refused(errors);
        }
        TRecordsImport read;
        read.Records = std::move(records_);
        read.Rounded = rounded_;
        read.HeightsFromRecord = fromRecord_;
        read.HeightsGiven = given_;
        return read;
    }

private:
    // Only the first faults are kept, so that a file wrong throughout
    // costs no more memory than one right throughout.
    void Fail(int line, const String &what)
    {
        if (++faults_ <= kMostImportErrors)
            errors_.push_back(ImportLineOf(line) + what);
    }

    String Field(TImportRole role) const
    {
        const std::optional<std::size_t> index = index_[std::size_t(role)];
        return index && *index < row_->Fields.size() ? fieldText(row_->Fields[*index]) : String();
    }

    // A file without heights takes the person's latest kept height on or
    // before the day, else the one given in the mapping step.
    std::optional<int> Height(const std::optional<TDate> &day)
    {
        if (index_[std::size_t(TImportRole::Height)])
            return Number(TImportRole::Height, true);
        const std::optional<int> kept = day ? heightOn(heights_, *day) : std::nullopt;
        if (kept)
            ++fromRecord_;
        else if (choice_.HeightTenths)
            ++given_;
        else if (day)
            Fail(line_, "沒有身高：檔案沒有身高欄，這天以前的紀錄裡也沒有身高（請在選擇欄位時填上身高）");
        return kept ? kept : choice_.HeightTenths;
    }

    std::optional<int> Number(TImportRole role, bool needed)
    {
        const TNumberRole &kind = *std::find_if(std::begin(kNumberRoles), std::end(kNumberRoles),
                                                [role](const TNumberRole &c) { return c.Role == role; });
        const String text = Field(role);
        if (text.empty()) {
            if (needed)
                Fail(line_, "沒有填" + ImportRoleName(role));
            return std::nullopt;
        }
        // Tenths are the logic's reading, as every entry of them is read;
        // a number too large for tenths is past the range.
        const TTenthsEntry tenths = kind.Tenths ? ReadTenths(text) : TTenthsEntry{};
        const std::optional<int> value =
            !kind.Tenths ? wholeNumber(text)
            : tenths.Problem == TTenthsProblem::TooLarge ? std::optional<int>(std::numeric_limits<int>::max())
                                                         : tenths.Tenths;
        // A scale app writes a waist it did not measure as 0.
        if (role == TImportRole::Waist && value == 0)
            return 0;
        const bool inRange = value && kind.Range.Holds(*value);
        const TRange shown = kind.Tenths ? WholeOf(kind.Range) : kind.Range;
        const auto name = [role] { return ImportRoleName(role); };
        if (!value)
            Fail(line_, name() + QuotedField(text) + (kind.Tenths ? "不是數字（" : "不是整數（") + kind.Unit +
                            (kind.Tenths ? "，用半形數字，可有一位小數）" : "，用半形數字）"));
        else if (!inRange)
            Fail(line_, name() + QuotedField(text) + "不在 " + std::to_string(shown.Lowest) + "～" +
                            std::to_string(shown.Highest) + " " + kind.Unit + "之間");
        else if (tenths.Rounded)
            ++rounded_;
        return inRange ? value : std::nullopt;
    }

    // The day, and takenAt as "YYYY-MM-DD HH:MM:SS"; nullopt after a fault.
    std::optional<TDate> TakenAt(String &takenAt)
    {
        const String text = Field(TImportRole::Date);
        if (text.empty()) {
            Fail(line_, "沒有填日期");
            return std::nullopt;
        }
        const TTakenAt read = ReadTakenAt(text);
        // Quoted only for a fault: most dates are right.
        const auto quoted = [&text] { return QuotedField(text); };
        switch (read.Fault) {
        case TTakenAtFault::None:
            break;
        case TTakenAtFault::NotADate:
            Fail(line_, "日期" + quoted() + "不是有效的日期（" + kTakenAtForms + "）");
            return std::nullopt;
        case TTakenAtFault::Ambiguous:
            Fail(line_, "日期" + quoted() + "分不出是日在前還是月在前，請把年寫在最前面（" + kTakenAtForms + "）");
            return std::nullopt;
        case TTakenAtFault::NotATime:
            Fail(line_, "日期" + quoted() + "的時間不是有效的時間（07:30、07:30:15 或「上午 7:30」）");
            return std::nullopt;
        }
        if (today_ < read.Day || (read.Day == today_ && read.Time > now_)) {
            const bool laterToday = read.Day == today_;
            Fail(line_, (laterToday ? "時間" : "日期") + quoted() + "在" +
                            (laterToday ? "現在（" + now_ : "今天（" + DateText(today_)) + "）之後");
            return std::nullopt;
        }
        if (birth_ && read.Day < *birth_) {
            Fail(line_, "日期" + quoted() + "在出生日期（" + DateText(*birth_) + "）之前");
            return std::nullopt;
        }
        takenAt = DateText(read.Day) + " " + read.Time;
        return read.Day;
    }

    TSex Sex()
    {
        const String text = Field(TImportRole::Sex);
        if (text.empty())
            return TSex::None;
        if (text == "男" || text == "女")
            return text == "男" ? TSex::Male : TSex::Female;
        Fail(line_, "性別" + QuotedField(text) + "不是「男」或「女」");
        return TSex::None;
    }

    const TImportChoice &choice_;
    const TDate today_;
    const String now_;
    const std::optional<TDate> birth_;
    std::vector<std::pair<TDate, int>> heights_;
    std::array<std::optional<std::size_t>, std::size_t(TImportRole::Sex) + 1> index_{};
    std::set<std::size_t> unnamed_;
    int rounded_ = 0;
    int fromRecord_ = 0;
    int given_ = 0;
    int line_ = 0;
    const TCsvRow *row_ = nullptr;
    std::vector<TRecord> records_;
    std::vector<String> errors_;
    std::size_t faults_ = 0;
    bool tooMany_ = false;
};

TRecordsImport ReadImportTable(const TImportTable &table, const TImportChoice &choice, const TDate &today,
                               const String &now, const std::optional<TDate> &birth)
{
    Verify(now.size() == 8 && ReadTimeOfDay(now) == now, "ReadImportTable: pass now as the time of day, \"HH:MM:SS\"");
    Verify(choice.Roles.size() == table.Header.size(), "ReadImportTable: give one role a column of the header");
    if (!table.Refusal.empty())
        return TRecordsImport::Refused({table.Refusal});
    std::vector<String> refusals;
    for (std::size_t i = 0; i < table.Header.size(); ++i)
        if (choice.Roles[i] != TImportRole::Skip && NamesImperialUnit(table.Header[i]))
            refusals.push_back(ImportLineOf(table.HeaderLine) + "欄位" + QuotedField(TrimBlanks(table.Header[i])) +
                               "的單位是磅、英吋或英尺；只能匯入公斤與公分");
    for (const TImportRole needed : {TImportRole::Date, TImportRole::Weight})
        if (std::find(choice.Roles.begin(), choice.Roles.end(), needed) == choice.Roles.end())
            refusals.push_back("沒有哪一欄是「" + ImportRoleName(needed) + "」，無法匯入");
    if (!refusals.empty())
        return TRecordsImport::Refused(refusals);
    TImport import(choice, today, now, birth);
    std::vector<String> passedOver;
    for (std::size_t i = 0; i < table.Header.size(); ++i) {
        const String name = TrimBlanks(table.Header[i]);
        if (choice.Roles[i] == TImportRole::Skip && name.empty())
            import.Unnamed(i);
        // The export's own name, BMI and category are passed over by
        // design, and not worth a word.
        else if (choice.Roles[i] == TImportRole::Skip && !CsvColumnNamed(name))
            passedOver.push_back(name);
    }
    TCsvReader reader(table.Text, table.Separator, kMostImportColumns);
    TCsvRow row;
    reader.Next(row);
    while (reader.Next(row))
        import.ReadRow(row);
    TRecordsImport read = import.Result();
    read.Encoding = table.Encoding;
    read.PassedOver = passedOver;
    return read;
}
