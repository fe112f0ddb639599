/*
 * Parses a form definition by recursive descent, one line at a time. NextStatement makes the next
 * meaningful line current, and the other methods move pos_ along that line, so a statement never
 * spans two lines. ReadObject calls itself for nested objects and ReadProperty for the rest, until
 * its 'end'. The first mistake throws EReadError with a line number, and no partial tree is
 * returned. Class and property names are not checked here, only their form.
 */
#include "FormReader.h"

#include <cctype>
#include <string_view>

EReadError::EReadError(int line, const String &message)
    : Exception("line " + std::to_string(line) + ": " + message), Line(line)
{
}

namespace {

// Significant digits of a number: eighteen always fit a long long, whatever
// the sign, and leave room far beyond the 32 bits that any property takes,
// so that a number past a property's range reaches that property's check.
constexpr int kMostDigits = 18;

// The cast keeps bytes above 127 from reaching isalpha as negative values, which is undefined.
bool isIdentStart(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

bool isIdentChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Reads one line at a time; each line holds one statement.
class TParser
{
public:
    // Keeps a reference, and text_ is a view into the same string, so source must outlive the
    // parser.
    explicit TParser(const String &source) : source_(source) {}

    TFormObject ReadDocument()
    {
        // Each reading method expects its statement to be current already, so the first line is
        // fetched before ReadObject.
        if (!NextStatement())
            throw EReadError(1, "the definition is empty");
        TFormObject root = ReadObject();
        if (NextStatement())
            throw EReadError(line_, "nothing may follow the end of the form");
        return root;
    }

private:
    // Moves to the next line that is not blank or a comment. Returns false at the end.
    bool NextStatement()
    {
        // The second condition lets the last piece through once even when it is empty, after a
        // final line break or in an empty source; atEnd_ then stops the loop. For "a\nb", next_
        // goes 0, 2, 3, and the third call returns false.
        while (next_ < source_.size() || (next_ == source_.size() && !atEnd_)) {
            const std::size_t end = source_.find('\n', next_);
            const std::size_t stop = end == String::npos ? source_.size() : end;
            text_ = std::string_view(source_).substr(next_, stop - next_);
            // Drops the carriage return of a CRLF line end, which would otherwise count as
            // unexpected text.
            if (!text_.empty() && text_.back() == '\r')
                text_.remove_suffix(1);
            // Blank and comment lines are counted too, so that messages give the line as an editor
            // shows it, from 1.
            ++line_;
            if (end == String::npos) {
                next_ = source_.size();
                atEnd_ = true;
            } else {
                next_ = end + 1;
            }
            pos_ = 0;
            SkipBlanks();
            // A comment is recognised only at the start of a line; after a statement, // is
            // refused by ExpectLineEnd.
            if (pos_ < text_.size() && text_.substr(pos_, 2) != "//")
                return true;
        }
        return false;
    }

    void SkipBlanks()
    {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t'))
            ++pos_;
    }

    bool AtLineEnd()
    {
        SkipBlanks();
        return pos_ >= text_.size();
    }

    void ExpectLineEnd()
    {
        if (!AtLineEnd())
            Fail("unexpected '" + String(text_.substr(pos_)) + "'");
    }

    [[noreturn]] void Fail(const String &message) const { throw EReadError(line_, message); }

    String ReadIdentifier(bool dotted)
    {
        // With dotted, a dot is taken only if a name can start right after it: Font.Height is read
        // whole, while "Font." stops before the dot and the caller then misses its '='.
        SkipBlanks();
        if (pos_ >= text_.size() || !isIdentStart(text_[pos_]))
            Fail("a name is expected here");
        const std::size_t start = pos_;
        while (pos_ < text_.size()
               && (isIdentChar(text_[pos_])
                   || (dotted && text_[pos_] == '.' && pos_ + 1 < text_.size()
                       && isIdentStart(text_[pos_ + 1]))))
            ++pos_;
        return String(text_.substr(start, pos_ - start));
    }

    // Matches w as a whole word and moves past it, or returns false with only blanks skipped. A
    // property named "ending" is not taken for "end", since an identifier character follows.
    bool TryKeyword(std::string_view w)
    {
        SkipBlanks();
        if (text_.substr(pos_, w.size()) != w)
            return false;
        const std::size_t after = pos_ + w.size();
        if (after < text_.size() && isIdentChar(text_[after]))
            return false;
        pos_ = after;
        return true;
    }

    // Reads from the 'object' line through its matching 'end', which is left as the current line.
    // The form is at depth 0.
    TFormObject ReadObject(int depth = 0)
    {
        // Deeper nesting than any window needs would only exhaust the stack.
        if (depth > kMaxDepth)
            Fail("objects nest more than " + std::to_string(kMaxDepth) + " deep");
        if (!TryKeyword("object"))
            Fail("'object' is expected here");
        TFormObject object;
        // Kept because a missing 'end' is noticed only at the end of the text, where the line
        // number would not help to find the object.
        object.line = line_;
        object.name = ReadIdentifier(false);
        SkipBlanks();
        if (pos_ >= text_.size() || text_[pos_] != ':')
            Fail("':' and a class name are expected after the object's name");
        ++pos_;
        object.className = ReadIdentifier(false);
        ExpectLineEnd();

        for (;;) {
            if (!NextStatement())
                throw EReadError(object.line, "object " + object.name + " has no 'end'");
            if (TryKeyword("end")) {
                ExpectLineEnd();
                return object;
            }
            if (TryKeyword("object")) {
                // TryKeyword has already passed the word, so the line is rewound for the nested
                // call, which expects 'object' itself.
                pos_ = 0;
                object.children.push_back(ReadObject(depth + 1));
                continue;
            }
            // Properties and children go into separate lists, so their order relative to each
            // other is not kept.
            object.properties.push_back(ReadProperty());
        }
    }

    TFormProperty ReadProperty()
    {
        TFormProperty property;
        property.line = line_;
        property.name = ReadIdentifier(true);
        SkipBlanks();
        if (pos_ >= text_.size() || text_[pos_] != '=')
            Fail("'=' is expected after " + property.name);
        ++pos_;
        property.value = ReadValue();
        // Anything after a complete value is refused, so "Left = 1 2" fails instead of losing the
        // 2.
        ExpectLineEnd();
        return property;
    }

    TFormValue ReadValue()
    {
        SkipBlanks();
        if (pos_ >= text_.size())
            Fail("a value is expected after '='");
        TFormValue value;
        // The first character alone decides the kind; whatever is not an apostrophe, bracket, sign
        // or digit must be an identifier, such as True.
        const char c = text_[pos_];
        if (c == '\'') {
            value.kind = TFormValue::Kind::Text;
            value.text = ReadText();
        } else if (c == '[') {
            value.kind = TFormValue::Kind::Set;
            ++pos_;
            SkipBlanks();
            // The empty set needs its own exit, as the loop below demands a name first. For the
            // same reason "[a,]" is refused.
            if (pos_ < text_.size() && text_[pos_] == ']') {
                ++pos_;
                return value;
            }
            for (;;) {
                value.items.push_back(ReadIdentifier(false));
                SkipBlanks();
                if (pos_ < text_.size() && text_[pos_] == ',') {
                    ++pos_;
                    continue;
                }
                if (pos_ < text_.size() && text_[pos_] == ']') {
                    ++pos_;
                    break;
                }
                Fail("',' or ']' is expected in a set");
            }
        } else if (c == '-' || c == '+' || std::isdigit(static_cast<unsigned char>(c))) {
            value.kind = TFormValue::Kind::Integer;
            value.integer = ReadInteger();
        } else {
            value.kind = TFormValue::Kind::Identifier;
            value.text = ReadIdentifier(false);
        }
        return value;
    }

    // Called with pos_ on a sign or a digit, so text_[pos_] is within the line.
    long long ReadInteger()
    {
        bool negative = false;
        if (text_[pos_] == '-' || text_[pos_] == '+') {
            negative = text_[pos_] == '-';
            ++pos_;
        }
        if (pos_ >= text_.size() || !std::isdigit(static_cast<unsigned char>(text_[pos_])))
            Fail("digits are expected after the sign");
        // The reader only keeps the number whole; whether it fits is the
        // business of the property that takes it, whose message names its
        // own range, so any number a property might take is read here.
        long long value = 0;
        int digits = 0;
        while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) {
            // Counted before it is taken in, so that the value never
            // overflows: leading zeros count for nothing.
            const int digit = text_[pos_] - '0';
            // Counting starts at the first digit that is not zero: 007 counts as one digit, and a
            // nineteenth counted digit fails before the multiplication.
            if ((value != 0 || digit != 0) && ++digits > kMostDigits)
                Fail("the number has more than " + std::to_string(kMostDigits) + " digits");
            value = value * 10 + digit;
            ++pos_;
        }
        // Refuses 12px here, so that the message says the text follows a number.
        if (pos_ < text_.size() && isIdentChar(text_[pos_]))
            Fail("unexpected '" + String(text_.substr(pos_)) + "' after a number");
        return negative ? -value : value;
    }

    // A doubled apostrophe is one in the text, a single one ends it: 'It''s' gives It's, and ''
    // alone gives an empty text. Other bytes are copied as they are, so UTF-8 passes through
    // whole.
    String ReadText()
    {
        ++pos_; // the opening apostrophe
        String result;
        for (;;) {
            // The view ends with the line, so a text cannot run on into the next one.
            if (pos_ >= text_.size())
                Fail("the text has no closing apostrophe");
            const char c = text_[pos_++];
            if (c != '\'') {
                result += c;
                continue;
            }
            if (pos_ < text_.size() && text_[pos_] == '\'') {
                result += '\'';
                ++pos_;
                continue;
            }
            return result;
        }
    }

    static constexpr int kMaxDepth = 32;

    const String &source_;
    // Where the next line starts in source_, while pos_ counts within text_.
    std::size_t next_ = 0;
    bool atEnd_ = false;
    int line_ = 0;
    std::string_view text_; // the current line, without its end
    std::size_t pos_ = 0;
};

} // namespace

TFormObject ReadFormDefinition(const String &source)
{
    // The parser is a temporary that lasts until the tree is returned; the tree holds its own
    // strings and does not refer to source.
    return TParser(source).ReadDocument();
}
