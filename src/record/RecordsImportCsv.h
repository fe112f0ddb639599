// The text of an imported CSV file, for RecordsImport.cpp alone: its rows
// of fields as RFC 4180 quotes them, each with the line it begins on as a
// text editor counts lines, and a field quoted in a message.
#pragma once

#include "RecordsText.h"

#include <vector>

// text as it may be quoted in a message: at most kQuotedLength characters
// and then "…", every character that would be invisible there or change
// the message's own direction or lines shown as U+FFFD, and the whole set
// apart as a bidirectional isolate, so that no field of a file can turn
// the sentence around it.
constexpr std::size_t kQuotedLength = 20;
String QuotedField(const String &text);

// 「第 3 行：」, which begins a message about a line.
String ImportLineOf(int line);

struct TCsvRow
{
    int Line = 0; // the line the row begins on, from 1
    std::vector<String> Fields;
    // Why the row could not be read (a quote left open or text after a
    // closing quote), in words for the user; empty when it was read.
    String Fault;
};

// Reads rows of one separator (',', ';' or '\t') from text. A field may be
// quoted in double quotes, with blanks around the quotes and a doubled
// quote inside standing for one; inside quotes, separators and line breaks
// are the field's own. Lines end in CR LF, LF or CR alone. A row of more
// than mostFields fields is a fault, found as it is read, so that a line
// of millions of separators costs no more than its reading.
constexpr std::size_t kMostCsvFields = 200;
class TCsvReader
{
public:
    TCsvReader(const String &text, char separator, std::size_t mostFields = kMostCsvFields)
        : text_(text), separator_(separator), mostFields_(mostFields), specials_{separator, '"', '\r', '\n'}
    {
    }

    // The next row that holds anything but blanks, or a row that could not
    // be read; false at the end of the text.
    bool Next(TCsvRow &row);

private:
    void ReadRow(TCsvRow &row);
    // Reads a quoted field from its opening quote to the end of the field.
    void ReadQuoted(TCsvRow &row, String &field);
    // Past a line break at the reading place, if there is one: true when
    // there was, counting the line.
    bool SkipLineBreak();
    void SkipToLineEnd();

    const String &text_;
    char separator_;
    std::size_t mostFields_;
    const String specials_; // the characters that end a run of a field's text
    std::size_t at_ = 0;
    int line_ = 1;
};
