#include "Texts.h"

#include <gtest/gtest.h>

namespace {

// What people type around and inside a name, and what finding it must see
// past: blanks of every kind at its ends, accents typed two ways; and what
// it must leave alone: blanks inside, invisible characters that are no
// spaces, bytes that are not UTF-8.
TEST(Texts, TrimmedTakesEverySpaceAroundAndComposedJoinsAccents)
{
    const struct
    {
        const char *what;
        String text;
        String trimmed;
        String composed;
    } cases[] = {
        {"plain", "林大華", "林大華", "林大華"},
        {"ASCII blanks and breaks", " \t林大華\r\n ", "林大華", " \t林大華\r\n "},
        {"full-width space", "\u3000林大華\u3000", "林大華", "\u3000林大華\u3000"},
        {"no-break spaces", "\u00A0林大華\u202F", "林大華", "\u00A0林大華\u202F"},
        {"blanks inside stay", " 林 大華 ", "林 大華", " 林 大華 "},
        {"only blanks", " \u3000 ", "", " \u3000 "},
        {"empty", "", "", ""},
        {"zero-width space and BOM are no spaces", "\u200B林\uFEFF", "\u200B林\uFEFF", "\u200B林\uFEFF"},
        {"e and a combining acute", "Rene\u0301 ", "Rene\u0301", "Ren\u00E9 "},
        {"é already composed", "Ren\u00E9", "Ren\u00E9", "Ren\u00E9"},
        {"Hangul jamo", "\u1100\u1161", "\u1100\u1161", "\uAC00"},
        {"CJK compatibility ideograph", "\uF900", "\uF900", "\u8C48"},
        {"four-byte character", " 𠮷田 ", "𠮷田", " 𠮷田 "},
        {"not UTF-8", " \xFF\xFE ", " \xFF\xFE ", " \xFF\xFE "},
        {"a cut sequence", "e\xCC", "e\xCC", "e\xCC"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Trimmed(c.text), c.trimmed);
        EXPECT_EQ(Composed(c.text), c.composed);
    }
}

} // namespace
