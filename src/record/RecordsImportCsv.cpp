// Reading the text of an imported CSV file: its quoting and its lines,
// without judging what the fields say.
#include "RecordsImportCsv.h"

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

String ImportLineOf(int line)
{
    return "第 " + std::to_string(line) + " 行：";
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
        const TCodePoint c = CodePointAt(text, at);
        // Only checked text reaches here; a broken byte shows as what it is not.
        const std::size_t length = c.Length ? c.Length : 1;
        shown += c.Length && !IsHiddenCharacter(c.Value) ? text.substr(at, length) : String("\uFFFD");
        at += length;
    }
    return "「" + Isolated(shown) + "」";
}

bool TCsvReader::Next(TCsvRow &row)
{
    while (at_ < text_.size()) {
        row = ReadRow();
        if (!row.Fault.empty())
            return true;
        for (const String &field : row.Fields)
            if (!TrimBlanks(field).empty())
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
            if (row.Fields.size() >= mostFields_) {
                row.Fault = "這一行超過 " + std::to_string(mostFields_) + " 欄，不像是紀錄表的一行";
                SkipToLineEnd();
                return row;
            }
        } else if (c == '"' && TrimBlanks(field).empty()) {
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
