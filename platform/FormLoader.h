// Builds a window's controls from the text of its definition, through a
// registry of the control classes and their property tables.
#pragma once

#include "ExtCtrls.h"
#include "Grids.h"
#include "StdCtrls.h"

#include <initializer_list>
#include <iterator>
#include <memory>
#include <vector>

// One published member of a form class: a field that the definition fills
// with the control of the same name, or a handler that it binds by name.
struct TPublished
{
    String name;
    // For a field: stores the component if it has the field's type.
    std::function<bool(TComponent *)> assign;
    String fieldClass;
    // For a handler.
    TNotifyEvent handler;
};

// Publishes a field: Field("Edit1", Edit1).
template <class T>
TPublished Field(const String &name, T *&field)
{
    return TPublished{name,
                      [&field](TComponent *component) {
                          field = dynamic_cast<T *>(component);
                          return field != nullptr;
                      },
                      T::ClassName(),
                      {}};
}

// The published members of a form class: a braced list of them, or a vector
// for a list made while the program runs. It refers to them, and is used
// only while the call that it is passed to runs.
class TPublishedList
{
public:
    TPublishedList(std::initializer_list<TPublished> members)
        : begin_(std::data(members)), end_(std::data(members) + members.size())
    {
    }
    TPublishedList(const std::vector<TPublished> &members)
        : begin_(std::data(members)), end_(std::data(members) + members.size())
    {
    }
    const TPublished *begin() const { return begin_; }
    const TPublished *end() const { return end_; }

private:
    const TPublished *begin_;
    const TPublished *end_;
};

// A control class that a definition may name.
struct TControlClass
{
    const char *name;
    std::unique_ptr<TControl> (*create)(TComponent *owner, TControl *parent);
    const TPropertyTable &(*properties)();
};

// The registry's row of a control class, from the class's own ClassName()
// and Properties(), so that the name is written once, in the class.
template <class T>
TControlClass ControlClass()
{
    return {T::ClassName(), [](TComponent *owner, TControl *parent) -> std::unique_ptr<TControl> {
                return std::make_unique<T>(owner, parent);
            },
            T::Properties};
}

class TFormLoader
{
public:
    // The registered control classes, or nullptr for an unknown name.
    static const TControlClass *FindClass(const String &name);

    // Reads a definition; EReadError names sourceName and the line.
    static TFormObject Read(const String &sourceName, const String &source);

    // Builds form, of the class named formClass (letter case aside), from
    // source, with the properties of form's class. On any error the form is
    // left with no controls and EReadError names the line; sourceName opens
    // the message.
    template <class F>
    static void Load(F &form, const String &sourceName, const String &formClass, const String &source,
                     TPublishedList published)
    {
        Build(form, F::Properties(), sourceName, formClass, Read(sourceName, source), published);
    }
    // The same for a definition that has been read already.
    template <class F>
    static void Load(F &form, const String &sourceName, const String &formClass, const TFormObject &definition,
                     TPublishedList published)
    {
        Build(form, F::Properties(), sourceName, formClass, definition, published);
    }

    // The same for a window whose class's property table is given.
    static void Build(TControl &form, const TPropertyTable &formProperties, const String &sourceName,
                      const String &formClass, const TFormObject &definition,
                      TPublishedList published);
};
