/*
 * Keeps one live host in Instance; another one created meanwhile destroys itself.
 */
#include "ui/FrameTaskHost.h"

#include "platform/core/Object.h"

platform::Weak<FrameTaskHost> FrameTaskHost::Instance;

void FrameTaskHost::OnCreated() {
    if (Instance && Instance.Get() != this) {
        platform::Destroy(*this);
        return;
    }
    Instance = this;
}
