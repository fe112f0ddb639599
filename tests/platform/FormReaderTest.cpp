/*
 * Checks the form definition reader from both sides. One test reads a well-formed source and walks
 * the resulting tree of objects, properties and values. The parameterized suite feeds in one
 * broken source at a time and expects an EReadError that carries the line at fault both as a
 * number and in its message. Lines count from 1.
 */
#include "FormReader.h"

#include <gtest/gtest.h>

namespace {

TEST(FormReader, ReadsObjectsPropertiesAndValues)
{
    const TFormObject root = ReadFormDefinition(
        "// a comment\n"
        "object Form1: TForm1\n"
        "  Left = -5\n"
        "  Caption = 'It''s 分析'\n"
        "  Font.Style = [fsBold, fsItalic]\n"
        "  Empty = []\n"
        "  Color = clMaroon\n"
        "  object Box: TGroupBox\n"
        "    object Inner: TLabel\r\n"
        "    end\n"
        "  end\n"
        "end\n");

    EXPECT_EQ(root.name, "Form1");
    EXPECT_EQ(root.className, "TForm1");
    EXPECT_EQ(root.line, 2);
    // Asserted rather than expected, since the indexing below would run past the end of a shorter
    // list.
    ASSERT_EQ(root.properties.size(), 5u);
    EXPECT_EQ(root.properties[0].value.integer, -5);
    EXPECT_EQ(root.properties[1].value.text, "It's 分析");
    EXPECT_EQ(root.properties[1].line, 4);
    EXPECT_EQ(root.properties[2].name, "Font.Style");
    EXPECT_EQ(root.properties[2].value.items, (std::vector<String>{"fsBold", "fsItalic"}));
    EXPECT_TRUE(root.properties[3].value.items.empty());
    EXPECT_EQ(root.properties[4].value.kind, TFormValue::Kind::Identifier);
    ASSERT_EQ(root.children.size(), 1u);
    ASSERT_EQ(root.children[0].children.size(), 1u);
    EXPECT_EQ(root.children[0].children[0].name, "Inner");
    EXPECT_EQ(root.children[0].children[0].line, 9);
}

struct Broken
{
    const char *source;
    int line;
    // A fragment to be found anywhere in the message, so the rest of the wording can change
    // freely.
    const char *says;
};

class FormReaderRefuses : public ::testing::TestWithParam<Broken> {};

TEST_P(FormReaderRefuses, NamesTheLine)
{
    try {
        ReadFormDefinition(GetParam().source);
        FAIL() << "accepted:\n" << GetParam().source;
    } catch (const EReadError &e) {
        EXPECT_EQ(e.Line, GetParam().line) << e.Message;
        EXPECT_NE(e.Message.find(GetParam().says), String::npos) << e.Message;
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // a prefix.
        EXPECT_EQ(e.Message.rfind("line " + std::to_string(GetParam().line) + ": ", 0), 0u) << e.Message;
    }
}

// An unclosed object is reported at the line that opened it, not where the source ends. The
// refused numbers have 19 digits, with or without a sign. The last source opens 34 objects: the
// root and 32 levels below it pass, and the next one fails on its own line, before any missing
// 'end' is noticed.
INSTANTIATE_TEST_SUITE_P(Sources, FormReaderRefuses, ::testing::Values(
    Broken{"", 1, "empty"},
    Broken{"object Form1: TForm1\n  Left = 1\n", 1, "no 'end'"},
    Broken{"object Form1 TForm1\nend\n", 1, "':'"},
    Broken{"object Form1: TForm1\n  Caption = 'open\nend\n", 2, "closing apostrophe"},
    Broken{"object Form1: TForm1\n  Left 5\nend\n", 2, "'='"},
    Broken{"object Form1: TForm1\n  Left =\nend\n", 2, "value"},
    Broken{"object Form1: TForm1\n  Left = 5 6\nend\n", 2, "unexpected"},
    Broken{"object Form1: TForm1\n  Left = 12px\nend\n", 2, "after a number"},
    Broken{"object Form1: TForm1\n  Left = 1234567890123456789\nend\n", 2, "more than 18 digits"},
    Broken{"object Form1: TForm1\n  Left = -1234567890123456789\nend\n", 2, "more than 18 digits"},
    Broken{"object Form1: TForm1\n  Style = [a b]\nend\n", 2, "set"},
    Broken{"object Form1: TForm1\nend\nend\n", 3, "nothing may follow"},
    Broken{"Left = 1\n", 1, "'object'"},
    Broken{"object a: T\n" "object b: T\n" "object c: T\n" "object d: T\n" "object e: T\n" "object f: T\n"
           "object g: T\n" "object h: T\n" "object i: T\n" "object j: T\n" "object k: T\n" "object l: T\n"
           "object m: T\n" "object n: T\n" "object o: T\n" "object p: T\n" "object q: T\n" "object r: T\n"
           "object s: T\n" "object t: T\n" "object u: T\n" "object v: T\n" "object w: T\n" "object x: T\n"
           "object y: T\n" "object z: T\n" "object A: T\n" "object B: T\n" "object C: T\n" "object D: T\n"
           "object E: T\n" "object F: T\n" "object G: T\n" "object H: T\n",
           34, "nest more than 32 deep"}));

} // namespace
