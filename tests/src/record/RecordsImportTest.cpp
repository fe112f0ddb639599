/*
 * Feeds the CSV import whole files as byte strings and compares what comes back: records as one
 * line each, errors as complete messages, and the counts of rounded values and filled-in heights.
 * There are two ways in. ParseRecordsCsv takes the bytes in one call and refuses column names it
 * does not know; importGuessed goes through OpenImportTable, GuessRoles and ReadImportTable, where
 * an unknown column is passed over. Today and now are constants passed to the calls, so the
 * results do not hang on the clock. Messages are compared letter for letter, so a change of
 * wording in the import must be made here too.
 */
#include "RecordsImport.h"
#include "Tenths.h"

#include <gtest/gtest.h>

namespace {

// The cases sit on the edge of this day: a row of 2026-12-16 is accepted and one of 2026-12-17 is
// refused. Moving the constant means moving those rows and the messages that quote it.
const TDate kToday{2026, 12, 16};
// The edge within today. A row at 14:05 is read as 14:05:00, equals now and is accepted; 14:05:01
// is one second late and refused. It must be a time of day without a date.
const char *const kNow = "14:05:00";
// Ends both messages about the date. The message about the time has a shorter list of its own,
// since the day in front of it was readable.
const String kForms = "（2025-01-05 或 2025/1/5，可加上時間 07:30、07:30:15 或「上午 7:30」）";
const String kNotADate = "不是有效的日期" + kForms;
const String kAmbiguous = "分不出是日在前還是月在前，請把年寫在最前面" + kForms;
const String kNotATime = "的時間不是有效的時間（07:30、07:30:15 或「上午 7:30」）";

// Text of a file quoted in a message: in 「」, set apart as an isolate.
String quotedText(const String &text)
{
    // The two isolate characters are invisible in an editor but count in the comparison, so an
    // expected message typed with bare 「」 would not match. They keep right-to-left text from a
    // file from reordering the words around it.
    return "「\u2068" + text + "\u2069」";
}

// Every field that an import fills, on one line, so that a difference shows which.
String importedLine(const TRecord &r)
{
    // A dash for an absent value keeps it apart from a zero: an infant with both columns filled
    // shows 0歲0月, a row without them -歲-月.
    auto optional = [](const std::optional<int> &v) { return v ? std::to_string(*v) : String("-"); };
    const char *sex = r.Sex == TSex::Male ? "男" : r.Sex == TSex::Female ? "女" : "-";
    // Waist is the one measure that may be absent, so height and weight go to TenthsText directly.
    // A height of 1705 tenths shows as 170.5, and a whole number such as 1280 tenths as 128,
    // without a decimal.
    auto tenths = [](const std::optional<int> &v) { return v ? TenthsText(*v) : String("-"); };
    return r.TakenAt + " " + TenthsText(r.HeightTenths) + " " + TenthsText(r.WeightTenths) + " 腰" +
           tenths(r.WaistTenths) + " " + optional(r.AgeYears) + "歲" + optional(r.AgeMonths) + "月 " + sex;
}

// Comparing the whole list at once also catches a missing, an extra or a reordered result, which a
// check of single records could let through.
std::vector<String> importedLines(const TRecordsImport &import)
{
    std::vector<String> described;
    for (const TRecord &r : import.Records)
        described.push_back(importedLine(r));
    return described;
}

// The program's own export reads back as it was kept, field by field,
// whatever the name and the texts beside the figures hold.
TEST(RecordsImport, TheProgramsOwnExportReadsBackFieldByField)
{
    // Results with every optional field and with none, at the ends of each
    // range, and texts beside the figures with separators, quotes, line
    // breaks and what a spreadsheet would run.
    const TRecordsImport made = ParseRecordsCsv("日期,身高,體重,腰圍,年齡,月數,性別\n"
                                                "2026-12-16 14:05:00,180.5,95.5,98.4,45,,男\n"
                                                "2026-03-01 09:30:00,128,26,,7,6,女\n"
                                                "2025-01-05,50,2,30,0,0,\n"
                                                "1990-02-28 23:59:59,272,650,250,130,11,女\n",
                                                kToday, kNow);
    // ASSERT stops the test here, because the round trip below needs these four records; with a
    // refused file there would be none, and its loops would compare nothing.
    ASSERT_EQ(made.Errors, std::vector<String>{});
    ASSERT_EQ(importedLines(made), (std::vector<String>{
                                       "2026-12-16 14:05:00 180.5 95.5 腰98.4 45歲-月 男",
                                       "2026-03-01 09:30:00 128 26 腰- 7歲6月 女",
                                       "2025-01-05 00:00:00 50 2 腰30 0歲0月 -",
                                       "1990-02-28 23:59:59 272 650 腰250 130歲11月 女",
                                   }));
    // These parsed records are the input of the export below, so the round trip starts from
    // figures that the comparison above has already pinned down.
    const std::vector<TRecord> kept = made.Records;
    const char *const texts[] = {"輕度肥胖", "=1+1,\"x\"", "-重度肥胖;\t@", "正常\r\n範圍"};
    std::vector<TJudgedWords> words;
    // The indexes rotate the four texts so that each one lands once in each of the three fields:
    // the first field gets texts 1, 2, 3, 0, the second 0, 1, 2, 3 and the third 3, 2, 1, 0. They
    // stay in range because exactly four records were asserted above; a fifth row would need a
    // fifth text.
    for (std::size_t i = 0; i < kept.size(); ++i)
        words.push_back({texts[(i + 1) % 4], texts[i], texts[3 - i]});
    // Each name is hard on the CSV in another way: plain Chinese, a formula with quotes,
    // separators and a tab, and right-to-left text broken over two lines. The name is not compared
    // afterwards; what matters is that it does not shift or break the columns beside it.
    for (const String name : {"陳大文", "=HYPERLINK(\"x\"), 陳;\t王", "שלום\n第二行"}) {
        SCOPED_TRACE(name);
        // The birth date is the day of the earliest record, 1990-02-28, so the round trip also
        // shows that a result on the day of birth is accepted.
        const TRecordsImport import =
            ParseRecordsCsv(RecordsCsv(name, kept, words), kToday, kNow, TDate{1990, 2, 28});
        ASSERT_EQ(import.Errors, std::vector<String>{});
        // The loop below indexes import.Records by the size of kept, so a shorter list must end
        // the test before it reads past the end.
        ASSERT_EQ(import.Records.size(), kept.size());
        for (std::size_t i = 0; i < kept.size(); ++i) {
            // Fields are compared one by one here, not through importedLine, so a difference that
            // the text form might hide still fails.
            const TRecord &read = import.Records[i];
            EXPECT_EQ(read.TakenAt, kept[i].TakenAt);
            EXPECT_EQ(read.HeightTenths, kept[i].HeightTenths);
            EXPECT_EQ(read.WeightTenths, kept[i].WeightTenths);
            EXPECT_EQ(read.WaistTenths, kept[i].WaistTenths);
            EXPECT_EQ(read.AgeYears, kept[i].AgeYears);
            EXPECT_EQ(read.AgeMonths, kept[i].AgeMonths);
            EXPECT_EQ(read.Sex, kept[i].Sex);
            // A record read from a file carries no id yet, whatever was exported, so the
            // expectation is a plain 0 and not the id in kept.
            EXPECT_EQ(read.Id, 0);
        }
    }
}

TEST(RecordsImport, ReadsEveryFormOfAPlainFile)
{
    // The records column is written in the normal form, whatever the file used: a day alone
    // becomes 00:00:00, a time without seconds gains :00, and a leading zero such as 050
    // disappears. An empty field in an optional column shows as a dash.
    const struct
    {
        const char *what;
        String bytes;
        std::vector<String> records;
    } cases[] = {
        {"comma, byte-order mark, CR LF", "\xEF\xBB\xBF日期,身高,體重\r\n2026-03-01,170,65\r\n",
         {"2026-03-01 00:00:00 170 65 腰- -歲-月 -"}},
        {"semicolon, no mark, LF, columns in another order, a time without seconds",
         "體重;日期;身高\n65;2026-03-01 09:30;170\n", {"2026-03-01 09:30:00 170 65 腰- -歲-月 -"}},
        {"tab, waist, blank lines, a trailing empty line",
         "\n日期\t身高\t體重\t腰圍\n\n2026-03-01 09:30:15\t170\t65\t80\n \n2026-03-02\t170\t64\t\n\n",
         {"2026-03-01 09:30:15 170 65 腰80 -歲-月 -", "2026-03-02 00:00:00 170 64 腰- -歲-月 -"}},
        {"every field quoted, blanks around quotes and values",
         "\"日期\", \"身高\" ,\"體重\",\"腰圍\"\r\n\"2026-03-01\", \" 170 \" ,65,\"\"\r\n",
         {"2026-03-01 00:00:00 170 65 腰- -歲-月 -"}},
        {"separators and line breaks inside quotes", "姓名;日期;身高;體重\n\"陳, 大文;\n\t二\";2026-03-01;170;65\n",
         {"2026-03-01 00:00:00 170 65 腰- -歲-月 -"}},
        {"the export's names, full-width parentheses, any letter case, a row of empty fields, empty "
         "fields past the header",
         "日期時間,身高（公分）, 體重(公斤) ,bmi,年齡,月數,性別\r\n,,,,,,\r\n2026-03-01 09:30:00,128,26,15.86,7,6,女,,\r\n",
         {"2026-03-01 09:30:00 128 26 腰- 7歲6月 女"}},
        {"CR alone ends lines", "日期,身高,體重\r2026-03-01,170,65\r2026-03-02,170,66",
         {"2026-03-01 00:00:00 170 65 腰- -歲-月 -", "2026-03-02 00:00:00 170 66 腰- -歲-月 -"}},
        {"today up to now, and the day of birth", "日期,身高,體重\n2026-12-16 14:05,170,65\n2015-03-02,120,22\n",
         {"2026-12-16 14:05:00 170 65 腰- -歲-月 -", "2015-03-02 00:00:00 120 22 腰- -歲-月 -"}},
        {"leading zeros and the ends of each range", "日期,身高,體重,腰圍,年齡,月數\n2026-03-01,050,2,30,0,0\n"
                                                      "2026-03-01,272,650,250,130,11\n",
         {"2026-03-01 00:00:00 50 2 腰30 0歲0月 -", "2026-03-01 00:00:00 272 650 腰250 130歲11月 -"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The one birth date serves all cases and is the edge for the row of 2015-03-02. It is not
        // checked against the age column: the row that says 130 years and 11 months is accepted
        // although this person would be ten on that day.
        const TRecordsImport import = ParseRecordsCsv(c.bytes, kToday, kNow, TDate{2015, 3, 2});
        EXPECT_EQ(import.Errors, std::vector<String>{});
        EXPECT_EQ(importedLines(import), c.records);
    }
}

// Each kind of fault in a line, told with the line and the text as it is,
// where the header is line 1 and blank lines count.
TEST(RecordsImport, NamesEachFaultOfALineWithItsLine)
{
    const String header = "日期,身高,體重,腰圍,年齡,月數,性別\n\n";
    // Rows may be shorter than the header, and the columns left out count as empty. Quoted text is
    // cut after twenty characters: the weight of twenty-one shows its first twenty and an
    // ellipsis. The direction marks and the carriage return in the last row each become one
    // U+FFFD, so they can be seen in the message.
    const struct
    {
        String row;
        String error;
    } cases[] = {
        {"2026-13-01,170,65", "日期" + quotedText("2026-13-01") + kNotADate},
        {"5/1/2026,170,65", "日期" + quotedText("5/1/2026") + kAmbiguous},
        {"2026-3-1,170,65", "日期" + quotedText("2026-3-1") + kNotADate},
        {"2026-03-01T09:30Z,170,65", "日期" + quotedText("2026-03-01T09:30Z") + kNotATime},
        {"2026-02-29,170,65", "日期" + quotedText("2026-02-29") + kNotADate},
        {"2026-03-01 24:00,170,65", "日期" + quotedText("2026-03-01 24:00") + kNotATime},
        {"2026/3/1 下午 13:00,170,65", "日期" + quotedText("2026/3/1 下午 13:00") + kNotATime},
        {"2026-12-17,170,65", "日期" + quotedText("2026-12-17") + "在今天（2026-12-16）之後"},
        {"2026-12-16 14:05:01,170,65", "時間" + quotedText("2026-12-16 14:05:01") + "在現在（14:05:00）之後"},
        {"2015-03-01 23:59,120,22", "日期" + quotedText("2015-03-01 23:59") + "在出生日期（2015-03-02）之前"},
        {",170,65", "沒有填日期"},
        {"2026-03-01,1.7,65", "身高" + quotedText("1.7") + "不在 50～272 公分之間"},
        {"2026-03-01,49.94,65", "身高" + quotedText("49.94") + "不在 50～272 公分之間"},
        {"2026-03-01,170.,65", "身高" + quotedText("170.") + "不是數字（公分，用半形數字，可有一位小數）"},
        {"2026-03-01,.5,65", "身高" + quotedText(".5") + "不是數字（公分，用半形數字，可有一位小數）"},
        {"2026-03-01,170.5.1,65", "身高" + quotedText("170.5.1") + "不是數字（公分，用半形數字，可有一位小數）"},
        {"2026-03-01,\"170,5\",65", "身高" + quotedText("170,5") + "不是數字（公分，用半形數字，可有一位小數）"},
        {"2026-03-01,170,65,,7.5", "年齡" + quotedText("7.5") + "不是整數（歲，用半形數字）"},
        {"2026-03-01,１７０,65", "身高" + quotedText("１７０") + "不是數字（公分，用半形數字，可有一位小數）"},
        {"2026-03-01,+170,65", "身高" + quotedText("+170") + "不是數字（公分，用半形數字，可有一位小數）"},
        {"2026-03-01,%s%n{0},65", "身高" + quotedText("%s%n{0}") + "不是數字（公分，用半形數字，可有一位小數）"},
        {"2026-03-01,49,65", "身高" + quotedText("49") + "不在 50～272 公分之間"},
        {"2026-03-01,9999999999,65", "身高" + quotedText("9999999999") + "不在 50～272 公分之間"},
        {"2026-03-01,170,", "沒有填體重"},
        {"2026-03-01,170,651", "體重" + quotedText("651") + "不在 2～650 公斤之間"},
        {"2026-03-01,170,-5", "體重" + quotedText("-5") + "不是數字（公斤，用半形數字，可有一位小數）"},
        {"2026-03-01,170,'-5", "體重" + quotedText("-5") + "不是數字（公斤，用半形數字，可有一位小數）"}, // the export's guard off
        {"2026-03-01,170,65,29", "腰圍" + quotedText("29") + "不在 30～250 公分之間"},
        {"2026-03-01,170,65,,131", "年齡" + quotedText("131") + "不在 0～130 歲之間"},
        {"2026-03-01,170,65,,7,12", "月數" + quotedText("12") + "不在 0～11 個月之間"},
        {"2026-03-01,170,65,,,6", "有月數" + quotedText("6") + "卻沒有年齡（未滿 1 歲填 0）"},
        {"2026-03-01,170,65,,,,M", "性別" + quotedText("M") + "不是「男」或「女」"},
        {"2026-03-01,170,65,,,,男,x", "有 8 欄，比標題的 7 欄多"},
        {"2026-03-01,\"170\"cm,65", "引號結束後還有文字" + quotedText("cm") + "；欄位裡的引號請寫成兩個（\"\"）"},
        {"2026-03-01,170,\"65\n\n", "引號到檔案結尾都沒有結束"},
        // The user's text is cut, and what would hide in a message or turn it around shows.
        {"2026-03-01,170,六十五公斤六十五公斤六十五公斤六十五公斤多",
         "體重" + quotedText("六十五公斤六十五公斤六十五公斤六十五公斤…") + "不是數字（公斤，用半形數字，可有一位小數）"},
        {"2026-03-01,\"\u202E170\u2069\r\",65", "身高" + quotedText("\uFFFD170\uFFFD\uFFFD") + "不是數字（公分，用半形數字，可有一位小數）"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        // A good row follows the faulty one. It must add no error of its own, and it must not be
        // kept either, since a file is imported whole or not at all. For the quote that never
        // closes, that row is swallowed into the open field.
        const TRecordsImport import =
            ParseRecordsCsv(header + c.row + "\n2026-03-02,170,65\n", kToday, kNow, TDate{2015, 3, 2});
        // The whole vector is compared, so a second message caused by the same fault, such as a
        // range error after a value that is no number, would fail the case.
        EXPECT_EQ(import.Errors, std::vector<String>{"第 3 行：" + c.error});
        EXPECT_TRUE(import.Records.empty()) << "nothing is kept from a file with a fault";
    }
}

// Heights, weights and waists are read to a tenth; more decimals are
// rounded to one, half away from zero, and counted for the report, while
// zeros after the tenth round nothing.
TEST(RecordsImport, ReadsTenthsAndCountsWhatItRounded)
{
    // The rounding is done once, from all the digits: 65.449 gives 65.4, where rounding by way of
    // 65.45 would give 65.5. The range is judged on the rounded value, so 272.04 becomes 272.0 and
    // passes the upper limit of 272.
    const TRecordsImport import = ParseRecordsCsv("日期,身高,體重,腰圍\n"
                                                  "2026-03-01,135.5,87.5,65.4\n"
                                                  "2026-03-02,170.45,65.449,80.50\n"
                                                  "2026-03-03,170.95,64.96,\n"
                                                  "2026-03-04,0170.0,0065,79.99\n"
                                                  "2026-03-05,272.04,650.0,250\n",
                                                  kToday, kNow);
    ASSERT_EQ(import.Errors, std::vector<String>{});
    EXPECT_EQ(importedLines(import), (std::vector<String>{
                                         "2026-03-01 00:00:00 135.5 87.5 腰65.4 -歲-月 -",
                                         "2026-03-02 00:00:00 170.5 65.4 腰80.5 -歲-月 -",
                                         "2026-03-03 00:00:00 171 65 腰- -歲-月 -",
                                         "2026-03-04 00:00:00 170 65 腰80 -歲-月 -",
                                         "2026-03-05 00:00:00 272 650 腰250 -歲-月 -",
                                     }));
    // Two from the second row (170.45, 65.449), two from the third (170.95, 64.96), one from the
    // fourth (79.99) and one from the fifth (272.04). Values such as 80.50 and 650.0 lose no digit
    // that counts.
    EXPECT_EQ(import.Rounded, 6);
}

// Every fault of a file is told at once, each with its line, a line
// counting from where its row begins; a file wrong throughout is told its
// first twenty and how many more.
TEST(RecordsImport, TellsEveryFaultOnceWithItsLine)
{
    const TRecordsImport several = ParseRecordsCsv("姓名,日期,身高,體重\n"
                                                   "\"陳\r\n大文\",2026-03-01,170,x\n"
                                                   "陳大文,2026-03-01,170,65\n"
                                                   "\n"
                                                   "陳大文,2027-01-01,500,\n",
                                                   kToday, kNow);
    EXPECT_EQ(several.Errors, (std::vector<String>{
                                  "第 2 行：體重" + quotedText("x") + "不是數字（公斤，用半形數字，可有一位小數）",
                                  "第 6 行：日期" + quotedText("2027-01-01") + "在今天（2026-12-16）之後",
                                  "第 6 行：身高" + quotedText("500") + "不在 50～272 公分之間",
                                  "第 6 行：沒有填體重",
                              }));
    EXPECT_TRUE(several.Records.empty());

    String wrong = "日期,身高,體重\n";
    for (int i = 0; i < 30; ++i)
        wrong += "2026-03-01,170,0\n";
    const TRecordsImport many = ParseRecordsCsv(wrong, kToday, kNow);
    // The list holds one entry more than the limit because the count of what was left out is
    // appended as a message of its own. The index below relies on this size.
    ASSERT_EQ(many.Errors.size(), kMostImportErrors + 1);
    EXPECT_EQ(many.Errors[kMostImportErrors - 1], "第 21 行：體重" + quotedText("0") + "不在 2～650 公斤之間");
    EXPECT_EQ(many.Errors.back(), "另有 10 個錯誤沒有列出");

    // A header of many names it does not know is told the same way.
    String names = "日期,身高,體重";
    for (int i = 0; i < 25; ++i)
        names += ",x" + std::to_string(i);
    const TRecordsImport header = ParseRecordsCsv(names + "\n2026-03-01,170,65\n", kToday, kNow);
    ASSERT_EQ(header.Errors.size(), kMostImportErrors + 1);
    EXPECT_EQ(header.Errors.back(), "另有 5 個錯誤沒有列出");
}

// A file that is not UTF-8, has no header that names the columns needed, or
// holds no result is refused whole, in one message; a header with a column
// that cannot be taken names it.
TEST(RecordsImport, RefusesAFileItCannotReadInOneMessage)
{
    const char *const notAHeader = "不是可以匯入的標題：須有「日期」、「身高」、「體重」三欄（可再加「腰圍」），"
                                   "以逗號、分號或 Tab 分隔；或是本程式匯出的 CSV 檔";
    const String notUtf8 =
        "這個檔案的文字無法辨認（試過 UTF-8、UTF-16、Big5 編碼），無法匯入；請在試算表裡另存為「CSV UTF-8」後再匯入";
    // The message depends on how far the reading gets: bytes that fit no encoding tried, no filled
    // line at all, a header without rows, a first filled line that is no header, and then single
    // columns that are unknown, missing, doubled or in pounds. A line of separators alone counts
    // as blank, so a file of these is called empty.
    const struct
    {
        const char *what;
        // The UTF-16 cases give their length explicitly because they contain zero bytes; built
        // from the pointer alone, a string would end at the first of them and the case would test
        // other bytes.
        String bytes;
        std::vector<String> errors;
    } cases[] = {
        {"UTF-16 without its byte-order mark", String("\x00\x31\x00\x2C", 4), {notUtf8}},
        {"UTF-16 with a surrogate alone", String("\xFF\xFE\x00\xD8\x2C\x00", 6), {notUtf8}},
        {"UTF-16 of an odd length", String("\xFE\xFF\x00\x31\x00", 5), {notUtf8}},
        {"an overlong slash", "日期,身高,體重\n2026-03-01,170,65\xC0\xAF\n", {notUtf8}},
        {"a surrogate", "日期,身高,體重\n2026-03-01,170,\xED\xA0\x80\n", {notUtf8}},
        {"a character cut short at the end", "日期,身高,體重\n2026-03-01,170,65\xE9\xAB", {notUtf8}},
        {"empty", "", {"檔案是空的，沒有可以匯入的紀錄"}},
        {"a byte-order mark and blank lines", "\xEF\xBB\xBF\r\n  \r\n,,\r\n", {"檔案是空的，沒有可以匯入的紀錄"}},
        {"a header alone", "日期,身高,體重\r\n\r\n", {"檔案裡只有標題，沒有可以匯入的紀錄"}},
        {"no header", "2026-03-01,170,65\n", {String("第 1 行") + notAHeader}},
        {"a header of figures after a blank line", "\n170,65,80\n", {String("第 2 行") + notAHeader}},
        {"another file's header, without a mapping step", "Name,Height\n",
         {"第 1 行：不認得的欄位" + quotedText("Name") + "（可以匯入的欄位：日期、身高、體重、年齡、月數、性別、腰圍）",
          "第 1 行：不認得的欄位" + quotedText("Height") + "（可以匯入的欄位：日期、身高、體重、年齡、月數、性別、腰圍）"}},
        {"a column needed missing", "日期;身高;腰圍\n2026-03-01;170;80\n", {"第 1 行：標題缺少「體重」欄"}},
        {"a column of pounds", "日期,身高,體重(磅)\n2026-03-01,170,143\n",
         {"第 1 行：欄位" + quotedText("體重(磅)") + "的單位是磅、英吋或英尺；只能匯入公斤與公分"}},
        {"a column it does not know",
         "日期,身高,體重,備註\n2026-03-01,170,65,早上\n",
         {"第 1 行：不認得的欄位" + quotedText("備註") + "（可以匯入的欄位：日期、身高、體重、年齡、月數、性別、腰圍）"}},
        {"a column twice", "日期,身高,日期時間,體重\n2026-03-01,170,2026-03-01,65\n",
         {"第 1 行：欄位" + quotedText("日期時間") + "與前面的" + quotedText("日期") + "重複"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const TRecordsImport import = ParseRecordsCsv(c.bytes, kToday, kNow);
        EXPECT_EQ(import.Errors, c.errors);
        EXPECT_TRUE(import.Records.empty());
    }
}

TEST(RecordsImportDeathTest, ANowOfAnotherFormStops)
{
    // A full date and time is a mistake of the caller, not of the file, so it ends the process and
    // is not returned in Errors. googletest runs the statement in a child process and searches its
    // standard error for this text.
    EXPECT_DEATH(ParseRecordsCsv("日期,身高,體重\n2026-03-01,170,65\n", kToday, "2026-12-16 14:05:00"),
                 "pass now as the time of day");
}

} // namespace

namespace {

// text as UTF-16 bytes after their byte-order mark.
String utf16(const std::u16string &text, bool bigEndian)
{
    // The mark is written in the same byte order as the units after it, since a reader learns the
    // order from it.
    String bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    // The loop goes by code unit, not by character, so a character beyond the basic plane passes
    // as its two surrogates, each split on its own: U+1F600 is D83D DE00 and becomes D8 3D DE 00
    // in big-endian order.
    for (const char16_t unit : text) {
        // For 日, U+65E5, high is 65 and low is E5; little-endian writes E5 65. An ASCII character
        // has a zero high byte, so the result holds zero bytes and must travel as a String, not as
        // a C string.
        const char high = char(unit >> 8), low = char(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

// A file read as the window reads it: opened, its columns guessed, and
// read with the person's kept heights and the height given, if any.
TRecordsImport importGuessed(const String &bytes, const std::vector<std::pair<TDate, int>> &kept = {},
                             std::optional<int> given = std::nullopt)
{
    const TImportTable table = OpenImportTable(bytes);
    // A refused table is not read further. Its one message is wrapped as an import, so that
    // callers find every kind of failure in Errors.
    if (!table.Refusal.empty())
        return TRecordsImport::Refused({table.Refusal});
    // The roles are taken from the guess unchanged, as if the user accepted the mapping as
    // proposed. No birth date is passed, so a case that needs that check belongs with
    // ParseRecordsCsv.
    return ReadImportTable(table, {GuessRoles(table.Header), kept, given}, kToday, kNow);
}

// openScale's CSV export as its documentation describes it: every field
// quoted, the columns in the order of their names, a date and time
// without seconds, weights to two decimals, no height, and 0.0 for what
// was not measured.
const String kOpenScale =
    "\"biceps\",\"bone\",\"caliper1\",\"caliper2\",\"caliper3\",\"calories\",\"chest\",\"comment\",\"dateTime\","
    "\"fat\",\"hip\",\"lbm\",\"muscle\",\"neck\",\"thigh\",\"visceralFat\",\"waist\",\"water\",\"weight\"\n"
    "\"0.0\",\"3.1\",\"0.0\",\"0.0\",\"0.0\",\"0.0\",\"0.0\",\"\",\"2025-01-03 07:12\",\"22.4\",\"0.0\",\"0.0\","
    "\"38.2\",\"0.0\",\"0.0\",\"0.0\",\"0.0\",\"55.1\",\"78.12\"\n"
    "\"0.0\",\"3.1\",\"0.0\",\"0.0\",\"0.0\",\"0.0\",\"0.0\",\"after a run, \"\"light\"\"\",\"2025-02-10 06:58\","
    "\"22.1\",\"0.0\",\"0.0\",\"38.4\",\"0.0\",\"0.0\",\"0.0\",\"84.5\",\"55.3\",\"77.65\"\n";

} // namespace

// Files as the apps and spreadsheets that users have write them, each read
// through the guess of its columns as the mapping step starts from it.
TEST(RecordsImport, ReadsTheExportsOfScaleAppsAndSpreadsheets)
{
    // A waist of 0 is read as not measured, as the second row with ISO dates shows, and is no
    // range error. The unknown column note is passed over here, while ParseRecordsCsv refuses such
    // a column by name.
    const struct
    {
        const char *what;
        String bytes;
        std::vector<String> records;
        // The name shown for the encoding that was recognised. UTF-16 is the same for both byte
        // orders, so the two cases differ in their bytes and not here.
        String encoding;
    } cases[] = {
        {"Calc on a Traditional Chinese desktop, UTF-8: dates with slashes, without zeros and with them",
         "日期,身高,體重\n2025/1/5,170,65\n2025/01/06 07:30,170,64.8\n2025/1/7 7:30:15,170,64.6\n",
         {"2025-01-05 00:00:00 170 65 腰- -歲-月 -", "2025-01-06 07:30:00 170 64.8 腰- -歲-月 -",
          "2025-01-07 07:30:15 170 64.6 腰- -歲-月 -"},
         "UTF-8"},
        {"Excel on a Traditional Chinese Windows, CSV in Big5, 上午 and 下午",
         "\xa4\xe9\xb4\xc1,\xa8\xad\xb0\xaa,\xc5\xe9\xad\xab,\xb8\x79\xb3\xf2\r\n2025/1/5 \xa4\x57\xa4\xc8 07:30,170,65,80"
         "\r\n2025/1/6 \xa4\x55\xa4\xc8 12:15,170,64.5,\r\n",
         {"2025-01-05 07:30:00 170 65 腰80 -歲-月 -", "2025-01-06 12:15:00 170 64.5 腰- -歲-月 -"},
         "Big5"},
        {"Excel's Unicode text: UTF-16 little-endian with its mark, tabs",
         utf16(u"日期\t身高\t體重\r\n2025/1/5\t170\t65\r\n", false), {"2025-01-05 00:00:00 170 65 腰- -歲-月 -"},
         "UTF-16"},
        {"UTF-16 big-endian with its mark and a character beyond the basic plane",
         utf16(u"date,weight,height,note\n2025-01-05,65,170,\U0001F600\n", true),
         {"2025-01-05 00:00:00 170 65 腰- -歲-月 -"}, "UTF-16"},
        {"ISO dates with a T, English names with units in kilograms and centimetres",
         "Date;Weight (kg);Height [cm];Waist (cm)\n2025-01-05T07:30;65;170;80\n2025-01-06T07:30:15;64;170;0\n",
         {"2025-01-05 07:30:00 170 65 腰80 -歲-月 -", "2025-01-06 07:30:15 170 64 腰- -歲-月 -"},
         "UTF-8"},
        {"an empty trailing column of separators only is passed over", "日期,身高,體重,\n2025-01-05,170,65,\n",
         {"2025-01-05 00:00:00 170 65 腰- -歲-月 -"}, "UTF-8"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Neither kept heights nor a given one is passed, so the height in each expected record
        // can only have come from the file.
        const TRecordsImport import = importGuessed(c.bytes);
        EXPECT_EQ(import.Errors, std::vector<String>{});
        EXPECT_EQ(importedLines(import), c.records);
        EXPECT_EQ(import.Encoding, c.encoding);
    }
}

// A scale's export has no heights: each result takes the person's latest
// kept height on or before its day, else the one given in the mapping
// step, and the report counts which; a waist of 0.0 is none; the columns
// passed over are named.
TEST(RecordsImport, ReadsAScaleAppsExportWithTheHeightsItLacks)
{
    const TImportTable table = OpenImportTable(kOpenScale);
    ASSERT_EQ(table.Refusal, "");
    // Both rows of the small export fit in the preview, and the header is not counted among them.
    EXPECT_EQ(table.FirstRows.size(), 2u);
    // The guess is made once and reused for the three readings below, which differ only in the
    // heights they are offered.
    const std::vector<TImportRole> roles = GuessRoles(table.Header);
    // The indexes are positions in the export's header counted from 0: dateTime is the ninth name,
    // waist the seventeenth and weight the last. The other sixteen of the nineteen columns are
    // skipped.
    EXPECT_EQ(roles[8], TImportRole::Date);
    EXPECT_EQ(roles[16], TImportRole::Waist);
    EXPECT_EQ(roles[18], TImportRole::Weight);
    EXPECT_EQ(std::count(roles.begin(), roles.end(), TImportRole::Skip), 16);

    // Heights are in tenths, so 1712 is 171.2 cm. The result of 2025-01-03 takes 170.5 from
    // 2024-12-01, because the height of 2025-02-01 is later than its day; the result of 2025-02-10
    // takes 171.2. With both filled from the record, the given 170.0 stays unused.
    const TRecordsImport both = ReadImportTable(table, {roles, {{{2025, 2, 1}, 1712}, {{2024, 12, 1}, 1705}}, 1700},
                                                kToday, kNow);
    ASSERT_EQ(both.Errors, std::vector<String>{});
    EXPECT_EQ(importedLines(both), (std::vector<String>{"2025-01-03 07:12:00 170.5 78.1 腰- -歲-月 -",
                                                        "2025-02-10 06:58:00 171.2 77.7 腰84.5 -歲-月 -"}));
    EXPECT_EQ(both.HeightsFromRecord, 2);
    EXPECT_EQ(both.HeightsGiven, 0);
    // The weights 78.12 and 77.65 were each rounded to a tenth. Heights that were filled in do not
    // add to this count.
    EXPECT_EQ(both.Rounded, 2);
    EXPECT_EQ(both.PassedOver.size(), 16u);
    // The names keep the order of the header, so the first column skipped comes first.
    EXPECT_EQ(both.PassedOver.front(), "biceps");

    // Without the height of December, nothing is kept on or before 2025-01-03, so that result
    // falls back to the given 170.0 while the one in February still uses the record. The two
    // counts split accordingly.
    const TRecordsImport given = ReadImportTable(table, {roles, {{{2025, 2, 1}, 1712}}, 1700}, kToday, kNow);
    ASSERT_EQ(given.Errors, std::vector<String>{});
    EXPECT_EQ(importedLines(given).front(), "2025-01-03 07:12:00 170 78.1 腰- -歲-月 -");
    EXPECT_EQ(given.HeightsFromRecord, 1);
    EXPECT_EQ(given.HeightsGiven, 1);

    const TRecordsImport none = ReadImportTable(table, {roles, {{{2025, 2, 1}, 1712}}, std::nullopt}, kToday, kNow);
    EXPECT_EQ(none.Errors, (std::vector<String>{"第 2 行：沒有身高：檔案沒有身高欄，這天以前的紀錄裡也沒有身高"
                                                "（請在選擇欄位時填上身高）"}));
}

// What a file must not be, in the forms real files take: refused whole, or
// every line at fault named.
TEST(RecordsImport, RefusesWhatARealExportGetsWrong)
{
    const struct
    {
        const char *what;
        String bytes;
        std::vector<String> errors;
    } cases[] = {
        {"Calc's default settings wrote the Chinese header as question marks", "??,??,??\n2025/1/5,170,65\n",
         {"第 1 行：標題是問號（「??」）：檔案存檔時沒有保存中文字。請在試算表裡用「另存新檔」存成 CSV，"
          "字元集（編碼）選「Unicode (UTF-8)」後再匯入"}},
        {"a column without a name that holds a note", "日期,身高,體重,\n2025-01-05,170,65,\n2025-01-06,170,65,早上\n"
                                                     "2025-01-07,170,65,晚上\n",
         {"第 3 行：第 4 欄沒有標題，卻有值" + quotedText("早上") + "；請為這一欄加上標題，或刪去這一欄"}},
        {"day-first and month-first dates", "日期,身高,體重\n5/1/2025,170,65\n1/5/25 07:30,170,65\n05-01-2025,170,65\n",
         {"第 2 行：日期" + quotedText("5/1/2025") + kAmbiguous, "第 3 行：日期" + quotedText("1/5/25 07:30") + kAmbiguous,
          "第 4 行：日期" + quotedText("05-01-2025") + kAmbiguous}},
        {"pounds and inches by name", "Date,Weight (lb),Height(in)\n2025-01-05,143,67\n",
         {"第 1 行：欄位" + quotedText("Weight (lb)") + "的單位是磅、英吋或英尺；只能匯入公斤與公分",
          "第 1 行：欄位" + quotedText("Height(in)") + "的單位是磅、英吋或英尺；只能匯入公斤與公分"}},
        {"no column of weights", "date,height\n2025-01-05,170\n", {"沒有哪一欄是「體重」，無法匯入"}},
        {"a comma and a semicolon in one header", "日期,身高;體重\n2025-01-05,170;65\n",
         {"第 1 行：標題混用了兩種分隔符號" + quotedText("身高;體重") + "：請在整個檔案只用一種（逗號、分號或 Tab）分隔各欄"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const TRecordsImport import = importGuessed(c.bytes);
        EXPECT_EQ(import.Errors, c.errors);
        // The errors alone would not show that the good rows were dropped as well, as with the
        // first row of the file that has an unnamed column.
        EXPECT_TRUE(import.Records.empty());
    }
}

// A line of more columns than any table has is refused as it is read, and
// a header of them refuses the file, however long the line.
TEST(RecordsImport, RefusesALineOfMoreColumnsThanATableHas)
{
    // Three values, 200 more separators and the x make a row of 203 columns, beyond the 200 that
    // the message names.
    const String wide(kMostImportColumns, ',');
    EXPECT_EQ(importGuessed("日期,身高,體重\n2025-01-05,170,65" + wide + "x\n").Errors,
              std::vector<String>{"第 2 行：這一行超過 200 欄，不像是紀錄表的一行"});
    // A million separators in the header give one short message with no quoted text.
    EXPECT_EQ(importGuessed("日期,身高,體重" + String(1000000, ',') + "\n2025-01-05,170,65\n").Errors,
              std::vector<String>{"第 1 行：這一行超過 200 欄，不像是紀錄表的一行"});
    // Exactly on the limit: three names and 197 separators make 200 columns. The 197 without a
    // name hold no value in the row below, so they are passed over and the file is read without an
    // error.
    const String edge = "日期,身高,體重" + String(kMostImportColumns - 3, ',') + "\n2025-01-05,170,65\n";
    EXPECT_EQ(importGuessed(edge).Errors, std::vector<String>{}) << "a header of the most columns is read";
}
