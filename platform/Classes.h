// The object model under every window and control: ownership by components,
// and the one way events reach the program's handlers.
#pragma once

#include "SysUtils.h"

#include <functional>
#include <memory>
#include <vector>

class TObject
{
public:
    TObject() = default;
    virtual ~TObject() = default;
    TObject(const TObject &) = delete;
    TObject &operator=(const TObject &) = delete;
};

// An event handler receives the object that raised the event.
using TNotifyEvent = std::function<void(TObject *Sender)>;

// A component may own others; the owner destroys what it owns, newest first.
class TComponent : public TObject
{
public:
    explicit TComponent(TComponent *Owner);
    ~TComponent() override;

    TComponent *Owner() const { return owner_; }
    const String &Name() const { return name_; }
    void SetName(const String &name) { name_ = name; }

    // Takes over a component created with this one as its owner.
    template <class T>
    T *Adopt(std::unique_ptr<T> component)
    {
        T *raw = component.get();
        owned_.push_back(std::move(component));
        return raw;
    }
    void DestroyComponents();

private:
    TComponent *owner_;
    String name_;
    std::vector<std::unique_ptr<TComponent>> owned_;
};

// Runs a handler for an event. An exception that leaves the handler stops
// here and goes to the application's report; it never travels on into the
// toolkit's event loop. An empty handler does nothing.
void Dispatch(const TNotifyEvent &handler, TObject *Sender) noexcept;
