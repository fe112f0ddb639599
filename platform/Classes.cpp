#include "Classes.h"

#include <cstdio>

namespace {

TDispatchHandler *dispatchHandler = nullptr;

} // namespace

TComponent::TComponent(TComponent *owner) : owner_(owner) {}

TComponent::~TComponent()
{
    DestroyComponents();
}

void TComponent::DestroyComponents()
{
    while (!owned_.empty())
        owned_.pop_back();
}

void SetDispatchHandler(TDispatchHandler *handler)
{
    dispatchHandler = handler;
}

void Dispatch(const TNotifyEvent &handler, TObject *sender) noexcept
{
    // Once the application is ending, no handler starts.
    if (!handler || (dispatchHandler && dispatchHandler->Terminated()))
        return;
    try {
        handler(sender);
    } catch (...) {
        if (dispatchHandler) {
            dispatchHandler->HandleException(std::current_exception());
            return;
        }
        // Nothing above the object model listens; the message is all that can be saved.
        try {
            throw;
        } catch (const std::exception &e) {
            std::fprintf(stderr, "%s\n", e.what());
        } catch (...) {
            std::fputs("An exception of an unknown kind was raised\n", stderr);
        }
    }
}
