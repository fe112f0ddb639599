// UTF-8 as the record's files hold it, for the record's own sources: is a
// text well formed, its characters one at a time, and which of them a
// person would not see.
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

// A character that shows as nothing, or that breaks a line or turns the
// direction of the text around it: controls, line and paragraph
// separators, zero-width characters, direction marks, embeddings and
// isolates, the soft hyphen and the byte-order mark.
bool IsHiddenCharacter(char32_t c);
