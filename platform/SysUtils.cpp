#include "SysUtils.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstdint>

namespace {

// The value of each byte as a digit in base 16, or -1; one look-up per
// character keeps the conversion as fast as the C library's.
constexpr auto kHexDigits = [] {
    std::array<signed char, 256> table{};
    for (auto &entry : table)
        entry = -1;
    for (int c = '0'; c <= '9'; ++c)
        table[c] = static_cast<signed char>(c - '0');
    for (int c = 'a'; c <= 'f'; ++c)
        table[c] = static_cast<signed char>(c - 'a' + 10);
    for (int c = 'A'; c <= 'F'; ++c)
        table[c] = static_cast<signed char>(c - 'A' + 10);
    return table;
}();

int hexDigitValue(char c)
{
    return kHexDigits[static_cast<unsigned char>(c)];
}

[[noreturn]] void raiseNotAnInteger(const String &text)
{
    // The typed text is concatenated, never used as a format: a "%s" typed
    // by the user must come back as it was typed.
    throw EConvertError("'" + text + "' is not a valid integer value", text);
}

} // namespace

int StrToInt(const String &text)
{
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && text[i] == ' ')
        ++i;

    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }

    bool hex = false;
    if (i < n && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }

    if (i == n)
        raiseNotAnInteger(text);

    // Accumulate the magnitude in 64 bits; any digit past the limit fails
    // before the accumulator can overflow.
    const std::uint64_t limit = hex ? 0xFFFFFFFFull
                                    : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    const int base = hex ? 16 : 10;
    std::uint64_t magnitude = 0;
    for (; i < n; ++i) {
        const int digit = hex ? hexDigitValue(text[i])
                              : (text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : -1);
        if (digit < 0)
            raiseNotAnInteger(text);
        magnitude = magnitude * base + static_cast<std::uint64_t>(digit);
        if (magnitude > limit)
            raiseNotAnInteger(text);
    }

    // A hexadecimal number is a bit pattern, so $FFFFFFFF is -1 and a sign
    // negates that pattern modulo 2^32.
    std::uint32_t bits = static_cast<std::uint32_t>(magnitude);
    if (negative)
        bits = 0u - bits;
    return static_cast<std::int32_t>(bits);
}

void ProgrammingError(const String &message)
{
    std::fprintf(stderr, "Programming error: %s\n", message.c_str());
    std::fflush(stderr);
    std::abort();
}

String TrimBlanks(const String &text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == String::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") + 1 - first);
}

String Isolated(const String &text)
{
    // U+2068 FIRST STRONG ISOLATE and U+2069 POP DIRECTIONAL ISOLATE.
    return "\u2068" + text + "\u2069";
}
