/*
 * Adds a click sound to the Button on its object, or to the Toggle if there is no Button, and
 * removes that listener when destroyed.
 */
#include "ui/ButtonSoundTrigger.h"

#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"
#include "ui/AudioManager.h"

void ButtonSoundTrigger::OnCreated() {
    // A button takes precedence, so at most one control is bound and a single listener id is
    // enough.
    if (auto* target = GetObject().GetComponent<platform::Button>()) {
        button = target;
        listener = target->onClick.AddPersistentListener([] { Click(); });
    } else if (auto* target = GetObject().GetComponent<platform::Toggle>()) {
        toggle = target;
        listener = target->onValueChanged.AddPersistentListener([](bool) { Click(); });
    }
}

void ButtonSoundTrigger::OnDestroyed() {
    if (auto* target = button.Get()) {
        target->onClick.RemoveListener(listener);
    }
    if (auto* target = toggle.Get()) {
        target->onValueChanged.RemoveListener(listener);
    }
}

void ButtonSoundTrigger::Click() {
    // Looked up at each click, so a click while no manager exists is silent.
    if (AudioManager* manager = AudioManager::Instance.Get()) {
        manager->PlayOneShot("ButtonSound");
    }
}
