/*
 * Turns a parsed definition into live controls. Build makes a TBuilder for one call, which walks
 * the tree depth first: it creates a control, applies its properties through the class's table,
 * then goes on to its children. Property setters get the builder as their context, so they can
 * look up a handler at once or leave a reference to be resolved when the whole tree exists. The
 * form's published fields are assigned last, and a definition that is refused with EReadError
 * leaves the form without its components.
 */
#include "FormLoader.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

namespace {

// Class names compare as the designer's language does, letter case aside.
bool sameName(const String &a, const String &b)
{
    // Lengths are compared first because std::equal with three iterators would read past a shorter
    // b. The cast matters as tolower is undefined for negative chars, which UTF-8 bytes can be.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Every control class that a definition may name: one line a class.
const TControlClass kClasses[] = {
    ControlClass<TLabel>(),
    ControlClass<TEdit>(),
    ControlClass<TComboBox>(),
    ControlClass<TButton>(),
    ControlClass<TRadioButton>(),
    ControlClass<TGroupBox>(),
    ControlClass<TPaintBox>(),
    ControlClass<TStringGrid>(),
};

class TBuilder : public TLoadContext
{
public:
    TBuilder(TControl &form, const TPropertyTable &formProperties, TPublishedList published)
        : form_(form), formProperties_(formProperties)
    {
        // The maps point into the caller's list, so the builder must not outlive the call that was
        // given it.
        for (const TPublished &member : published) {
            if (member.handler)
                handlers_[member.name] = &member;
            else
                fields_[member.name] = &member;
        }
    }

    TNotifyEvent Handler(const String &name) override
    {
        // The plain Exception thrown here becomes an EReadError with the line and property name in
        // ApplyProperties, as setters run inside its try.
        const auto found = handlers_.find(name);
        if (found == handlers_.end())
            throw Exception("the form has no published handler " + name);
        return found->second->handler;
    }

    void Reference(const String &name, std::function<void(TComponent *)> then) override
    {
        // The target may stand further down in the definition, so the callback waits in
        // references_ with the line of the property now being applied, for an error found later.
        references_.push_back({name, line_, std::move(then)});
    }

    void Build(const TFormObject &root, const String &formClass)
    {
        if (!sameName(root.className, formClass))
            throw EReadError(root.line, "unknown class " + root.className + " where the form's class "
                                            + formClass + " belongs");
        // The form's own name is taken too, so that no control inside it can share it.
        form_.SetName(root.name);
        names_.insert(root.name);
        ApplyProperties(form_, root, formProperties_);
        form_.OwnPropertiesLoaded();
        for (const TFormObject &child : root.children)
            BuildControl(child, form_);

        // BuildControl refuses a control without a field; this loop refuses a field without a
        // control, so the two sets of names match exactly.
        for (const auto &[name, member] : fields_)
            if (!components_.count(name))
                throw EReadError(root.line, "the definition creates no " + member->fieldClass + " " + name
                                                + " for the form's published field");
        // Runs after the whole tree is built, so a reference may point forward as well as back.
        // The form itself is not in components_ and cannot be a target.
        for (const auto &[name, line, then] : references_) {
            const auto found = components_.find(name);
            if (found == components_.end())
                throw EReadError(line, "there is no component named " + name);
            try {
                then(found->second);
            } catch (const Exception &e) {
                throw EReadError(line, e.Message);
            }
        }
        // Fields are set after every check that can refuse the definition, so a refused one
        // assigns none of them.
        for (const auto &[component, member] : pending_)
            member->assign(component);
    }

private:
    void BuildControl(const TFormObject &object, TControl &parent)
    {
        // The checks come before the control is created, so an unknown class, a repeated name or a
        // mismatched field creates nothing for this object.
        const TControlClass *cls = TFormLoader::FindClass(object.className);
        if (!cls)
            throw EReadError(object.line, "unknown class " + object.className);
        // One set serves the whole tree, so a name may not recur even under another parent.
        if (!names_.insert(object.name).second)
            throw EReadError(object.line, "a second component is named " + object.name);

        const auto field = fields_.find(object.name);
        if (field == fields_.end())
            throw EReadError(object.line, "the form has no published field " + object.name);
        if (field->second->fieldClass != object.className)
            throw EReadError(object.line, "the form's field " + object.name + " is a "
                                              + field->second->fieldClass + ", not a " + object.className);

        // The form is the owner at any depth, while parent is the enclosing control.
        TControl *control = form_.Adopt(cls->create(&form_, &parent));
        control->SetName(object.name);
        // A control has its own properties, and has been told so, before its first child is
        // created.
        ApplyProperties(*control, object, cls->properties());
        control->OwnPropertiesLoaded();
        components_[object.name] = control;
        pending_.emplace_back(control, field->second);

        for (const TFormObject &child : object.children)
            BuildControl(child, *control);
    }

    void ApplyProperties(TControl &control, const TFormObject &object, const TPropertyTable &table)
    {
        for (const TFormProperty &property : object.properties) {
            const auto setter = table.find(property.name);
            if (setter == table.end())
                throw EReadError(property.line, object.className + " has no property " + property.name);
            // Set before the setter runs, since Reference reads it from inside that call.
            line_ = property.line;
            try {
                // An EReadError already carries its line and passes unchanged; any other Exception
                // gains the line and the property's name here.
                setter->second(control, property.value, *this);
            } catch (const EReadError &) {
                throw;
            } catch (const Exception &e) {
                throw EReadError(property.line, property.name + " " + e.Message);
            }
        }
    }

    TControl &form_;
    const TPropertyTable &formProperties_;
    std::map<String, const TPublished *> fields_;
    std::map<String, const TPublished *> handlers_;
    std::set<String> names_;
    std::vector<std::pair<TComponent *, const TPublished *>> pending_;
    // The controls that the definition created, by name: each published field
    // must be among them, and references are resolved against them.
    std::map<String, TComponent *> components_;
    struct TPendingReference
    {
        String name;
        int line;
        std::function<void(TComponent *)> then;
    };
    std::vector<TPendingReference> references_;
    int line_ = 0;
};

} // namespace

const TControlClass *TFormLoader::FindClass(const String &name)
{
    // The match is exact, letter case included, unlike the form's own class name in sameName.
    for (const TControlClass &cls : kClasses)
        if (name == cls.name)
            return &cls;
    return nullptr;
}

TFormObject TFormLoader::Read(const String &sourceName, const String &source)
{
    try {
        return ReadFormDefinition(source);
    } catch (EReadError &e) {
        e.Message = sourceName + " " + e.Message;
        throw;
    }
}

void TFormLoader::Build(TControl &form, const TPropertyTable &formProperties, const String &sourceName,
                        const String &formClass, const TFormObject &definition,
                        TPublishedList published)
{
    try {
        TBuilder(form, formProperties, published).Build(definition, formClass);
    } catch (EReadError &e) {
        // Nothing of a form that failed to load may be shown.
        form.DestroyComponents();
        e.Message = sourceName + " " + e.Message;
        throw;
    }
    // Reached only when the build succeeded, so by now references are resolved and published
    // fields assigned.
    form.Loaded();
}
