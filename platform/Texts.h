// Text as people type it: the same words with blanks around them, or with
// an accented letter written as one character or as a letter and its
// combining mark, are to be found as one. The header speaks UTF-8 alone;
// the work is Qt Core's, in the library of the user's files, which a part
// of a program that keeps what people type links without widgets.
#pragma once

#include "SysUtils.h"

// The text without the white space around it: the ASCII blanks and line
// breaks, and every space separator of Unicode, among them the full-width
// space U+3000 of Chinese input and the no-break spaces U+00A0 and U+202F.
// Invisible characters that are not spaces (a zero-width space, a
// byte-order mark) stay. Text that is not valid UTF-8 is returned as it is,
// so that two different byte strings never become one.
String Trimmed(const String &text);

// The text in Unicode's normalisation form C, in which "é" typed as e and
// U+0301 and "é" typed as one character are the same bytes. Text that is
// not valid UTF-8 is returned as it is.
String Composed(const String &text);
