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
    if (!handler)
        return;
    try {
        handler(Sender);
    } catch (...) {
        Application->HandleException(std::current_exception());
    }
}
