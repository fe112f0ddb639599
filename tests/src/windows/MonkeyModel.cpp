/*
 * Works out from the entries what the window ought to show, so that the two can be compared.
 * Predict converts height and weight and, when both are positive, hands them to ResultPanel, which
 * reads the optional entries, picks a standard by age and sex and builds the texts. Indexes are
 * whole hundredths and healthy weights whole tenths of a kilogram, so comparisons with a band's
 * edges involve no floating point. The children's rows are the one piece of shared state built at
 * run time, read from a file at first use.
 */
#include "MonkeyModel.h"

#include "SysUtils.h"
#include "BMI.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace MonkeyModel {

// Taiwan's adult bands, from "too light" to "severely obese".
const Standard kAdults{{1850, 2400, 2700, 3000, 3500},
                       {"體重過輕", "正常範圍", "過重", "輕度肥胖", "中度肥胖", "重度肥胖"}};

namespace {

// The remainder is padded to two digits, so 2205 becomes "BMI 22.05" and not "BMI 22.5".
QString FigureCaption(long long hundredths)
{
    return QString::asprintf("BMI %lld.%02lld", hundredths / 100, hundredths % 100);
}

// A value of the children's table, written with one decimal, in hundredths.
long long TableHundredths(const std::string &text)
{
    const std::size_t point = text.find('.');
    // The point must be the last character but one, so "14.8" gives 1480, while "14" and "14.80"
    // throw instead of being misread.
    if (point == std::string::npos || point + 2 != text.size())
        throw std::runtime_error("not a value with one decimal: " + text);
    return std::stoll(text.substr(0, point)) * 100 + (text[point + 1] - '0') * 10;
}

// An edge belongs to the band above it: for adults 2399 is category 1 and 2400 is category 2. At
// or above the last edge the result equals the number of edges, so a standard needs one name more
// than it has edges.
int CategoryOf(const Standard &standard, long long hundredths)
{
    int category = 0;
    while (category < int(standard.edges.size()) && hundredths >= standard.edges[category])
        ++category;
    return category;
}

// A cut-off as the ranges write it: one decimal, none for a whole number.
QString CutOffText(long long hundredths)
{
    if (hundredths % 100 == 0)
        return QString::number(hundredths / 100);
    // The second decimal is dropped, which loses nothing for edges with one decimal: 1850 gives
    // "18.5".
    return QString("%1.%2").arg(hundredths / 100).arg(hundredths % 100 / 10);
}

// The first and last bands are open on one side and have a single cut-off. The others take the
// edge below and the edge above, so adult category 1 reads "18.5 ≦ BMI < 24".
QString RangeText(const Standard &standard, int category)
{
    const int last = int(standard.edges.size());
    if (category == 0)
        return "BMI < " + CutOffText(standard.edges[0]);
    if (category == last)
        return "BMI ≧ " + CutOffText(standard.edges[last - 1]);
    return CutOffText(standard.edges[category - 1]) + " ≦ BMI < " + CutOffText(standard.edges[category]);
}

// Adults have been recorded with indexes from about 7 to about 200.
bool OnRecord(long long hundredths)
{
    return hundredths >= 700 && hundredths <= 20500;
}

bool Plausible(int heightCm, int weightKg)
{
    // Each measure can be in range while the pair is not: 50 cm and 650 kg both pass alone, but
    // give an index of 2600, so the index is tested as well.
    return heightCm >= 50 && heightCm <= 272 && weightKg >= 2 && weightKg <= 650
           && OnRecord(Hundredths(heightCm, weightKg));
}

const QString kImplausible = "數值超出常見範圍，請確認身高（公分）與體重（公斤）";
const QString kRefusal = "身高與體重須為正整數（公分、公斤）";
const QString kEnterValues = "請輸入數值";
const QString kBadYears = "年齡須為 0～130 的整數（歲），或留空";
const QString kBadMonths = "月數須為 0～11 的整數，或留空";
const QString kMonthsWithoutYears = "填了月數也請填年齡（歲），未滿 1 歲填 0";
const QString kBadWaist = "腰圍須為 30～250 的整數（公分），或留空";
const QString kUnderTwo = "未滿 2 歲不以 BMI 判斷，請用兒童生長曲線評估";
const QString kChildWithoutSex = "2 到 18 歲請選擇性別，以兒童及青少年標準判斷";
const QString kAskForAge = "未滿 18 歲請填年齡與性別";
const QString kChildWaist = "兒童及青少年的腰圍在此沒有判斷標準";
const QString kWaistWithoutSex = "腰圍須選擇性別才能判斷";

// The text as typed is set apart as a bidirectional isolate, so that a
// right-to-left mark typed into it cannot turn the report's own words around.
QString ConversionReport(const QString &text)
{
    return "'" + QString(QChar(0x2068)) + text + QChar(0x2069) + "' is not a valid integer value.";
}

QString Description(const Standard &standard, int heightCm, int weightKg)
{
    const int category = CategoryOf(standard, Hundredths(heightCm, weightKg));
    // The range is in tenths of a kilogram, hence the weight times ten below. At 170 cm adults get
    // 535 and 693, so 72 kg is 720 - 693 = 27 tenths, written as 2.7 over.
    const auto [lightest, heaviest] = HealthyRange(standard, heightCm);
    // Tenths are written with their tenth, and whole ones without a point.
    const auto tenths = [](int value) { return QString::number(value / 10.0, 'f', value % 10 ? 1 : 0); };
    const int weight = weightKg * 10;
    const QString distance = weight > heaviest  ? QString("超出 %1 公斤").arg(tenths(weight - heaviest))
                             : weight < lightest ? QString("不足 %1 公斤").arg(tenths(lightest - weight))
                                                 : QString("在範圍內");
    const QString healthy = lightest == heaviest ? tenths(lightest)
                                                  : QString("%1～%2").arg(tenths(lightest), tenths(heaviest));
    return QString("%1 (%2)，健康體重 %3 公斤，%4")
        .arg(standard.names[category], RangeText(standard, category), healthy, distance);
}

// The panel for positive height and weight. The first unreadable optional
// entry takes the result line, with no verdict and no notes; the figure
// shows whatever the optional entries say.
Panel ResultPanel(int height, int weight, const Entries &entries, Judged &judged)
{
    Panel panel;
    const long long hundredths = Hundredths(height, weight);
    // This depends on the index alone, not on Plausible: 300 cm and 200 kg give 22.22, so the
    // figure shows although the text calls the values implausible.
    panel.figureShown = OnRecord(hundredths);
    panel.figure = FigureCaption(hundredths);

    const Optional years = ReadOptional(entries.years, 0, 130);
    const Optional months = ReadOptional(entries.months, 0, 11);
    const Optional waist = ReadOptional(entries.waist, 30, 250);
    const auto unreadable = [](const Optional &entry, const char *field, const QString &rule) {
        return entry.tab ? QString("%1欄裡有看不見的控制字元（U+0009），請刪除它").arg(field) : rule;
    };
    // The order of these tests decides which message wins when several entries are wrong: years,
    // then months, then months without years, then waist.
    const QString problem = !years.readable               ? unreadable(years, "年齡", kBadYears)
                            : !months.readable             ? unreadable(months, "月數", kBadMonths)
                            : months.value && !years.value ? kMonthsWithoutYears
                            : !waist.readable              ? unreadable(waist, "腰圍", kBadWaist)
                                                           : QString();
    // Set before the early return, so that the caller's value is also right when an entry is
    // unreadable.
    judged = Judged::Problem;
    if (!problem.isEmpty()) {
        panel.text = problem;
        return panel;
    }

    const std::optional<int> halfYears = HalfYears(years, months);
    // 36 half years are 18 years. An unknown age is not a minor, which matches StandardFor giving
    // it the adult bands.
    const bool minor = halfYears && *halfYears < 36;
    const std::optional<Standard> standard = StandardFor(halfYears, entries.sex);
    judged = Judged::NoStandard;
    // Under two years has to be tested before the missing standard, as StandardFor returns nothing
    // for that age too. What reaches the test of the standard without one is then a child whose
    // sex is not chosen.
    if (halfYears && *halfYears < 4) {
        panel.text = kUnderTwo;
    } else if (!Plausible(height, weight)) {
        panel.text = kImplausible;
    } else if (!standard) {
        panel.text = kChildWithoutSex;
    } else {
        panel.text = Description(*standard, height, weight);
        panel.pictureShown = true;
        judged = minor ? Judged::Child : Judged::Adult;
    }

    QStringList notes;
    if (panel.pictureShown && !halfYears)
        notes << kAskForAge;
    // The waist is judged even when the index got no verdict, for instance when height and weight
    // are implausible.
    if (waist.value) {
        if (minor) {
            notes << kChildWaist;
        } else if (entries.sex == Sex::None) {
            notes << kWaistWithoutSex;
        } else {
            const bool male = entries.sex == Sex::Male;
            const int limit = male ? 90 : 80;
            const QString whose = male ? "男性" : "女性";
            // The limit itself counts as obese: for a woman 80 is at the limit and 79 is within
            // the standard.
            notes << (*waist.value >= limit
                          ? QString("腰圍 %1 公分：腹部肥胖（%2腰圍 ≧ %3 公分）").arg(*waist.value).arg(whose).arg(limit)
                          : QString("腰圍 %1 公分：在標準內（%2腰圍 < %3 公分）").arg(*waist.value).arg(whose).arg(limit));
        }
    }
    panel.notesShown = !notes.isEmpty();
    panel.notes = notes.join('\n');
    return panel;
}

} // namespace

long long Hundredths(long long heightCm, long long weightKg)
{
    // Kilograms over square metres, times 100, is 1000000 * kg / cm². The division truncates: 65
    // kg at 170 cm is 2249.13, kept as 2249, so an index just under an edge is never rounded up
    // into the next band. The height must not be zero.
    return 1000000 * weightKg / (heightCm * heightCm);
}

const std::map<std::pair<Sex, int>, std::vector<long long>> &ChildRows()
{
    // The file is read once, on the first call. If it can't be opened the map stays empty, and the
    // lookup in StandardFor then throws.
    static const auto rows = [] {
        std::map<std::pair<Sex, int>, std::vector<long long>> read;
        std::ifstream file(BMI_CHILD_TABLE);
        std::string line;
        while (std::getline(file, line)) {
            if (line.empty() || line[0] == '#' || line.rfind("sex,", 0) == 0)
                continue;
            std::istringstream fields(line);
            std::string sex, age, under, overweight, obese;
            std::getline(fields, sex, ',');
            std::getline(fields, age, ',');
            std::getline(fields, under, ',');
            std::getline(fields, overweight, ',');
            std::getline(fields, obese, ',');
            // Ages are keyed in half years: "2.5" is 250 hundredths, and 250 / 50 gives 5.
            const long long halfYears = TableHundredths(age) / 50;
            read[{sex == "M" ? Sex::Male : Sex::Female, int(halfYears)}] = {
                TableHundredths(under), TableHundredths(overweight), TableHundredths(obese)};
        }
        return read;
    }();
    return rows;
}

std::optional<Standard> StandardFor(std::optional<int> halfYears, Sex sex)
{
    if (!halfYears || *halfYears >= 36)
        return kAdults;
    if (*halfYears < 4 || sex == Sex::None)
        return std::nullopt;
    // at() throws when the table has no row for this sex and half year, so a gap in the table
    // can't pass for a verdict.
    return Standard{ChildRows().at({sex, *halfYears}), {"體重過輕", "正常範圍", "過重", "肥胖"}};
}

int LightestReaching(int heightCm, long long edge)
{
    // Adding 999999 before dividing rounds up to a whole kilogram: edge 1850 at 170 cm needs
    // 53.465 kg, so 54. The edge is a long long and comes first, which keeps the product out of
    // int.
    return int((edge * heightCm * heightCm + 999999) / 1000000);
}

// The lightest weight in tenths whose figure reaches an edge at this height.
int LightestTenthsReaching(int heightCm, long long edge)
{
    return int((edge * heightCm * heightCm + 99999) / 100000);
}

std::pair<int, int> HealthyRange(const Standard &standard, int heightCm)
{
    // The heaviest healthy weight is one tenth below the lightest that reaches the next band: at
    // 170 cm, 694 - 1 = 693.
    return {LightestTenthsReaching(heightCm, standard.edges[kNormalBand - 1]),
            LightestTenthsReaching(heightCm, standard.edges[kNormalBand]) - 1};
}

bool ShowsMessage(const QString &shown, const QString &message)
{
    if (shown == message)
        return true;
    const qsizetype cut = shown.indexOf(QChar(0x2026));
    // Only a message of more than 1000 characters may appear shortened, and then with exactly one
    // ellipsis.
    if (message.size() <= 1000 || cut < 0 || shown.indexOf(QChar(0x2026), cut + 1) >= 0)
        return false;
    const QString head = shown.left(cut);
    const QString tail = shown.mid(cut + 1);
    // The report's own words show in full on both sides of the cut.
    static const QString words = QString(QChar(0x2069)) + "' is not a valid integer value.";
    // The head must hold at least the opening quote and the isolate mark. Head and tail together
    // must be shorter than the message, so that something was really left out and the two don't
    // overlap.
    return head.size() >= 2 && tail.size() >= words.size() && head.size() + tail.size() < message.size()
           && message.startsWith(head) && message.endsWith(tail);
}

Optional ReadOptional(const QString &text, int lowest, int highest)
{
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && blank(text[begin]))
        ++begin;
    while (end > begin && blank(text[end - 1]))
        --end;
    if (begin == end)
        return {};
    // Tabs at either end were trimmed above. One between other characters is flagged separately,
    // as ResultPanel has its own message for it.
    if (text.mid(begin, end - begin).contains(u'\t'))
        return {false, {}, true};
    // Nine digits at most keep the value below within an int. Leading zeros count towards the
    // nine.
    if (end - begin > 9)
        return {false, {}};
    int value = 0;
    for (qsizetype i = begin; i < end; ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            return {false, {}};
        value = value * 10 + (text[i].unicode() - u'0');
    }
    if (value < lowest || value > highest)
        return {false, {}};
    return {true, value};
}

std::optional<int> HalfYears(const Optional &years, const Optional &months)
{
    if (!years.value)
        return std::nullopt;
    // Months count only as a completed half year: 9 years 5 months is 18, 9 years 6 months is 19.
    // Blank months count as 0.
    return *years.value * 2 + (months.value.value_or(0) >= 6 ? 1 : 0);
}

std::ostream &operator<<(std::ostream &out, const Panel &panel)
{
    // A hidden figure prints as hidden even though the panel still holds its caption.
    out << "{figure " << (panel.figureShown ? '"' + panel.figure.toStdString() + '"' : std::string("hidden"))
        << ", picture " << (panel.pictureShown ? "shown" : "hidden") << ", box \"" << panel.text.toStdString()
        << "\", notes "
        << (panel.notesShown ? '"' + QString(panel.notes).replace('\n', " / ").toStdString() + '"'
                             : std::string("hidden"))
        << "}";
    return out;
}

Outcome Predict(const Entries &entries)
{
    // Which texts are integers is the conversion's own business, with tests
    // of its own; what the window makes of the numbers is the model's.
    Outcome outcome;
    int height = 0;
    int weight = 0;
    // Height is converted first, so when neither text is an integer the report quotes the height.
    for (const auto &[text, value] :
         {std::pair{&entries.height, &height}, std::pair{&entries.weight, &weight}}) {
        try {
            *value = StrToInt(text->toStdString());
        } catch (const EConvertError &) {
            outcome.kind = Outcome::ConversionFailed;
            outcome.message = ConversionReport(*text);
            outcome.critical = true;
            return outcome;
        }
    }
    // Zero is tested before the sign, so 0 with a negative number asks for values and is not
    // refused.
    if (height == 0 || weight == 0) {
        outcome.kind = Outcome::EnterValues;
        outcome.message = kEnterValues;
    } else if (height > 0 && weight > 0) {
        // The optional entries never stop the index being kept.
        outcome.kind = Outcome::Result;
        outcome.panel = ResultPanel(height, weight, entries, outcome.judged);
        outcome.index = BodyMassIndex(height, weight);
    } else {
        outcome.kind = Outcome::Refusal;
        outcome.panel.text = kRefusal;
    }
    return outcome;
}

} // namespace MonkeyModel
