#include "FormLoader.h"

#include "ExtCtrls.h"
#include "StdCtrls.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

namespace {

// Class names compare as the designer's language does, letter case aside.
bool sameName(const String &a, const String &b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

template <class T>
std::unique_ptr<TControl> make(TComponent *Owner, TControl *Parent)
{
    return std::make_unique<T>(Owner, Parent);
}

const TControlClass kClasses[] = {
    {"TLabel", make<TLabel>, TLabel::Properties},
    {"TEdit", make<TEdit>, TEdit::Properties},
    {"TButton", make<TButton>, TButton::Properties},
    {"TGroupBox", make<TGroupBox>, TGroupBox::Properties},
    {"TPaintBox", make<TPaintBox>, TPaintBox::Properties},
};

class Builder : public TLoadContext
{
public:
    Builder(TForm &form, std::initializer_list<TPublished> published) : form_(form)
    {
        for (const TPublished &member : published) {
            if (member.handler)
                handlers_[member.name] = &member;
            else
                fields_[member.name] = &member;
        }
    }

    TNotifyEvent Handler(const String &name) override
    {
        const auto found = handlers_.find(name);
        if (found == handlers_.end())
            throw Exception("the form has no published handler " + name);
        return found->second->handler;
    }

    void Reference(const String &name, std::function<void(TComponent *)> then) override
    {
        references_.push_back({name, line_, std::move(then)});
    }

    void Build(const TFormObject &root, const String &formClass)
    {
        if (!sameName(root.className, formClass))
            throw EReadError(root.line, "unknown class " + root.className + " where the form's class "
                                            + formClass + " belongs");
        form_.SetName(root.name);
        names_.insert(root.name);
        ApplyProperties(form_, root, TForm::Properties());
        for (const TFormObject &child : root.children)
            BuildControl(child, form_);

        for (const auto &[name, member] : fields_)
            if (!assigned_.count(name))
                throw EReadError(root.line, "the definition creates no " + member->fieldClass + " " + name
                                                + " for the form's published field");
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
        for (const auto &[component, member] : pending_)
            member->assign(component);
    }

private:
    void BuildControl(const TFormObject &object, TControl &parent)
    {
        const TControlClass *cls = TFormLoader::FindClass(object.className);
        if (!cls)
            throw EReadError(object.line, "unknown class " + object.className);
        if (!names_.insert(object.name).second)
            throw EReadError(object.line, "a second component is named " + object.name);

        const auto field = fields_.find(object.name);
        if (field == fields_.end())
            throw EReadError(object.line, "the form has no published field " + object.name);
        if (field->second->fieldClass != object.className)
            throw EReadError(object.line, "the form's field " + object.name + " is a "
                                              + field->second->fieldClass + ", not a " + object.className);

        TControl *control = form_.Adopt(cls->create(&form_, &parent));
        control->SetName(object.name);
        ApplyProperties(*control, object, cls->properties());
        assigned_.insert(object.name);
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
            line_ = property.line;
            try {
                setter->second(control, property.value, *this);
            } catch (const EReadError &) {
                throw;
            } catch (const Exception &e) {
                throw EReadError(property.line, property.name + " " + e.Message);
            }
        }
    }

    TForm &form_;
    std::map<String, const TPublished *> fields_;
    std::map<String, const TPublished *> handlers_;
    std::set<String> names_;
    std::set<String> assigned_;
    std::vector<std::pair<TComponent *, const TPublished *>> pending_;
    std::map<String, TComponent *> components_;
    struct PendingReference
    {
        String name;
        int line;
        std::function<void(TComponent *)> then;
    };
    std::vector<PendingReference> references_;
    int line_ = 0;
};

} // namespace

const TControlClass *TFormLoader::FindClass(const String &name)
{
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

void TFormLoader::Load(TForm &form, const String &sourceName, const String &formClass, const String &source,
                       std::initializer_list<TPublished> published)
{
    Load(form, sourceName, formClass, Read(sourceName, source), published);
}

void TFormLoader::Load(TForm &form, const String &sourceName, const String &formClass,
                       const TFormObject &definition, std::initializer_list<TPublished> published)
{
    try {
        Builder(form, published).Build(definition, formClass);
    } catch (EReadError &e) {
        // Nothing of a form that failed to load may be shown.
        form.DestroyComponents();
        e.Message = sourceName + " " + e.Message;
        throw;
    }
    form.Loaded();
}
