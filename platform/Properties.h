// Per-class tables of the properties that a form definition may set, and the
// readers that turn a definition's values into typed values.
#pragma once

#include "Classes.h"
#include "FormReader.h"
#include "Graphics.h"

#include <initializer_list>
#include <map>
#include <utility>

// What a property setter may ask of the loader: the form's handler of a
// name, and the component of a name once every component exists.
class TLoadContext
{
public:
    virtual ~TLoadContext() = default;
    virtual TNotifyEvent Handler(const String &name) = 0;
    // Calls then with the component named name when the whole definition is
    // built, since it may come later in the text.
    virtual void Reference(const String &name, std::function<void(TComponent *)> then) = 0;
};

// A setter raises Exception with a message about the value; the loader adds
// the line. It is handed the component as the class whose table holds it,
// which every table's rows take it to be.
using TPropertySetter = std::function<void(TComponent &, const TFormValue &, TLoadContext &)>;
using TPropertyTable = std::map<String, TPropertySetter>;

int ReadInteger(const TFormValue &value);
int ReadIntegerIn(const TFormValue &value, int lowest, int highest);
String ReadText(const TFormValue &value);
bool ReadBoolean(const TFormValue &value);
TColor ReadColor(const TFormValue &value);
TFontCharset ReadCharset(const TFormValue &value);
TFontStyles ReadFontStyles(const TFormValue &value);
String ReadIdentifier(const TFormValue &value);

// Every control class declares its table the same way, once, in its
// Properties(): the base class's table extended by the class's own rows,
//
//   static const TPropertyTable table = ExtendProperties<TButton>(TControl::Properties(), {
//       {"Caption", Setter(&TButton::SetCaption, ReadText)},
//       {"OnClick", Event(&TButton::OnClick)},
//   });
//
// with any row of the base that the class does not publish left out by name.
template <class T>
using TSetter = std::function<void(T &, const TFormValue &, TLoadContext &)>;

template <class T>
TPropertyTable ExtendProperties(const TPropertyTable &base,
                                std::initializer_list<std::pair<const char *, TSetter<T>>> rows,
                                std::initializer_list<const char *> without = {})
{
    TPropertyTable table = base;
    for (const char *name : without)
        table.erase(name);
    for (const auto &[name, setter] : rows)
        table[name] = [setter = setter](TComponent &component, const TFormValue &value, TLoadContext &context) {
            setter(static_cast<T &>(component), value, context);
        };
    return table;
}

// A row that reads the value with read and hands it to a setter method.
template <class C, class V, class R>
auto Setter(void (C::*set)(V), R (*read)(const TFormValue &))
{
    return [set, read](C &control, const TFormValue &value, TLoadContext &) { (control.*set)(read(value)); };
}

// A row for an event: the value names the form's handler to bind.
template <class C>
auto Event(TNotifyEvent C::*event)
{
    return [event](C &control, const TFormValue &value, TLoadContext &context) {
        control.*event = context.Handler(ReadIdentifier(value));
    };
}
