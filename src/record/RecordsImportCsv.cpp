// Reading the text of an imported CSV file: its encoding, its quoting and
// its lines, without judging what the fields say.
#include "RecordsImportCsv.h"

namespace {

// The code point that begins at text[at] and its length in bytes; a length
// of 0 where no well-formed UTF-8 character begins there.
struct TCodePoint
{
    char32_t Value = 0;
    std::size_t Length = 0;
};

TCodePoint codePointAt(const String &text, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80)
        return {lead, 1};
    // The length a lead byte announces, and the least value of that length,
    // below which the form is overlong.
    std::size_t length = 0;
    char32_t least = 0;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2, least = 0x80;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3, least = 0x800;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4, least = 0x10000;
    if (length == 0 || at + length > text.size())
        return {};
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

// A character that a message would show as nothing, or that would break
// its line or turn its direction: controls, line and paragraph separators,
// zero-width characters, direction marks, embeddings and isolates, and the
// byte-order mark.
bool hiddenInMessage(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x00AD || c == 0x061C || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x2069) || c == 0xFEFF;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

bool IsUtf8(const String &text)
{
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = codePointAt(text, at).Length;
        if (length == 0)
            return false;
        at += length;
    }
    return true;
}

String QuotedField(const String &text)
{
    String shown;
    std::size_t characters = 0;
    for (std::size_t at = 0; at < text.size(); ++characters) {
        if (characters == kQuotedLength) {
            shown += "…";
            break;
        }
        const TCodePoint c = codePointAt(text, at);
        // Only checked text reaches here; a broken byte shows as what it is not.
        const std::size_t length = c.Length ? c.Length : 1;
        shown += c.Length && !hiddenInMessage(c.Value) ? text.substr(at, length) : String("\uFFFD");
        at += length;
    }
    return "「" + Isolated(shown) + "」";
}

String Trimmed(const String &text)
{
    std::size_t first = 0;
    std::size_t end = text.size();
    while (first < end && isBlank(text[first]))
        ++first;
    while (end > first && isBlank(text[end - 1]))
        --end;
    return text.substr(first, end - first);
}

bool TCsvReader::Next(TCsvRow &row)
{
    while (at_ < text_.size()) {
        row = ReadRow();
        if (!row.Fault.empty())
            return true;
        for (const String &field : row.Fields)
            if (!Trimmed(field).empty())
                return true;
    }
    return false;
}

bool TCsvReader::SkipLineBreak()
{
    if (at_ >= text_.size() || (text_[at_] != '\r' && text_[at_] != '\n'))
        return false;
    if (text_[at_] == '\r' && at_ + 1 < text_.size() && text_[at_ + 1] == '\n')
        ++at_;
    ++at_;
    ++line_;
    return true;
}

void TCsvReader::SkipToLineEnd()
{
    while (at_ < text_.size() && !SkipLineBreak())
        ++at_;
}

TCsvRow TCsvReader::ReadRow()
{
    TCsvRow row;
    row.Line = line_;
    String field;
    for (;;) {
        if (at_ >= text_.size() || SkipLineBreak()) {
            row.Fields.push_back(field);
            return row;
        }
        const char c = text_[at_];
        if (c == separator_) {
            row.Fields.push_back(std::move(field));
            field.clear();
            ++at_;
        } else if (c == '"' && Trimmed(field).empty()) {
            ReadQuoted(row, field);
            if (!row.Fault.empty())
                return row;
        } else {
            field += c;
            ++at_;
        }
    }
}

void TCsvReader::ReadQuoted(TCsvRow &row, String &field)
{
    field.clear();
    ++at_;
    for (;;) {
        if (at_ >= text_.size()) {
            row.Fault = "引號到檔案結尾都沒有結束";
            return;
        }
        const char c = text_[at_];
        if (c == '"') {
            ++at_;
            if (at_ < text_.size() && text_[at_] == '"') {
                field += '"';
                ++at_;
                continue;
            }
            break;
        }
        // A line break inside the quotes is the field's own, and still a
        // line of the file.
        const std::size_t before = at_;
        if (SkipLineBreak())
            field += text_.substr(before, at_ - before);
        else {
            field += c;
            ++at_;
        }
    }
    const std::size_t closed = at_;
    while (at_ < text_.size() && text_[at_] != separator_ && isBlank(text_[at_]))
        ++at_;
    if (at_ < text_.size() && text_[at_] != separator_ && text_[at_] != '\r' && text_[at_] != '\n') {
        std::size_t end = closed;
        while (end < text_.size() && text_[end] != separator_ && text_[end] != '\r' && text_[end] != '\n')
            ++end;
        row.Fault = "引號結束後還有文字" + QuotedField(text_.substr(closed, end - closed)) +
                    "；欄位裡的引號請寫成兩個（\"\"）";
        SkipToLineEnd();
    }
}
