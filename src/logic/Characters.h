// UTF-8 a character at a time, and the characters a person would not see:
// one decoder and one list for the whole program, so that the logic's
// entries, the record's files and the windows' texts agree on what a
// character is and which ones hide.
#pragma once

#include "SysUtils.h"

// The character that begins at text[at] and its length in bytes; a length
// of 0 where no well-formed UTF-8 character begins there.
struct TCodePoint
{
    char32_t Value = 0;
    std::size_t Length = 0;
};
TCodePoint CodePointAt(const String &text, std::size_t at);

// Whether text is well-formed UTF-8: no stray or missing continuation
// bytes, no overlong form, no surrogate, nothing past U+10FFFF.
bool IsUtf8(const String &text);

// The kinds of character that take no room on screen, or that break a
// line or turn the direction of the text around them.
enum class TInvisible
{
    None,
    LineBreak,
    ZeroWidthSpace,
    ZeroWidthNoBreakSpace, // the byte-order mark
    Joiner,                // joiners, the word joiner and the invisible operators
    SoftHyphen,
    Direction, // marks, embeddings, overrides and isolates
    Control,
};
TInvisible InvisibleKind(char32_t c);
inline bool IsHiddenCharacter(char32_t c)
{
    return InvisibleKind(c) != TInvisible::None;
}

// The first hidden character of text, or 0 for none. Bytes that are not
// UTF-8 are passed over: a rule that such text breaks says the rest.
char32_t FirstHidden(const String &text);

