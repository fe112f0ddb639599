// Differential fuzzing of StrToInt against an oracle written apart from it:
// the oracle splits the text into blanks, sign, prefix and digits first and
// lets std::from_chars read the digits. Any disagreement, any exception other
// than EConvertError, and any message that does not quote the text traps.
#include "SysUtils.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

namespace {

std::optional<std::int32_t> oracle(std::string_view text)
{
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos)
        return std::nullopt;
    std::string_view rest = text.substr(start);

    bool negative = false;
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    int base = 10;
    for (std::string_view prefix : {"0x", "0X", "$", "x", "X"})
        if (rest.substr(0, prefix.size()) == prefix) {
            base = 16;
            rest.remove_prefix(prefix.size());
            break;
        }
    const std::string_view digits = base == 16 ? "0123456789abcdefABCDEF" : "0123456789";
    if (rest.empty() || rest.find_first_not_of(digits) != std::string_view::npos)
        return std::nullopt;

    std::uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), magnitude, base);
    if (error != std::errc() || end != rest.data() + rest.size())
        return std::nullopt;
    if (base == 16) {
        if (magnitude > 0xFFFFFFFFu)
            return std::nullopt;
        const std::uint32_t bits = negative ? 0u - std::uint32_t(magnitude) : std::uint32_t(magnitude);
        return std::int32_t(bits);
    }
    if (negative)
        return magnitude <= 2147483648u ? std::optional<std::int32_t>(std::int32_t(-std::int64_t(magnitude)))
                                        : std::nullopt;
    return magnitude <= 2147483647u ? std::optional<std::int32_t>(std::int32_t(magnitude)) : std::nullopt;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const String text(reinterpret_cast<const char *>(data), size);
    const std::optional<std::int32_t> expected = oracle(text);
    try {
        const int value = StrToInt(text);
        if (!expected || *expected != value)
            __builtin_trap();
    } catch (const EConvertError &e) {
        if (expected || e.Message != "'" + text + "' is not a valid integer value")
            __builtin_trap();
    } catch (...) {
        __builtin_trap();
    }
    return 0;
}
