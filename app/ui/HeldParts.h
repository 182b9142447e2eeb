#pragma once

#include <string>

#include "platform/core/Object.h"
#include "platform/core/Weak.h"
#include "platform/ui/Text.h"
#include "ui/TextClamp.h"

// Acting on the parts a view holds through weak references: nothing happens to a part that
// is gone, and a missing label reads as empty.
namespace HeldParts {

inline void SetActive(const platform::Weak<platform::Object>& object, bool active) {
    if (platform::Object* target = object.Get()) {
        target->SetActive(active);
    }
}

// The object a held component sits on.
template <class T>
void SetActive(const platform::Weak<T>& component, bool active) {
    if (T* target = component.Get()) {
        target->GetObject().SetActive(active);
    }
}

// A label kept within its box (TextClamp) is given and gives back its whole text.
inline void SetText(const platform::Weak<platform::Text>& label, const std::string& value) {
    if (platform::Text* target = label.Get()) {
        if (auto* clamp = target->GetObject().GetComponent<TextClamp>()) {
            clamp->SetText(value);
        } else {
            target->SetText(value);
        }
    }
}

inline std::string TextOf(const platform::Weak<platform::Text>& label) {
    const platform::Text* target = label.Get();
    if (target == nullptr) {
        return std::string();
    }
    const auto* clamp = target->GetObject().GetComponent<TextClamp>();
    return clamp != nullptr && clamp->Clamped() ? clamp->FullText() : target->GetText();
}

}  // namespace HeldParts
