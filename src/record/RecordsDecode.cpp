// Decoding a file to import. UTF-16 is decoded here, a code unit at a time;
// Big5 by the C library's iconv, whose Code Page 950 table is what Windows
// writes, so that no character set library is needed beside it.
#include "RecordsDecode.h"

#include "RecordsText.h"

#include <cerrno>
#include <iconv.h>

const char *const kEncodingsTried = "UTF-8、UTF-16、Big5";

namespace {

void appendUtf8(String &text, char32_t c)
{
    if (c < 0x80) {
        text += char(c);
    } else if (c < 0x800) {
        text += char(0xC0 | (c >> 6));
        text += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        text += char(0xE0 | (c >> 12));
        text += char(0x80 | ((c >> 6) & 0x3F));
        text += char(0x80 | (c & 0x3F));
    } else {
        text += char(0xF0 | (c >> 18));
        text += char(0x80 | ((c >> 12) & 0x3F));
        text += char(0x80 | ((c >> 6) & 0x3F));
        text += char(0x80 | (c & 0x3F));
    }
}

// The UTF-16 after a byte-order mark, in the order the mark gives; nullopt
// for an odd length or a surrogate without its pair.
std::optional<String> fromUtf16(const String &bytes, bool bigEndian)
{
    if (bytes.size() % 2 != 0)
        return std::nullopt;
    const auto unitAt = [&](std::size_t at) {
        const unsigned first = static_cast<unsigned char>(bytes[at]);
        const unsigned second = static_cast<unsigned char>(bytes[at + 1]);
        return char32_t(bigEndian ? first << 8 | second : second << 8 | first);
    };
    String text;
    text.reserve(bytes.size() * 3 / 2);
    for (std::size_t at = 2; at < bytes.size(); at += 2) {
        char32_t c = unitAt(at);
        if (c >= 0xDC00 && c <= 0xDFFF)
            return std::nullopt;
        if (c >= 0xD800 && c <= 0xDBFF) {
            at += 2;
            const char32_t low = at < bytes.size() ? unitAt(at) : 0;
            if (low < 0xDC00 || low > 0xDFFF)
                return std::nullopt;
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        }
        appendUtf8(text, c);
    }
    return text;
}

// bytes as Code Page 950; nullopt where a byte sequence is not a character
// of it, or where the C library has no such table.
std::optional<String> fromBig5(const String &bytes)
{
    const iconv_t convert = iconv_open("UTF-8", "CP950");
    if (convert == iconv_t(-1))
        return std::nullopt;
    String text(bytes.size() * 2 + 4, '\0');
    char *in = const_cast<char *>(bytes.data());
    std::size_t inLeft = bytes.size();
    char *out = text.data();
    std::size_t outLeft = text.size();
    // Every Big5 character of two bytes is at most three of UTF-8, and a
    // byte alone one, so the output cannot run short.
    const std::size_t done = iconv(convert, &in, &inLeft, &out, &outLeft);
    iconv_close(convert);
    if (done == std::size_t(-1) || inLeft != 0)
        return std::nullopt;
    text.resize(text.size() - outLeft);
    return text;
}

} // namespace

std::optional<TDecodedText> DecodeImportText(const String &bytes)
{
    // No text of these holds a zero byte but UTF-16, which is known by its
    // mark; without one, it is no table to read.
    const bool marked = bytes.compare(0, 2, "\xFF\xFE") == 0 || bytes.compare(0, 2, "\xFE\xFF") == 0;
    if (!marked && bytes.find('\0') != String::npos)
        return std::nullopt;
    const String utf8Mark = "\xEF\xBB\xBF";
    if (bytes.compare(0, utf8Mark.size(), utf8Mark) == 0) {
        const String text = bytes.substr(utf8Mark.size());
        return IsUtf8(text) ? std::optional<TDecodedText>({text, "UTF-8"}) : std::nullopt;
    }
    if (marked) {
        const std::optional<String> text = fromUtf16(bytes, bytes[0] == '\xFE');
        return text ? std::optional<TDecodedText>({*text, "UTF-16"}) : std::nullopt;
    }
    if (IsUtf8(bytes))
        return TDecodedText{bytes, "UTF-8"};
    if (const std::optional<String> text = fromBig5(bytes))
        return TDecodedText{*text, "Big5"};
    return std::nullopt;
}
