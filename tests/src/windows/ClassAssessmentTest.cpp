// The batch assessment without a display: this program links GoogleTest's
// own main and starts no toolkit.
#include "ClassAssessment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

TClassLine line(TSex sex, TDate birth, TDate day, std::optional<int> height, std::optional<int> weight)
{
    TClassLine l;
    l.Sex = sex;
    l.Birth = birth;
    l.Day = day;
    l.HeightTenths = height;
    l.WeightTenths = weight;
    return l;
}

String joinedCells(const std::vector<String> &cells)
{
    String text;
    for (std::size_t i = 0; i < cells.size(); ++i)
        text += (i ? " | " : "") + cells[i];
    return text;
}

// 月齡, BMI, 分類, BMI Z, 身高 Z, 體重 Z, 註記: each only where it applies.
// The z-scores are those the WHO's method gives, computed apart by the
// functions of tests/src/logic/who_expected.py (the BMI beside them is the
// program's, cut to two decimals; the z-score is of the exact BMI); under
// 2 the WHO's words stand in for the category, and a flagged value says so.
TEST(ClassAssessment, EachLineGetsWhatItsMeasurementsAllow)
{
    const TDate day{2025, 3, 1};
    const struct
    {
        TClassLine line;
        const char *cells;
    } cases[] = {
        {line(TSex::Male, {2016, 9, 1}, day, 1305, 280), "101.95 | 16.44 | 正常範圍 | 0.34 | 0.10 | 0.31 | "},
        {line(TSex::Female, {2017, 1, 15}, day, 1210, std::nullopt), "97.48 |  |  |  | -1.08 |  | "},
        {line(TSex::Male, {2016, 5, 20}, day, std::nullopt, 352), "105.36 |  |  |  |  | 1.53 | "},
        {line(TSex::Female, {2024, 1, 10}, day, 780, 115), "13.67 | 18.90 |  | 1.74 | 0.75 | 1.67 | "},
        {line(TSex::Female, {2024, 1, 10}, day, 780, 140),
         "13.67 | 23.01 |  | 3.86 | 0.75 | 3.18 | WHO：肥胖（Z > +3）；WHO：可能有生長問題（Z > +3）"},
        {line(TSex::Male, {2024, 6, 1}, day, 700, 70),
         "8.97 | 14.28 |  | -2.34 | -0.86 | -2.18 | WHO：消瘦（Z < -2）；WHO：體重不足（Z < -2）"},
        {line(TSex::Male, {2024, 6, 1}, day, 630, 62),
         "8.97 | 15.62 |  | -1.18 | -3.98 | -3.24 | WHO：嚴重發育遲緩（Z < -3）；WHO：嚴重體重不足（Z < -3）"},
        {line(TSex::Male, {2006, 1, 1}, day, 1700, 600), "229.95 | 20.76 | 正常範圍 |  |  |  | "},
        {line(TSex::Male, {2016, 9, 1}, day, 900, 800),
         "101.95 | 98.76 | 肥胖 | 24.87 | -6.85 | 7.60 | BMI Z 超出 WHO 的合理範圍，請確認測量值；身高 Z 超出 WHO "
         "的合理範圍，請確認測量值；體重 Z 超出 WHO 的合理範圍，請確認測量值"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(joinedCells(AssessClassLine(c.line)), c.cells);

    TClassLine unread = line(TSex::None, {2016, 9, 1}, day, 1305, 280);
    unread.Faults = {"性別沒有填"};
    EXPECT_EQ(joinedCells(AssessClassLine(unread)), " |  |  |  |  |  | 性別沒有填");
}

struct TFolder
{
    fs::path path;
    TFolder()
    {
        String pattern = (fs::temp_directory_path() / "bmi-class-XXXXXX").string();
        EXPECT_NE(mkdtemp(pattern.data()), nullptr);
        path = pattern;
    }
    ~TFolder() { fs::remove_all(path); }
    String write(const char *name, const String &text) const
    {
        std::ofstream(path / name, std::ios::binary) << text;
        return (path / name).string();
    }
};

String readAll(const String &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The command's status: 0 when every line was read, 1 with each unreadable
// line named, the output written whole either way; 1 and nothing written
// when the file cannot be assessed or saved; 2 for other arguments.
TEST(ClassAssessment, TheCommandsStatusAndWords)
{
    const TFolder folder;
    const String good = folder.write("good.csv", "性別,出生日期,日期,身高,體重\n男,2016-09-01,2025-03-01,130.5,28\n");
    const String bad = folder.write("bad.csv", "性別,出生日期,日期,身高,體重\n男,2016-09-01,2025-03-01,130.5,28\n"
                                               "Y,2016-09-01,2025-03-01,130,28\n女,2016-09-01,2025-03-01,,\n");
    const String refused = folder.write("refused.csv", "身高,體重\n130,28\n");
    const String out = (folder.path / "out.csv").string();

    std::ostringstream err;
    EXPECT_EQ(AssessCommand({good, out}, err), 0);
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(readAll(out), "\xEF\xBB\xBF性別,出生日期,日期,身高,體重,月齡,BMI,分類,BMI Z,身高 Z,體重 Z,註記\r\n"
                            "男,2016-09-01,2025-03-01,130.5,28,101.95,16.44,正常範圍,0.34,0.10,0.31,\r\n");

    err.str("");
    EXPECT_EQ(AssessCommand({bad, out}, err), 1);
    EXPECT_EQ(err.str(), "第 3 行：性別「\u2068Y\u2069」不是男／女、M／F 或 1／2\n第 4 行：沒有填身高或體重\n");
    const String written = readAll(out);
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 4);

    err.str("");
    EXPECT_EQ(AssessCommand({refused, out}, err), 1);
    EXPECT_NE(err.str().find("無法評估「" + refused + "」：第一行的標題缺少「性別」欄"), String::npos) << err.str();
    EXPECT_EQ(readAll(out), written);

    err.str("");
    const String nowhere = (folder.path / "missing" / "out.csv").string();
    EXPECT_EQ(AssessCommand({good, nowhere}, err), 1);
    EXPECT_NE(err.str().find("無法寫入「" + nowhere + "」"), String::npos) << err.str();
    EXPECT_FALSE(fs::exists(nowhere));

    for (const std::vector<String> &arguments : std::vector<std::vector<String>>{{}, {good}, {good, out, out}, {good, ""}}) {
        err.str("");
        EXPECT_EQ(AssessCommand(arguments, err), 2);
        EXPECT_EQ(err.str(), "用法：BMI --assess 輸入.csv 輸出.csv\n");
    }
}

} // namespace
