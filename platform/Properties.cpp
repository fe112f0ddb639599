/*
 * Checks that a form definition's value is of the kind a property needs, then converts it.
 * Booleans, colours and character sets go through ReadIdentifier first and are then matched by
 * name. A value that does not fit raises Exception instead of falling back to a default.
 */
#include "Properties.h"

#include <climits>

namespace {

const char *kindName(TFormValue::Kind kind)
{
    switch (kind) {
    case TFormValue::Kind::Integer:
        return "a number";
    case TFormValue::Kind::Text:
        return "a text";
    case TFormValue::Kind::Identifier:
        return "a name";
    case TFormValue::Kind::Set:
        return "a set";
    }
    return "a value";
}

void expectKind(const TFormValue &value, TFormValue::Kind kind)
{
    if (value.kind != kind)
        throw Exception(String("expects ") + kindName(kind) + ", not " + kindName(value.kind));
}

} // namespace

int ReadInteger(const TFormValue &value)
{
    expectKind(value, TFormValue::Kind::Integer);
    // The full range of int as bounds makes a number too large for int an error, not a cut-off
    // value.
    return ReadIntegerIn(value, INT_MIN, INT_MAX);
}

int ReadIntegerIn(const TFormValue &value, int lowest, int highest)
{
    expectKind(value, TFormValue::Kind::Integer);
    // Both bounds are allowed: with 1 and 100, 100 passes and 101 raises.
    if (value.integer < lowest || value.integer > highest)
        throw Exception("must lie between " + std::to_string(lowest) + " and " + std::to_string(highest));
    return static_cast<int>(value.integer);
}

String ReadText(const TFormValue &value)
{
    expectKind(value, TFormValue::Kind::Text);
    return value.text;
}

String ReadIdentifier(const TFormValue &value)
{
    expectKind(value, TFormValue::Kind::Identifier);
    return value.text;
}

// The match is exact, so "true" raises, and a text value 'True' already fails in ReadIdentifier.
bool ReadBoolean(const TFormValue &value)
{
    const String name = ReadIdentifier(value);
    if (name == "True")
        return true;
    if (name == "False")
        return false;
    throw Exception("expects True or False, not " + name);
}

TColor ReadColor(const TFormValue &value)
{
    const String name = ReadIdentifier(value);
    if (const auto color = ColorFromName(name))
        return *color;
    throw Exception("unknown colour " + name);
}

TFontCharset ReadCharset(const TFormValue &value)
{
    const String name = ReadIdentifier(value);
    if (const auto charset = CharsetFromName(name))
        return *charset;
    throw Exception("unknown character set " + name);
}

TFontStyles ReadFontStyles(const TFormValue &value)
{
    expectKind(value, TFormValue::Kind::Set);
    TFontStyles styles;
    // Each item only switches a style on, so order and repeats do not matter, and an empty set
    // leaves the styles as constructed.
    for (const String &item : value.items) {
        if (item == "fsBold")
            styles.Bold = true;
        else if (item == "fsItalic")
            styles.Italic = true;
        else if (item == "fsUnderline")
            styles.Underline = true;
        else if (item == "fsStrikeOut")
            styles.StrikeOut = true;
        else
            throw Exception("unknown font style " + item);
    }
    return styles;
}
