/*
 * Checks text-to-integer conversion and blank trimming against tables of cases. Two parameterised
 * suites split the number texts: one compares each accepted text with its value, the other expects
 * EConvertError with its exact message. Spaces in front of a number are accepted but none after
 * it, while TrimBlanks strips both ends.
 */
#include "SysUtils.h"

#include <gtest/gtest.h>

namespace {

struct Accepted
{
    const char *text;
    int value;
};

class StrToIntAccepts : public ::testing::TestWithParam<Accepted> {};

TEST_P(StrToIntAccepts, GivesTheValue)
{
    EXPECT_EQ(StrToInt(GetParam().text), GetParam().value) << "text: [" << GetParam().text << "]";
}

// Hexadecimal digits fill 32 bits and the sign applies afterwards: $FFFFFFFF is -1, so -$FFFFFFFF
// gives 1. Leading zeros do not count towards the width, so $000000000FF is 255. Decimal texts do
// not wrap; 2147483648 is among the refused ones.
INSTANTIATE_TEST_SUITE_P(Texts, StrToIntAccepts, ::testing::Values(
    Accepted{"0", 0},
    Accepted{"170", 170},
    Accepted{" 170", 170},
    Accepted{"    65", 65},
    Accepted{"+65", 65},
    Accepted{"-170", -170},
    Accepted{"  -7", -7},
    Accepted{"000170", 170},
    Accepted{"2147483647", 2147483647},
    Accepted{"-2147483648", -2147483647 - 1},
    Accepted{"$AA", 170},
    Accepted{"xAA", 170},
    Accepted{"XaA", 170},
    Accepted{"0xaa", 170},
    Accepted{"0XAA", 170},
    Accepted{"-$10", -16},
    Accepted{"+0x10", 16},
    Accepted{"$FFFFFFFF", -1},
    Accepted{"$80000000", -2147483647 - 1},
    Accepted{"$7FFFFFFF", 2147483647},
    Accepted{"-$FFFFFFFF", 1},
    Accepted{"$000000000FF", 255}));

class StrToIntRefuses : public ::testing::TestWithParam<const char *> {};

// Every refusal quotes the text exactly as typed, whatever it holds.
TEST_P(StrToIntRefuses, RaisesEConvertErrorQuotingTheText)
{
    const String text = GetParam();
    try {
        StrToInt(text);
        FAIL() << "accepted [" << text << "]";
    } catch (const EConvertError &e) {
        // A text such as %s%n%x must come back unchanged, which fails if the message is built by
        // using it as a format string.
        EXPECT_EQ(e.Message, "'" + text + "' is not a valid integer value");
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, StrToIntRefuses, ::testing::Values(
    "", " ", "   ", "170 ", "\t170", "1 70", "1.70", "170cm", "+", "-", "+-1", "--1", "- 1",
    "$", "x", "0x", "$G", "0x1G", "$-1", "$ 1", "2147483648", "-2147483649", "99999999999999999999",
    "$100000000", "0x1FFFFFFFF", "１７０", "一七〇", "%s%n%x", "<b>1</b>", "170\n"));

// Spaces and tabs go from both ends; anything else, a full-width space or
// a line break among them, stays, as it is not a blank typed around a
// figure.
TEST(TrimBlanks, TakesSpacesAndTabsFromBothEndsAlone)
{
    const std::pair<const char *, const char *> cases[] = {
        {" 2015-03-02\t", "2015-03-02"}, {"\t \t", ""}, {"", ""}, {"1 70", "1 70"},
        {"\u3000170", "\u3000170"},        {"170\n", "170\n"},
    };
    for (const auto &[text, trimmed] : cases)
        EXPECT_EQ(TrimBlanks(text), trimmed) << text;
}

} // namespace
