// The text of a file to import, in whichever encoding a spreadsheet or an
// app saved it: UTF-8 (with or without a byte-order mark), UTF-16 with a
// byte-order mark (a spreadsheet's "Unicode text"), and Big5 as Code Page
// 950 (what Excel on a Traditional Chinese Windows saves as CSV). Whatever
// it was, the rest of the import reads UTF-8.
#pragma once

#include "SysUtils.h"

#include <optional>

struct TDecodedText
{
    String Text;     // UTF-8, without a byte-order mark
    String Encoding; // the encoding read, as the user's report names it: "UTF-8", "UTF-16", "Big5"
};

// The encodings tried, in the order they are tried, for a message that
// names them.
extern const char *const kEncodingsTried;

// bytes read as the first encoding above that decodes them whole; nullopt
// when none does, and for a zero byte outside UTF-16. A file that is UTF-8
// is never read as Big5.
std::optional<TDecodedText> DecodeImportText(const String &bytes);
