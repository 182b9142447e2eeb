#pragma once

#include <memory>
#include <string>

#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace platform {

// A small live tree for the automation tests, on an engine with a simulated clock:
//
//   Canvas
//     Panel
//       Button        "Войти"
//       Button        "Войти"    (inactive)       -> Canvas/Panel/Button[1]
//     Hidden          (inactive)
//       Label         "<b>Скрыто</b>"
//     Form
//       Label         "<b>Имя</b>"
//   Overlay
//     Button          "Закрыть"
//   Overlay           (a second root of the same name) -> Overlay[1]
//     Button
class SampleTree {
public:
    SampleTree() : engine(std::make_unique<SimulatedClock>()) {
        canvas = &Object::Create("Canvas");
        canvas->AddComponent<RectTransform>();
        Object& panel = Object::Create("Panel", canvas);
        firstButton = &Labelled("Button", &panel, "Войти");
        secondButton = &Labelled("Button", &panel, "Войти");
        secondButton->SetActive(false);
        hidden = &Object::Create("Hidden", canvas);
        hiddenLabel = &Labelled("Label", hidden, "<b>Скрыто</b>");
        hidden->SetActive(false);
        Object& form = Object::Create("Form", canvas);
        formLabel = &Labelled("Label", &form, "<b>Имя</b>");
        overlay = &Object::Create("Overlay");
        overlayButton = &Labelled("Button", overlay, "Закрыть");
        secondOverlay = &Object::Create("Overlay");
        Object::Create("Button", secondOverlay);
    }

    static Object& Labelled(const std::string& name, Object* parent, const std::string& text) {
        Object& object = Object::Create(name, parent);
        object.AddComponent<RectTransform>();
        object.AddComponent<Text>().SetText(text);
        return object;
    }

    // Declared first: the engine's destructor clears the world after the pointers go.
    Engine engine;
    Object* canvas = nullptr;
    Object* firstButton = nullptr;
    Object* secondButton = nullptr;
    Object* hidden = nullptr;
    Object* hiddenLabel = nullptr;
    Object* formLabel = nullptr;
    Object* overlay = nullptr;
    Object* overlayButton = nullptr;
    Object* secondOverlay = nullptr;
};

}  // namespace platform
