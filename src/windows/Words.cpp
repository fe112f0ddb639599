/*
 * Each function here takes a value the logic has already decided, picks its wording with a switch
 * or a test, and returns a new string; nothing is kept between calls, so their order does not
 * matter. The helpers in the unnamed namespace build the pieces that several sentences share, such
 * as a range, a child's row or a broken entry rule. The description of a result is put together
 * from the category's name, its range and the weight texts, and falls back on the reason where no
 * standard applies. An empty string means there is nothing to say.
 */
#include "Words.h"

#include "Characters.h"

#include <cstdio>

namespace {

String number(int value)
{
    return std::to_string(value);
}

// "0～130": a range as an entry's rule says it.
String rangeText(TRange range)
{
    return number(range.Lowest) + "～" + number(range.Highest);
}
// As rangeText, for limits held in tenths: 535 and 693 give "53.5～69.3".
String tenthsRangeText(TRange tenths)
{
    return TenthsText(tenths.Lowest) + "～" + TenthsText(tenths.Highest);
}

// "男生 7.5 歲": whose row of the children's table.
String childText(const TStandard &standard)
{
    // HalfYears counts in halves of a year: 15 gives 15 / 2 = 7 with one left over, so "7.5",
    // while 14 gives "7". Any sex but Male is worded as a girl.
    return String(standard.Sex == TSex::Male ? "男生 " : "女生 ") + number(standard.HalfYears / 2)
           + (standard.HalfYears % 2 ? ".5" : "") + " 歲";
}

// What is wrong with an entry: the hidden character in the field named,
// where there is one, as the entry looks right to the eye; else the rule
// it breaks.
String entryProblem(char32_t hidden, const char *field, const String &rule)
{
    // A hidden of 0 stands for no hidden character, and then the rule is the answer.
    return hidden ? String(field) + "欄裡有看不見的" + HiddenText(hidden) + "，請刪除它" : rule;
}

// The entry was judged before it came here: range, unit and optional only shape the sentence and
// check nothing.
String measureProblem(const TMeasureEntry &entry, const char *field, TRange range, const char *unit, bool optional)
{
    if (entry.Problem == TMeasureProblem::None)
        return {};
    const String rule = String(field) + "須為 " + tenthsRangeText(range) + " 的數值（" + unit + "），可有一位小數"
                        + (optional ? "，或留空" : "");
    // The hidden character is passed on only when it is the problem itself, so that an entry out
    // of range is told its rule.
    return entryProblem(entry.Problem == TMeasureProblem::Hidden ? entry.Hidden : 0, field, rule);
}

// Three kinds leave the switch early; only Within and Abdominal go on to the sentence that quotes
// the measurement, the limit and the sex it belongs to.
String waistNote(const TAssessment &assessment)
{
    switch (assessment.Waist) {
    case TWaistNote::None:
        return {};
    case TWaistNote::NeedsSex:
        return "腰圍須選擇性別才能判斷";
    case TWaistNote::Child:
        return "兒童及青少年的腰圍在此沒有判斷標準";
    case TWaistNote::Within:
    case TWaistNote::Abdominal:
        break;
    }
    const String who = assessment.WaistSex == TSex::Male ? "男性" : "女性";
    const String limit = TenthsText(assessment.WaistLimitTenths);
    const String said = "腰圍 " + CentimetresText(assessment.WaistTenths) + "：";
    // The limit itself counts as obese in these words: with a limit of 900 one sentence says "≧
    // 90" and the other "< 90", so the two leave no gap.
    if (assessment.Waist == TWaistNote::Abdominal)
        return said + "腹部肥胖（" + who + "腰圍 ≧ " + limit + " 公分）";
    return said + "在標準內（" + who + "腰圍 < " + limit + " 公分）";
}

} // namespace

String CategoryName(TCategory category)
{
    switch (category) {
    case TCategory::Underweight:
        return "體重過輕";
    case TCategory::Healthy:
        return "正常範圍";
    case TCategory::Overweight:
        return "過重";
    case TCategory::Obese:
        return "肥胖";
    case TCategory::MildlyObese:
        return "輕度肥胖";
    case TCategory::ModeratelyObese:
        return "中度肥胖";
    case TCategory::SeverelyObese:
        return "重度肥胖";
    }
    // Every category returns above, so only a value outside the enum gets here. Without a default
    // label a compiler can warn when a new category lacks its name.
    ProgrammingError("CategoryName: a category without a name");
}

String CategoryShortName(TCategory category)
{
    switch (category) {
    case TCategory::Underweight:
        return "過輕";
    case TCategory::Healthy:
        return "正常";
    case TCategory::MildlyObese:
        return "輕度";
    case TCategory::ModeratelyObese:
        return "中度";
    case TCategory::SeverelyObese:
        return "重度";
    // These two names are already short, so they are left to CategoryName.
    case TCategory::Overweight:
    case TCategory::Obese:
        break;
    }
    return CategoryName(category);
}

String StandardTitle(const TStandard &standard)
{
    return standard.ForAdults() ? "依成人標準" : "依兒童及青少年標準（" + childText(standard) + "）";
}

String StandardNote(const TStandard &standard)
{
    if (standard.ForAdults())
        return "分類依衛生福利部國民健康署成人標準，適用於 " + number(kAdultYears) + " 歲以上";
    return "分類依衛生福利部兒童及青少年標準（" + childText(standard) + "）";
}

// Category i lies between cut-off i - 1, which belongs to it, and cut-off i, which does not, so
// CutOffs must have one entry fewer than Categories. The index is not checked here and must be
// from 0 to the last category.
String CategoryRange(const TStandard &standard, int category)
{
    const int last = int(standard.Categories.size()) - 1;
    if (category == 0)
        return "BMI < " + CutOffText(standard.CutOffs.front());
    if (category == last)
        return "BMI ≧ " + CutOffText(standard.CutOffs.back());
    // The first and last categories have returned, so there is a cut-off on both sides: category 1
    // with cut-offs 18.5 and 24 reads "18.5 ≦ BMI < 24".
    return CutOffText(standard.CutOffs[category - 1]) + " ≦ BMI < " + CutOffText(standard.CutOffs[category]);
}

String WeightRangeText(int lowestTenths, int highestTenths)
{
    // The full-width tilde is how Taiwanese text writes a range, and it is
    // as wide as the Chinese around it in every font of the panel.
    if (lowestTenths == highestTenths)
        return KilogramsText(lowestTenths);
    return TenthsText(lowestTenths) + "～" + KilogramsText(highestTenths);
}

String CentimetresText(int tenths)
{
    return TenthsText(tenths) + " 公分";
}

String KilogramsText(int tenths)
{
    return TenthsText(tenths) + " 公斤";
}

String HiddenText(char32_t c)
{
    // This general name stays for the kinds Control and None, so any character gets a name beside
    // its code.
    const char *name = "控制字元";
    switch (InvisibleKind(c)) {
    case TInvisible::LineBreak:
        name = "換行字元";
        break;
    case TInvisible::ZeroWidthSpace:
        name = "零寬空格";
        break;
    case TInvisible::ZeroWidthNoBreakSpace:
        name = "零寬不換行空格";
        break;
    case TInvisible::Joiner:
        name = "零寬連接字元";
        break;
    case TInvisible::SoftHyphen:
        name = "軟連字號";
        break;
    case TInvisible::Direction:
        name = "文字方向控制字元";
        break;
    case TInvisible::Control:
    case TInvisible::None:
        break;
    }
    // "U+", at most eight hexadecimal digits and the ending zero take 11 places of the 16. The
    // code is padded to four digits, so a tab is "U+0009".
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
    return String(name) + "（" + code + "）";
}

// Where one field breaks its rule, a hidden character in it is named first. Months without years
// concerns two fields, so hidden is ignored there.
String PersonProblemText(TPersonProblem problem, char32_t hidden)
{
    switch (problem) {
    case TPersonProblem::None:
        return {};
    case TPersonProblem::Years:
        return entryProblem(hidden, "年齡", "年齡須為 " + rangeText(kAgeYears) + " 的整數（歲），或留空");
    case TPersonProblem::Months:
        return entryProblem(hidden, "月數", "月數須為 " + rangeText(kAgeMonths) + " 的整數，或留空");
    case TPersonProblem::MonthsWithoutYears:
        return "填了月數也請填年齡（歲），未滿 1 歲填 0";
    case TPersonProblem::Waist:
        // This entry takes whole centimetres, so the limits in tenths are turned into whole ones
        // before they are worded.
        return entryProblem(hidden, "腰圍", "腰圍須為 " + rangeText(WholeOf(kWaistTenths)) + " 的整數（公分），或留空");
    }
    ProgrammingError("PersonProblemText: a problem without words");
}

String NoStandardText(const TAssessment &assessment)
{
    switch (assessment.Reason) {
    case TNoStandard::None:
        return {};
    // The reason says only that an entry is wrong; which one, and how, is in Problem and Hidden.
    case TNoStandard::EntryProblem:
        return PersonProblemText(assessment.Problem, assessment.Hidden);
    case TNoStandard::UnderTwo:
        return "未滿 " + number(kChildYears) + " 歲不以 BMI 判斷，請用兒童生長曲線評估";
    case TNoStandard::Implausible:
        return "數值超出常見範圍，請確認身高（公分）與體重（公斤）";
    case TNoStandard::ChildWithoutSex:
        return number(kChildYears) + " 到 " + number(kAdultYears) + " 歲請選擇性別，以兒童及青少年標準判斷";
    case TNoStandard::Unreadable:
        return "身高或體重無法讀取";
    }
    ProgrammingError("NoStandardText: a reason without words");
}

String DescribeAssessment(const TAssessment &assessment)
{
    // This must come first: Standard is dereferenced below, and Category is used as an index into
    // its categories.
    if (!assessment.Standard)
        return NoStandardText(assessment);
    const TStandard &standard = *assessment.Standard;
    String text = CategoryName(standard.Categories[std::size_t(assessment.Category)]) + " ("
                  + CategoryRange(standard, assessment.Category) + ")，健康體重 "
                  + WeightRangeText(assessment.HealthyMinTenths, assessment.HealthyMaxTenths) + "，";
    // The sign tells the side: 135 reads "超出 13.5 公斤", -20 is turned positive for "不足 2 公斤", and 0
    // is within the range.
    if (assessment.ExcessTenths > 0)
        text += "超出 " + KilogramsText(assessment.ExcessTenths);
    else if (assessment.ExcessTenths < 0)
        text += "不足 " + KilogramsText(-assessment.ExcessTenths);
    else
        text += "在範圍內";
    return text;
}

// The reminder about age comes before the waist, and both may appear; with neither the list is
// empty.
std::vector<String> AssessmentNotes(const TAssessment &assessment)
{
    std::vector<String> notes;
    if (assessment.AgeMissing)
        notes.push_back("未滿 " + number(kAdultYears) + " 歲請填年齡與性別");
    if (String waist = waistNote(assessment); !waist.empty())
        notes.push_back(std::move(waist));
    return notes;
}

// Without a standard this is empty, while VerdictStandard gives the reason, so the reason is said
// once when the two are shown together.
String VerdictCategory(const TVerdict &verdict)
{
    const TAssessment &assessment = verdict.Assessment;
    return assessment.Standard ? CategoryName(assessment.Standard->Categories[std::size_t(assessment.Category)])
                               : String();
}

String VerdictStandard(const TVerdict &verdict)
{
    const TAssessment &assessment = verdict.Assessment;
    return assessment.Standard ? StandardTitle(*assessment.Standard) : NoStandardText(assessment);
}

String DateProblemText(const TPastEntries &entries, const std::optional<TDate> &birthDate)
{
    switch (entries.DateProblem) {
    case TDateProblem::None:
        return {};
    case TDateProblem::Unreadable:
        return "日期請寫成 年-月-日，例如 2026-03-15";
    case TDateProblem::AfterToday:
        return "日期不能在今天之後";
    case TDateProblem::BeforeBirth:
        // The birth date is looked at only for this problem; if none is given its place stays
        // blank.
        return "日期不能在出生日期 " + (birthDate ? DateText(*birthDate) : String()) + " 之前";
    }
    ProgrammingError("DateProblemText: a problem without words");
}

String HeightProblemText(const TMeasureEntry &entry)
{
    return measureProblem(entry, "身高", kPlausibleHeightTenths, "公分", false);
}

String WeightProblemText(const TMeasureEntry &entry)
{
    return measureProblem(entry, "體重", kPlausibleWeightTenths, "公斤", false);
}

String WaistProblemText(const TMeasureEntry &entry)
{
    // Unlike height and weight, the waist may be left empty, and the sentence says so.
    return measureProblem(entry, "腰圍", kWaistTenths, "公分", true);
}

String RoundedText(const TMeasureEntry &entry)
{
    // Both are needed: Rounded says there is something to tell, and Tenths holds the figure.
    return entry.Rounded && entry.Tenths ? "已四捨五入為 " + TenthsText(*entry.Tenths) : String();
}

String ColumnHeading(TResultColumn column)
{
    // The enumerator's value is the index, so the headings must keep the order of TResultColumn,
    // and a new column needs its heading at the same place.
    const char *const headings[] = {"日期時間", "日期", "年齡", "身高", "體重", "腰圍", "BMI", "分類", "標準", "WHO 百分位"};
    return headings[int(column)];
}
