#include "ClassSheet.h"
#include "Tenths.h"

#include <gtest/gtest.h>

namespace {

// A line's values on one line of text, so that a difference shows which.
String described(const TClassLine &line)
{
    const auto tenths = [](const std::optional<int> &v) { return v ? TenthsText(*v) : String("-"); };
    const auto date = [](const std::optional<TDate> &d) { return d ? DateText(*d) : String("-"); };
    const char *sex = line.Sex == TSex::Male ? "M" : line.Sex == TSex::Female ? "F" : "-";
    String text = String(sex) + " " + date(line.Birth) + " " + date(line.Day) + " " + tenths(line.HeightTenths) + " " +
                  tenths(line.WeightTenths);
    for (const String &fault : line.Faults)
        text += " | " + fault;
    return text;
}

String quoted(const String &text)
{
    return "「\u2068" + text + "\u2069」";
}

// Each line read for itself: a fault names its column and leaves the
// others read, so that a height still gives its z-score beside a weight
// that cannot be read.
TEST(ClassSheet, EachLineReadWithItsOwnFaults)
{
    const struct
    {
        const char *line;
        String expected;
    } cases[] = {
        {"男,2016-09-01,2025-03-01,130.5,28", "M 2016-09-01 2025-03-01 130.5 28"},
        {"女,2016-09-01,2025-03-01 08:30,130,", "F 2016-09-01 2025-03-01 130 -"},
        {"M,2016-09-01,2025-03-01,,28.45", "M 2016-09-01 2025-03-01 - 28.5"},
        {"f,2016-09-01,2025-03-01,130,28", "F 2016-09-01 2025-03-01 130 28"},
        {"1,2016-09-01,2025-03-01,130,28", "M 2016-09-01 2025-03-01 130 28"},
        {" 2 ,2016-09-01,2025-03-01,45,2.1", "F 2016-09-01 2025-03-01 45 2.1"},
        {"男,2016-09-01,2025-03-01,,", "M 2016-09-01 2025-03-01 - - | 沒有填身高或體重"},
        {"X,2016-09-01,2025-03-01,130,28", "- 2016-09-01 2025-03-01 130 28 | 性別" + quoted("X") + "不是男／女、M／F 或 1／2"},
        {",2016-09-01,2025-03-01,130,28", "- 2016-09-01 2025-03-01 130 28 | 性別沒有填"},
        {"男,2016/09/01,2025-03-01,130,28",
         "M - 2025-03-01 130 28 | 出生日期" + quoted("2016/09/01") + "不是有效的日期（YYYY-MM-DD）"},
        {"男,2016-09-01,2016-08-31,130,28", "M 2016-09-01 - 130 28 | 日期" + quoted("2016-08-31") + "在出生日期之前"},
        {"男,2016-09-01,2025-03-01,1.3,28", "M 2016-09-01 2025-03-01 - 28 | 身高" + quoted("1.3") + "不在 30～272 公分之間"},
        {"男,2016-09-01,2025-03-01,130,abc",
         "M 2016-09-01 2025-03-01 130 - | 體重" + quoted("abc") + "不是數字（公斤，用半形數字）"},
    };
    for (const auto &c : cases) {
        const TClassSheet sheet = ReadClassCsv(String("性別,出生日期,日期,身高,體重\n") + c.line + "\n");
        ASSERT_TRUE(sheet.Refusal.empty()) << c.line;
        ASSERT_EQ(sheet.Lines.size(), 1u) << c.line;
        EXPECT_EQ(described(sheet.Lines[0]), c.expected) << c.line;
        EXPECT_EQ(sheet.Lines[0].Line, 2);
    }
}

// The header's columns are found by name in any order and whatever the
// separator, among columns of the user's own, which are kept.
TEST(ClassSheet, ColumnsFoundByNameWhateverTheSeparator)
{
    for (const char *text : {"座號,體重(公斤),日期,身高(公分),出生日期,性別,姓名\n7,28,2025-03-01,130,2016-09-01,男,\"王,小明\"\n",
                             "\xEF\xBB\xBF座號;體重;日期;身高;出生日期;性別;姓名\r\n7;28;2025-03-01;130;2016-09-01;男;\"王,小明\"\r\n",
                             "座號\t體重\t日期\t身高\t出生日期\t性別\t姓名\n7\t28\t2025-03-01\t130\t2016-09-01\t男\t\"王,小明\"\n"}) {
        const TClassSheet sheet = ReadClassCsv(text);
        ASSERT_TRUE(sheet.Refusal.empty()) << text;
        ASSERT_EQ(sheet.Header.size(), 7u) << text;
        ASSERT_EQ(sheet.Lines.size(), 1u) << text;
        EXPECT_EQ(described(sheet.Lines[0]), "M 2016-09-01 2025-03-01 130 28") << text;
        EXPECT_EQ(sheet.Lines[0].Fields.back(), "王,小明") << text;
    }
}

// A file that cannot be assessed at all is refused, saying why; a line that
// cannot be read as CSV is a line at fault, not a refusal.
TEST(ClassSheet, RefusedOnlyWithoutTheColumnsOrTheText)
{
    const struct
    {
        const char *text;
        const char *refusal;
    } cases[] = {
        {"性別,日期,身高,體重\n男,2025-03-01,130,28\n", "第一行的標題缺少「出生日期」欄（須有性別、出生日期、日期，及身高或體重）"},
        {"性別,出生日期,日期\n男,2016-09-01,2025-03-01\n", "第一行的標題缺少「身高」與「體重」欄，至少要有其中一欄"},
        {"", "第一行的標題缺少「性別」欄（須有性別、出生日期、日期，及身高或體重）"},
        {"\xB1\x69,\xA5\x58\n", "這個檔案不是 UTF-8 編碼的文字；請在試算表裡另存為「CSV UTF-8」"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ReadClassCsv(c.text).Refusal, c.refusal) << c.text;

    const TClassSheet sheet = ReadClassCsv("性別,出生日期,日期,體重\n男,2016-09-01,2025-03-01,\"28\n");
    ASSERT_EQ(sheet.Lines.size(), 1u);
    EXPECT_FALSE(sheet.Lines[0].Faults.empty());
    const TClassSheet weightOnly = ReadClassCsv("性別,出生日期,日期,體重\n男,2016-09-01,2025-03-01,28\n");
    ASSERT_EQ(weightOnly.Lines.size(), 1u);
    EXPECT_EQ(described(weightOnly.Lines[0]), "M 2016-09-01 2025-03-01 - 28");
}

// Written back: every line with its own fields, as wide as the widest, the
// user's text kept from running as a formula, the added texts only quoted.
TEST(ClassSheet, WrittenBackLineForLine)
{
    const TClassSheet sheet =
        ReadClassCsv("姓名,性別,出生日期,日期,體重\n=SUM(A1),男,2016-09-01,2025-03-01,28,多的\n\"a\"\"b\",X,,,\n");
    const String csv = ClassCsv(sheet, {"Z", "註記"}, {{"-1.08", "甲"}, {"", "乙,丙"}});
    EXPECT_EQ(csv, "\xEF\xBB\xBF姓名,性別,出生日期,日期,體重,,Z,註記\r\n"
                   "'=SUM(A1),男,2016-09-01,2025-03-01,28,多的,-1.08,甲\r\n"
                   "\"a\"\"b\",X,,,,,,\"乙,丙\"\r\n");
}

} // namespace
