// Per-class tables of the properties that a form definition may set, and the
// readers that turn a definition's values into typed values.
#pragma once

#include "Classes.h"
#include "FormReader.h"
#include "Graphics.h"

#include <map>

class TControl;

class TComponent;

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
// the line.
using TPropertySetter = std::function<void(TControl &, const TFormValue &, TLoadContext &)>;
using TPropertyTable = std::map<String, TPropertySetter>;

int ReadInteger(const TFormValue &value);
int ReadIntegerIn(const TFormValue &value, int lowest, int highest);
String ReadText(const TFormValue &value);
bool ReadBoolean(const TFormValue &value);
TColor ReadColor(const TFormValue &value);
TFontCharset ReadCharset(const TFormValue &value);
TFontStyles ReadFontStyles(const TFormValue &value);
String ReadIdentifier(const TFormValue &value);

// Adds a setter for a control class derived from TControl.
template <class T>
void AddProperty(TPropertyTable &table, const String &name,
                 std::function<void(T &, const TFormValue &, TLoadContext &)> setter)
{
    table[name] = [setter = std::move(setter)](TControl &control, const TFormValue &value,
                                               TLoadContext &context) {
        setter(static_cast<T &>(control), value, context);
    };
}
