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
        // Blank lines are passed at once; a row is read into the last
        // one's fields, so that reading a line costs no allocation.
        if (SkipLineBreak())
            continue;
        ReadRow(row);
        if (!row.Fault.empty())
            return true;
        for (const String &field : row.Fields)
            if (field.find_first_not_of(" \t") != String::npos)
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

void TCsvReader::ReadRow(TCsvRow &row)
{
    row.Line = line_;
    row.Fault.clear();
    std::size_t count = 1;
    if (row.Fields.empty())
        row.Fields.emplace_back();
    row.Fields[0].clear();
    for (;;) {
        String &field = row.Fields[count - 1];
        if (at_ >= text_.size() || SkipLineBreak()) {
            row.Fields.resize(count);
            return;
        }
        const char c = text_[at_];
        if (c == separator_) {
            ++at_;
            if (count >= mostFields_) {
                row.Fault = "這一行超過 " + std::to_string(mostFields_) + " 欄，不像是紀錄表的一行";
                row.Fields.resize(count);
                SkipToLineEnd();
                return;
            }
            if (count == row.Fields.size())
                row.Fields.emplace_back();
            row.Fields[count++].clear();
        } else if (c == '"' && field.find_first_not_of(" \t") == String::npos) {
            ReadQuoted(row, field);
            if (!row.Fault.empty()) {
                row.Fields.resize(count);
                return;
            }
        } else {
            // The run up to the next character that means anything, at once.
            const std::size_t end = text_.find_first_of(specials_, at_ + 1);
            const std::size_t stop = end == String::npos ? text_.size() : end;
            field.append(text_, at_, stop - at_);
            at_ = stop;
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
