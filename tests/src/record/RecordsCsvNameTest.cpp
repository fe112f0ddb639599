/*
 * Pins down how a person's name and a day become an export's file name, by comparing whole names
 * byte for byte. The first test covers which characters are replaced, trimmed or left alone; the
 * second covers names too long to fit. Both use one fixed day, so the suffix is the same
 * throughout.
 */
#include "RecordsCsvName.h"

#include "RecordsText.h"

#include <gtest/gtest.h>

namespace {

TEST(ExportFileName, IsTheNameAndTheDayFitForAnySystemsFileName)
{
    const TDate day{2026, 12, 16};
    const String suffix = "-BMI紀錄-2026-12-16.csv";
    // Unfit characters become one underscore each, so "\r\n" gives two, while blanks and dots are
    // dropped only at the front and blanks at the end. A name with nothing left also loses the
    // suffix's leading hyphen.
    const struct
    {
        String name;
        String file;
    } cases[] = {
        {"陳小美", "陳小美" + suffix},
        {"  陳 小美\u3000 ", "陳 小美" + suffix},
        {"a/b\\c:d*e?f\"g<h>i|j", "a_b_c_d_e_f_g_h_i_j" + suffix},
        {"陳\t大\r\n文\x7F", "陳_大__文_" + suffix},
        {"王\u202Evsc.exe", "王_vsc.exe" + suffix},
        {"\u200B陳\u2066x\u2069", "_陳_x_" + suffix},
        {".陳", "陳" + suffix},
        {" . ..bashrc", "bashrc" + suffix},
        {"陳.大文.", "陳.大文." + suffix},
        {"%s$(rm -rf ~)", "%s$(rm -rf ~)" + suffix},
        {"-rf", "-rf" + suffix},
        {"שלום עליכם", "שלום עליכם" + suffix},
        {"𠮷田", "𠮷田" + suffix},
        {"陳\xFF大", "陳_大" + suffix},
        {"", "BMI紀錄-2026-12-16.csv"},
        {" \t. ", "BMI紀錄-2026-12-16.csv"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ExportFileName(c.name, day), c.file);
    }
}

// At most 255 bytes, cut between characters whatever their length, the
// suffix kept whole and no blank left where the name was cut.
TEST(ExportFileName, IsCutToTheMostAFileNameMayBeBetweenCharacters)
{
    const TDate day{2026, 12, 16};
    const String suffix = "-BMI紀錄-2026-12-16.csv"; // 25 bytes: 230 are left for the name
    const auto repeated = [](const char *text, int times) {
        String all;
        for (int i = 0; i < times; ++i)
            all += text;
        return all;
    };
    const String han = repeated("陳", 100); // three bytes each
    // For "abc", 76 Han characters would make 3 + 228 = 231 bytes, one over 230, so 75 stay. In
    // the last row the cut at 230 leaves one trailing blank, which goes too, giving 229.
    const struct
    {
        String name;
        String kept;
    } cases[] = {
        {String(230, 'a'), String(230, 'a')},
        {String(231, 'a'), String(230, 'a')},
        {han, han.substr(0, 76 * 3)},
        {"a" + han, "a" + han.substr(0, 76 * 3)},
        {"ab" + han, "ab" + han.substr(0, 76 * 3)},
        {"abc" + han, "abc" + han.substr(0, 75 * 3)},
        {String(57, 'a') + repeated("𠮷", 44), String(57, 'a') + repeated("𠮷", 43)}, // four bytes each
        {String(229, 'a') + "  b", String(229, 'a')},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.size());
        const String file = ExportFileName(c.name, day);
        EXPECT_EQ(file, c.kept + suffix);
        EXPECT_LE(file.size(), 255u);
        // A cut inside a character would leave a partial sequence, which is not UTF-8.
        EXPECT_TRUE(IsUtf8(file));
    }
}

} // namespace
