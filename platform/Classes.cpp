#include "Classes.h"

#include "Forms.h"

TComponent::TComponent(TComponent *Owner) : owner_(Owner) {}

TComponent::~TComponent()
{
    DestroyComponents();
}

void TComponent::DestroyComponents()
{
    while (!owned_.empty())
        owned_.pop_back();
}

void Dispatch(const TNotifyEvent &handler, TObject *Sender) noexcept
{
    // Once the application is ending, no handler starts.
    if (!handler || Application->Terminated())
        return;
    try {
        handler(Sender);
    } catch (...) {
        Application->HandleException(std::current_exception());
    }
}
