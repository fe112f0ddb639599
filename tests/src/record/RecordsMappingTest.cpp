#include "RecordsDecode.h"
#include "RecordsMapping.h"

#include <gtest/gtest.h>

namespace {

String rolesOf(const std::vector<String> &header)
{
    String shown;
    for (const TImportRole role : GuessRoles(header))
        shown += (shown.empty() ? "" : " ") + ImportRoleName(role);
    return shown;
}

// The guess from the names that exports use; a second column of one role
// is passed over rather than read twice, and a name with a unit not its
// own is no guess, while one in pounds or inches is, to be refused by name.
TEST(RecordsMapping, GuessesFromTheNamesExportsUse)
{
    const struct
    {
        std::vector<String> header;
        const char *roles;
    } cases[] = {
        {{"日期", "身高", "體重", "腰圍"}, "日期 身高 體重 腰圍"},
        {{"日期時間", "身高(公分)", "體重（公斤）", "腰圍(公分)", "年齡(歲)", "月數", "性別", "BMI"},
         "日期 身高 體重 腰圍 年齡 月數 性別 略過"},
        {{"dateTime", "weight", "waist", "water"}, "日期 體重 腰圍 略過"},
        {{"Date", "Weight (kg)", "Height [cm]", "Waist_cm"}, "日期 體重 身高 腰圍"},
        {{" DATE ", "Body Weight", "HEIGHT", "date"}, "日期 體重 身高 略過"},
        {{"timestamp", "weightkg", "Gewicht", ""}, "日期 體重 略過 略過"},
        {{"Weight (lb)", "Height (in)", "waist inches"}, "體重 身高 腰圍"},
        {{"Weight (g)", "Height (m)", "date of birth"}, "略過 略過 略過"},
        {{"weight trend", "bodyfat", "datetime"}, "略過 略過 日期"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.roles);
        EXPECT_EQ(rolesOf(c.header), c.roles);
    }
}

TEST(RecordsMapping, TellsOwnHeadersImperialUnitsAndLostNames)
{
    EXPECT_TRUE(IsOwnHeader({"日期", "身高", "體重", ""}));
    EXPECT_TRUE(IsOwnHeader({"姓名", "日期時間", "身高(公分)", "體重(公斤)", "BMI", "分類", "標準"}));
    EXPECT_FALSE(IsOwnHeader({"日期", "身高", "體重", "備註"}));
    for (const char *name : {"Weight (lb)", "weight_lbs", "體重(磅)", "Height(in)", "身高（英吋）", "Height [ft]"})
        EXPECT_TRUE(NamesImperialUnit(name)) << name;
    for (const char *name : {"Weight (kg)", "lbs", "inches", "Line", "Weight"})
        EXPECT_FALSE(NamesImperialUnit(name)) << name;
    for (const char *name : {"??", " ???? ", "? ?"})
        EXPECT_TRUE(IsLostName(name)) << name;
    for (const char *name : {"", "日期?", "?日期"})
        EXPECT_FALSE(IsLostName(name)) << name;
}

// The remembered text gives back the roles it was made of, and text of
// another header or of another version is no mapping.
TEST(RecordsMapping, RemembersRolesAsText)
{
    const std::vector<TImportRole> roles = {TImportRole::Skip, TImportRole::Date, TImportRole::Weight,
                                            TImportRole::Waist, TImportRole::Height};
    EXPECT_EQ(MappingFromText(MappingText(roles), roles.size()), roles);
    EXPECT_EQ(MappingFromText(MappingText(roles), roles.size() + 1), std::nullopt);
    EXPECT_EQ(MappingFromText("01x", 3), std::nullopt);
    EXPECT_EQ(MappingFromText("", 0), std::vector<TImportRole>{});
    EXPECT_NE(HeaderKey({"a,b"}), HeaderKey({"a", "b"}));
    EXPECT_EQ(HeaderKey({" date ", "weight"}), HeaderKey({"date", "weight "}));
}

// Bytes of each encoding, and of none: UTF-8 is never read as Big5, and a
// file that decodes as nothing gives nothing.
TEST(RecordsMapping, DecodesEachEncodingAndNothingElse)
{
    const struct
    {
        const char *what;
        String bytes;
        std::optional<String> text;
        const char *encoding;
    } cases[] = {
        {"UTF-8 with its mark", "\xEF\xBB\xBF日期", String("日期"), "UTF-8"},
        {"UTF-8 that is also Big5's bytes", "\xE5\xB6\xB8", String("嶸"), "UTF-8"},
        {"Big5", "\xA4\xE9\xB4\xC1", String("日期"), "Big5"},
        {"Big5 cut in its last character", "\xA4\xE9\xB4", std::nullopt, ""},
        {"a byte no encoding has", "\xFF\xFF\xFF", std::nullopt, ""},
        {"a mark of UTF-8 before Big5", "\xEF\xBB\xBF\xA4\xE9", std::nullopt, ""},
        {"a zero byte without a mark", String("1\0,2", 4), std::nullopt, ""},
        {"UTF-16, a pair of surrogates", String("\xFF\xFE\x3D\xD8\x00\xDE", 6), String("\U0001F600"), "UTF-16"},
        {"UTF-16, a low surrogate first", String("\xFF\xFE\x00\xDE\x3D\xD8", 6), std::nullopt, ""},
        {"UTF-16, a mark alone", "\xFE\xFF", String(""), "UTF-16"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<TDecodedText> decoded = DecodeImportText(c.bytes);
        EXPECT_EQ(decoded ? std::optional<String>(decoded->Text) : std::nullopt, c.text);
        EXPECT_STREQ(decoded ? decoded->Encoding.c_str() : "", c.encoding);
    }
}

} // namespace
