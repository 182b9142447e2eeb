/*
 * Builds a JSON summary of a component from a process-wide list of entries, each joining a type, a
 * test and a writer. The list starts with the built-in widgets and grows by registration; lookup
 * runs from its end. Summarise writes the type name itself and leaves the other fields to at most
 * one entry.
 */
#include "platform/automation/Inspector.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/core/Object.h"
#include "platform/media/VideoPlayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace platform {

namespace {

// The type serves the exact match and the test serves derived types. The writer may rely on one of
// the two having succeeded.
struct Entry {
    std::type_index type;
    std::function<bool(const Component&)> fits;
    Inspector::Writer write;
};

const char* FontStyleName(FontStyle style) {
    switch (style) {
        case FontStyle::Normal:
            return "Normal";
        case FontStyle::Bold:
            return "Bold";
        case FontStyle::Italic:
            return "Italic";
        case FontStyle::BoldItalic:
            return "BoldItalic";
    }
    // Reached only by a value outside the enumerators.
    return "Normal";
}

// Keeps three decimals: 0.12345 becomes 123.45, rounds to 123 and gives 0.123. The division is
// done in double, so the JSON shows 0.123 and not the longer digits of a widened float.
double Rounded(float value) {
    return static_cast<double>(std::round(value * 1000.0f)) / 1000.0;
}

// Adapts a writer for T to the common signature. The cast to a reference throws std::bad_cast on a
// wrong type, so the writer must run only after a match.
template <class T, class F>
Entry Builtin(F write) {
    return {std::type_index(typeid(T)),
            [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; },
            [write](const Component& c, nlohmann::json& out) {
                write(dynamic_cast<const T&>(c), out);
            }};
}

// A function-local static is filled on first use, so the built-in entries are in place before a
// registration is appended, even one made during static initialisation.
std::vector<Entry>& Registry() {
    // The widgets' summaries come first, so any registered later take precedence.
    static std::vector<Entry> entries = {
        Builtin<Text>([](const Text& t, nlohmann::json& out) {
            out["text"] = t.VisibleText();
            // The raw string is added only when it differs from the visible text, so a missing
            // "richText" means that both are equal.
            if (t.GetText() != out["text"].get<std::string>()) {
                out["richText"] = t.GetText();
            }
            out["color"] = Inspector::ColorText(t.color);
            out["fontStyle"] = FontStyleName(t.GetFontStyle());
        }),
        Builtin<InputField>([](const InputField& f, nlohmann::json& out) {
            out["text"] = f.GetText();
            out["caret"] = f.CaretPosition();
            // Two numbers in braces become a JSON array, [start, end].
            out["selection"] = {f.SelectionStart(), f.SelectionEnd()};
            out["focused"] = f.IsFocused();
            out["interactable"] = f.interactable;
        }),
        Builtin<Toggle>([](const Toggle& t, nlohmann::json& out) {
            out["isOn"] = t.IsOn();
            out["interactable"] = t.interactable;
        }),
        Builtin<Button>(
            [](const Button& b, nlohmann::json& out) { out["interactable"] = b.interactable; }),
        Builtin<Dropdown>([](const Dropdown& d, nlohmann::json& out) {
            out["value"] = d.Value();
            out["options"] = d.options;
            out["interactable"] = d.interactable;
        }),
        Builtin<Image>([](const Image& i, nlohmann::json& out) {
            out["color"] = Inspector::ColorText(i.color);
            // Without a sprite the key stays, with null as its value.
            out["sprite"] = i.sprite ? nlohmann::json(i.sprite->Name()) : nlohmann::json();
        }),
        Builtin<RawImage>([](const RawImage& r, nlohmann::json& out) {
            out["hasTexture"] = r.texture != nullptr;
        }),
        Builtin<Slider>([](const Slider& s, nlohmann::json& out) {
            out["value"] = Rounded(s.Value());
            out["interactable"] = s.interactable;
        }),
        Builtin<ScrollRect>([](const ScrollRect& s, nlohmann::json& out) {
            out["vertical"] = Rounded(s.VerticalNormalizedPosition());
        }),
        Builtin<Outline>([](const Outline& o, nlohmann::json& out) {
            out["color"] = Inspector::ColorText(o.effectColor);
        }),
        Builtin<VideoPlayer>([](const VideoPlayer& v, nlohmann::json& out) {
            out["playing"] = v.IsPlaying();
            out["time"] = Rounded(static_cast<float>(v.Time()));
            out["length"] = Rounded(static_cast<float>(v.Length()));
        }),
    };
    return entries;
}

}  // namespace

void Inspector::Register(std::type_index type, std::function<bool(const Component&)> fits,
                         Writer write) {
    Registry().push_back({type, std::move(fits), std::move(write)});
}

nlohmann::json Inspector::Summarise(const Component& component) {
    nlohmann::json out = nlohmann::json::object();
    out["type"] = component.TypeName();
    auto& entries = Registry();
    const Entry* chosen = nullptr;
    // For a reference to a polymorphic object typeid gives the dynamic type, so a derived
    // component does not pass for its base here.
    std::type_index exact(typeid(component));
    // Exact matches are tried over the whole list before the looser test. If a base type is
    // registered after a derived one, a component of the derived type still gets its own summary.
    for (auto it = entries.rbegin(); it != entries.rend() && chosen == nullptr; ++it) {
        if (it->type == exact) {
            chosen = &*it;
        }
    }
    for (auto it = entries.rbegin(); it != entries.rend() && chosen == nullptr; ++it) {
        if (it->fits(component)) {
            chosen = &*it;
        }
    }
    // A component that no entry fits is summarised by its type name alone.
    if (chosen != nullptr) {
        chosen->write(component, out);
    }
    return out;
}

std::string Inspector::ColorText(Color color) {
    // Room for '#', eight hex digits and the terminating zero. Pure red gives "#FF0000" at alpha
    // 255 and "#FF000080" at alpha 128.
    char buffer[10];
    if (color.a == 255) {
        std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", color.r, color.g, color.b);
    } else {
        std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X%02X", color.r, color.g, color.b,
                      color.a);
    }
    return buffer;
}

}  // namespace platform
