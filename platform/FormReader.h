// Reads the text of a form definition into a tree of objects and properties.
//
//   object Form1: TForm1          one object: its name and class
//     Caption = 'Form1'           a property: integer, 'text', identifier or [set]
//     object Label1: TLabel       objects nest; the parent is the enclosing object
//       Font.Height = 67
//     end
//   end
//
// Texts are UTF-8 between apostrophes, and '' stands for one apostrophe.
// A line whose first non-blank characters are // is a comment.
#pragma once

#include "SysUtils.h"

#include <vector>

// A form definition that cannot be read or built. The message names the line.
class EReadError : public Exception
{
public:
    EReadError(int line, const String &message);
    int Line;
};

struct TFormValue
{
    enum class Kind { Integer, Text, Identifier, Set };
    Kind kind = Kind::Integer;
    long long integer = 0;
    String text; // the text, or the identifier
    std::vector<String> items; // the members of a set
};

struct TFormProperty
{
    String name;
    TFormValue value;
    int line = 0;
};

struct TFormObject
{
    String name;
    String className;
    int line = 0;
    std::vector<TFormProperty> properties;
    std::vector<TFormObject> children;
};

// Parses a whole definition holding exactly one top-level object.
TFormObject ReadFormDefinition(const String &source);
