// Builds a form's controls from the text of its definition through a registry
// of control classes and their property tables.
#pragma once

#include "Forms.h"

#include <memory>

struct TControlClass
{
    const char *name;
    std::unique_ptr<TControl> (*create)(TComponent *Owner, TControl *Parent);
    const TPropertyTable &(*properties)();
};

class TFormLoader
{
public:
    // The registered control classes, or nullptr for an unknown name.
    static const TControlClass *FindClass(const String &name);

    // Reads a definition; EReadError names sourceName and the line.
    static TFormObject Read(const String &sourceName, const String &source);

    // Builds form, of the class named formClass (letter case aside), from
    // source. On any error the form is left with no controls and EReadError
    // names the line; sourceName opens the message.
    static void Load(TForm &form, const String &sourceName, const String &formClass, const String &source,
                     std::initializer_list<TPublished> published);
    // The same for a definition that has been read already.
    static void Load(TForm &form, const String &sourceName, const String &formClass,
                     const TFormObject &definition, std::initializer_list<TPublished> published);
};
