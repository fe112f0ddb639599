#include "Assessment.h"

#include "SysUtils.h"

#include <cstdio>

namespace {

using TWide = __int128;

// The widest span of indexes that adults have been recorded with, in
// hundredths, with a little room on both sides: case reports of starvation
// and anorexia nervosa go down to an index of about 7, and the heaviest
// person ever weighed, 635 kg at 185 cm, came to about 186. Swapped entries
// (65 cm and 170 kg give 402) and grams for kilograms fall outside it;
// metres for centimetres are caught by the height's own range.
constexpr long long kLowestOnRecord = 700;
constexpr long long kHighestOnRecord = 20500;

// From 18 years on, in completed half-years, the adult standard applies,
// and below 2 years the index is not used at all.
constexpr int kAdultHalfYears = 36;
constexpr int kChildHalfYears = 4;

// A child's row is the half-years the child has completed.
std::optional<int> completedHalfYears(std::optional<int> years, int months)
{
    return years ? std::optional(*years * 2 + (months >= 6)) : std::nullopt;
}

// The smallest whole weight whose figure reaches a cut-off in hundredths:
// 1,000,000 w / h^2 >= cut  <=>  1,000,000 w >= cut h^2, as both sides are whole.
int lightestReaching(TWide heightSquared, long long cutOff)
{
    return static_cast<int>((TWide(cutOff) * heightSquared + 999999) / 1000000);
}

// The name of a character that takes no room on screen, so that a person
// told only the rule would look at the entry and see nothing wrong in it;
// empty for any other character.
String invisibleName(char32_t c)
{
    if (c == '\n' || c == '\r' || c == 0x2028 || c == 0x2029)
        return "換行字元";
    if (c == 0x200B)
        return "零寬空格";
    if (c == 0xFEFF)
        return "零寬不換行空格";
    if (c == 0x200C || c == 0x200D || c == 0x2060)
        return "零寬連接字元";
    if (c == 0x00AD)
        return "軟連字號";
    if (c == 0x200E || c == 0x200F || c == 0x061C || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069))
        return "文字方向控制字元";
    if ((c < 0x20 && c != '\t') || (c >= 0x7F && c <= 0x9F))
        return "控制字元";
    return {};
}

// The first invisible character in text, as "零寬空格（U+200B）", or empty.
// Text that is not UTF-8 is left to the rule, which it breaks anyway.
String firstInvisible(const String &text)
{
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        char32_t c = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        if (String name = invisibleName(c); !name.empty()) {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
            return name + "（" + code + "）";
        }
        i += length;
    }
    return {};
}

} // namespace

TNumberEntry ReadNumberEntry(const String &text, TRange range)
{
    if (String invisible = firstInvisible(text); !invisible.empty())
        return {false, {}, invisible};
    const String digits = TrimBlanks(text);
    if (digits.empty())
        return {};
    // Nine digits cannot overflow an int; every range here is far shorter.
    if (digits.size() > 9 || digits.find_first_not_of("0123456789") != String::npos)
        return {false, {}, {}};
    const int value = std::stoi(digits);
    if (!range.Holds(value))
        return {false, {}, {}};
    return {true, value, {}};
}

String EntryProblem(const TNumberEntry &entry, const char *field, const char *rule)
{
    return entry.Invisible.empty() ? String(rule) : String(field) + "欄裡有看不見的" + entry.Invisible + "，請刪除它";
}

namespace {

String waistNote(int waistCm, TSex sex, const TStandard &adult)
{
    if (sex == TSex::None)
        return "腰圍須選擇性別才能判斷";
    const String who = sex == TSex::Male ? "男性" : "女性";
    const int limit = sex == TSex::Male ? adult.WaistMen : adult.WaistWomen;
    const String said = "腰圍 " + std::to_string(waistCm) + " 公分：";
    if (waistCm >= limit)
        return said + "腹部肥胖（" + who + "腰圍 ≧ " + std::to_string(limit) + " 公分）";
    return said + "在標準內（" + who + "腰圍 < " + std::to_string(limit) + " 公分）";
}

} // namespace

TPerson ReadPerson(const String &years, const String &months, TSex sex, const String &waistCm)
{
    TPerson person;
    person.Sex = sex;
    const TNumberEntry yearsRead = ReadNumberEntry(years, kAgeYears);
    const TNumberEntry monthsRead = ReadNumberEntry(months, kAgeMonths);
    const TNumberEntry waist = ReadNumberEntry(waistCm, kWaistCm);
    if (!yearsRead.Readable)
        person.Problem = EntryProblem(yearsRead, "年齡", "年齡須為 0～130 的整數（歲），或留空");
    else if (!monthsRead.Readable)
        person.Problem = EntryProblem(monthsRead, "月數", "月數須為 0～11 的整數，或留空");
    else if (monthsRead.Value && !yearsRead.Value)
        person.Problem = "填了月數也請填年齡（歲），未滿 1 歲填 0";
    else if (!waist.Readable)
        person.Problem = EntryProblem(waist, "腰圍", "腰圍須為 30～250 的整數（公分），或留空");
    person.Years = yearsRead.Value;
    person.Months = monthsRead.Value.value_or(0);
    person.MonthsGiven = monthsRead.Value.has_value();
    person.WaistCm = waist.Value;
    return person;
}

TAssessment Assess(int heightCm, int weightKg, const TPerson &person)
{
    Verify(heightCm > 0 && weightKg > 0, "Assess: pass a height and a weight greater than zero (refuse others first)");
    const TWide heightSquared = TWide(heightCm) * heightCm;

    TAssessment result;
    result.Hundredths = static_cast<long long>(TWide(1000000) * weightKg / heightSquared);
    result.OnRecord = result.Hundredths >= kLowestOnRecord && result.Hundredths <= kHighestOnRecord;
    result.Plausible = result.OnRecord && kPlausibleHeightCm.Holds(heightCm) && kPlausibleWeightKg.Holds(weightKg);
    if (!person.Problem.empty()) {
        result.Reason = person.Problem;
        return result;
    }

    const std::optional<int> halfYears = completedHalfYears(person.Years, person.Months);
    const bool child = halfYears && *halfYears < kAdultHalfYears;
    if (child && *halfYears < kChildHalfYears)
        result.Reason = "未滿 2 歲不以 BMI 判斷，請用兒童生長曲線評估";
    else if (!result.Plausible)
        result.Reason = "數值超出常見範圍，請確認身高（公分）與體重（公斤）";
    else if (child && person.Sex == TSex::None)
        result.Reason = "2 到 18 歲請選擇性別，以兒童及青少年標準判斷";
    else
        result.Standard = StandardForAge(person.Years, person.Months, person.Sex);

    if (const TStandard *standard = result.Standard) {
        result.Category = CategoryOf(*standard, result.Hundredths);
        const int healthy = standard->Healthy;
        result.HealthyMin = healthy == 0 ? 1 : lightestReaching(heightSquared, standard->CutOffs[healthy - 1]);
        result.HealthyMax = lightestReaching(heightSquared, standard->CutOffs[healthy]) - 1;
        if (weightKg > result.HealthyMax)
            result.Excess = weightKg - result.HealthyMax;
        else if (weightKg < result.HealthyMin)
            result.Excess = weightKg - result.HealthyMin;
        if (!person.Years)
            result.Notes.push_back("未滿 18 歲請填年齡與性別");
    }
    if (person.WaistCm)
        result.Notes.push_back(child ? "兒童及青少年的腰圍在此沒有判斷標準"
                                     : waistNote(*person.WaistCm, person.Sex, AdultStandard()));
    return result;
}

const TStandard *StandardForAge(std::optional<int> years, int months, TSex sex)
{
    const std::optional<int> halfYears = completedHalfYears(years, months);
    if (!halfYears || *halfYears >= kAdultHalfYears)
        return &AdultStandard();
    if (*halfYears < kChildHalfYears || sex == TSex::None)
        return nullptr;
    return &ChildStandard(sex, *halfYears);
}

String FigureText(long long hundredths)
{
    const long long fraction = hundredths % 100;
    return std::to_string(hundredths / 100) + (fraction < 10 ? ".0" : ".") + std::to_string(fraction);
}

String WeightRangeText(int lowest, int highest)
{
    // The full-width tilde is how Taiwanese text writes a range, and it is
    // as wide as the Chinese around it in every font of the panel.
    if (lowest == highest)
        return std::to_string(lowest) + " 公斤";
    return std::to_string(lowest) + "～" + std::to_string(highest) + " 公斤";
}

String DescribeAssessment(const TAssessment &assessment)
{
    if (!assessment.Standard)
        return assessment.Reason;
    const TStandard &standard = *assessment.Standard;
    String text = standard.Categories[assessment.Category].Name + " (" + CategoryRange(standard, assessment.Category)
                  + ")，健康體重 " + WeightRangeText(assessment.HealthyMin, assessment.HealthyMax) + "，";
    if (assessment.Excess > 0)
        text += "超出 " + std::to_string(assessment.Excess) + " 公斤";
    else if (assessment.Excess < 0)
        text += "不足 " + std::to_string(-assessment.Excess) + " 公斤";
    else
        text += "在範圍內";
    return text;
}
