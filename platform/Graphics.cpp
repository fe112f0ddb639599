// Colours and character sets by the names a form definition gives them.
#include "Graphics.h"

#include <utility>

namespace {

// Spellings must match exactly, case included; a new colour constant can be read from a definition
// only once it has a row here.
const std::pair<const char *, TColor> kColorNames[] = {
    {"clBlack", clBlack},
    {"clMaroon", clMaroon},
    {"clGreen", clGreen},
    {"clNavy", clNavy},
    {"clRed", clRed},
    {"clBlue", clBlue},
    {"clWhite", clWhite},
    {"clWindowText", clWindowText},
    {"clBtnFace", clBtnFace},
    {"clInactiveBorder", clInactiveBorder},
    {"clGradientActiveCaption", clGradientActiveCaption},
};

const std::pair<const char *, TFontCharset> kCharsetNames[] = {
    {"ANSI_CHARSET", TFontCharset::Ansi},
    {"DEFAULT_CHARSET", TFontCharset::Default},
    {"SHIFTJIS_CHARSET", TFontCharset::ShiftJis},
    {"GB2312_CHARSET", TFontCharset::GB2312},
    {"CHINESEBIG5_CHARSET", TFontCharset::ChineseBig5},
    {"BALTIC_CHARSET", TFontCharset::Baltic},
};

// The result type comes from the table's own value type, so one search serves both colours and
// character sets.
template <class Table>
auto lookUp(const Table &table, const String &name) -> std::optional<decltype(table[0].second)>
{
    // Since name is a String, this compares characters, not pointers.
    for (const auto &[key, value] : table)
        if (name == key)
            return value;
    // An empty optional keeps an unknown name distinct from clBlack, whose value is 0.
    return std::nullopt;
}

} // namespace

// "clBtnFace" yields 0xFF00000F, still unresolved until ToQColor consults the palette.
std::optional<TColor> ColorFromName(const String &name)
{
    return lookUp(kColorNames, name);
}

std::optional<TFontCharset> CharsetFromName(const String &name)
{
    return lookUp(kCharsetNames, name);
}
