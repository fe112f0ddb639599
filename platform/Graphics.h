// Colours and fonts as a form definition names them.
#pragma once

#include "SysUtils.h"

#include <cstdint>
#include <optional>

// A colour is either a fixed RGB value, stored as 0x00BBGGRR, or one of the
// desktop's system colours, marked by the top byte 0xFF and resolved from the
// desktop palette when it is used.
using TColor = std::uint32_t;

constexpr TColor RGBColor(int red, int green, int blue)
{
    return TColor(red & 0xFF) | TColor(green & 0xFF) << 8 | TColor(blue & 0xFF) << 16;
}

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clNavy = 0x800000;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clWhite = 0xFFFFFF;

constexpr TColor clWindowText = 0xFF000008;
constexpr TColor clBtnFace = 0xFF00000F;
constexpr TColor clInactiveBorder = 0xFF00000B;
constexpr TColor clGradientActiveCaption = 0xFF00001B;

// Looks a colour up by its name in a form definition ("clMaroon").
std::optional<TColor> ColorFromName(const String &name);

// Character sets of a font. They are kept because a definition names them;
// the toolkit picks glyphs by the text itself, so they change nothing shown.
enum class TFontCharset : std::uint8_t {
    Ansi = 0,
    Default = 1,
    ShiftJis = 128,
    GB2312 = 134,
    ChineseBig5 = 136,
    Baltic = 186,
};
std::optional<TFontCharset> CharsetFromName(const String &name);

struct TFontStyles
{
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
};

struct TFont
{
    String Name = "MS Sans Serif";
    int Height = 11; // the character height in pixels, without internal leading
    TColor Color = clWindowText;
    TFontCharset Charset = TFontCharset::Default;
    TFontStyles Style;
};
