/*
 * Decodes UTF-8 a character at a time and sorts code points into the kinds that do not show.
 * CodePointAt is the base of it: IsUtf8 and FirstHidden walk a text by the lengths it returns, and
 * differ in what they do at a length of 0, where the one gives up and the other steps a byte on.
 */
#include "Characters.h"

// The lead byte is read before any check of length, so at must be below text.size(); the loops of
// IsUtf8 and FirstHidden keep to that.
TCodePoint CodePointAt(const String &text, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80)
        return {lead, 1};
    // The length a lead byte announces, and the least value of that length,
    // below which the form is overlong.
    std::size_t length = 0;
    char32_t least = 0;
    // Leads outside these ranges leave length at 0 and are refused: 80 to BF are continuation
    // bytes, C0 and C1 could begin nothing but overlong forms, and F5 on would pass U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2, least = 0x80;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3, least = 0x800;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4, least = 0x10000;
    if (length == 0 || at + length > text.size())
        return {};
    // The shift keeps the lead's own bits of the value: 0x1F for two bytes, 0x0F for three, 0x07
    // for four. E2 82 AC thus starts at 2, becomes 0x82 and ends as 0x20AC.
    char32_t value = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(at + k) & 0xC0) != 0x80)
            return {};
        value = (value << 6) | (byte(at + k) & 0x3F);
    }
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return {};
    return {value, length};
}

bool IsUtf8(const String &text)
{
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = CodePointAt(text, at).Length;
        if (length == 0)
            return false;
        at += length;
    }
    return true;
}

TInvisible InvisibleKind(char32_t c)
{
    // This has to come before the test for Control, whose range below 0x20 holds the line feed and
    // the carriage return too.
    if (c == '\n' || c == '\r' || c == 0x2028 || c == 0x2029)
        return TInvisible::LineBreak;
    if (c == 0x200B)
        return TInvisible::ZeroWidthSpace;
    if (c == 0xFEFF)
        return TInvisible::ZeroWidthNoBreakSpace;
    if (c == 0x200C || c == 0x200D || (c >= 0x2060 && c <= 0x2065))
        return TInvisible::Joiner;
    if (c == 0x00AD)
        return TInvisible::SoftHyphen;
    if (c == 0x200E || c == 0x200F || c == 0x061C || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069))
        return TInvisible::Direction;
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
        return TInvisible::Control;
    return TInvisible::None;
}

char32_t FirstHidden(const String &text)
{
    for (std::size_t at = 0; at < text.size();) {
        const TCodePoint c = CodePointAt(text, at);
        if (c.Length && IsHiddenCharacter(c.Value))
            return c.Value;
        // At a malformed byte the length is 0, so the step of 1 keeps the loop moving and lets it
        // find the next character that decodes.
        at += c.Length ? c.Length : 1;
    }
    return 0;
}
