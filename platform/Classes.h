// The object model under every window and control: ownership by components,
// and the one way events reach the program's handlers.
#pragma once

#include "SysUtils.h"

#include <exception>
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
using TNotifyEvent = std::function<void(TObject *sender)>;

// A component may own others; the owner destroys what it owns, newest first.
class TComponent : public TObject
{
public:
    explicit TComponent(TComponent *owner);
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

// Where Dispatch sends what it cannot deal with itself. The application
// installs itself as the handler, so that this model knows nothing above it.
class TDispatchHandler
{
public:
    virtual ~TDispatchHandler() = default;
    // True once the application is ending: no handler starts any more.
    virtual bool Terminated() const = 0;
    // Reports an exception that left a handler; it must not throw.
    virtual void HandleException(std::exception_ptr exception) noexcept = 0;
};

// Installs the handler, or with nullptr removes it. Without one, handlers
// always run and what leaves them is written to the standard error.
void SetDispatchHandler(TDispatchHandler *handler);

// Runs a handler for an event. An exception that leaves the handler stops
// here and goes to the installed handler's report; it never travels on into
// the toolkit's event loop. An empty handler does nothing.
void Dispatch(const TNotifyEvent &handler, TObject *sender) noexcept;
