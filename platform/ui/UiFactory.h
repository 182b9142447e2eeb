#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/TextLayout.h"
#include "platform/ui/InputField.h"

namespace platform {

class Object;
class Text;
class Image;
class RawImage;
class Button;
class Toggle;
class Dropdown;
class ScrollRect;
class Slider;

// Builders for the common UI objects, so screen layouts read as a list of parts.
// Every object made here carries a RectTransform; unless said otherwise it is stretched
// over its parent, and the caller places it with the RectTransform's setters.
class UiFactory {
public:
    // A root object with a Canvas filling the screen.
    static Object& Canvas(const std::string& name, int sortOrder);
    // An empty UI object.
    static Object& Node(Object& parent, const std::string& name);
    // A UI object with an Image of that colour (rounded when radius > 0).
    static Object& Panel(Object& parent, const std::string& name, Color color, float radius = 0);
    static Image& AddImage(Object& object, Color color, float radius = 0);
    // An Image showing the resource picture "Images/<spriteName>".
    static Image& Icon(Object& parent, const std::string& name, const std::string& spriteName,
                       Color tint = {255, 255, 255, 255});
    static RawImage& Picture(Object& parent, const std::string& name, float radius = 0);
    static Text& Label(Object& parent, const std::string& name, const std::string& text,
                       float fontSize, Color color,
                       TextAlignment alignment = TextAlignment::MiddleLeft,
                       FontStyle style = FontStyle::Normal);
    // A rounded button with a centred label (the label object is named "Text").
    static Button& TextButton(Object& parent, const std::string& name, const std::string& label,
                              Color background, Color textColor, float radius = 12,
                              float fontSize = 16);
    // A button over an icon picture.
    static Button& IconButton(Object& parent, const std::string& name,
                              const std::string& spriteName, Color tint);
    // A transparent button covering its parent (tap areas of entries), rounded like the
    // parent's image so its hover veil fits the card.
    static Button& TapArea(Object& parent, const std::string& name);
    static InputField& Input(Object& parent, const std::string& name,
                             const std::string& placeholder,
                             InputContentType type = InputContentType::Standard);
    // A check box with a label to its right.
    static Toggle& Checkbox(Object& parent, const std::string& name, const std::string& label);
    static Dropdown& Choice(Object& parent, const std::string& name,
                            const std::vector<std::string>& options);
    // A vertical scroll view; `content` receives the object entries go into (it has a
    // VerticalLayoutGroup and a ContentSizeFitter with a preferred vertical fit).
    static ScrollRect& ScrollView(Object& parent, const std::string& name, Object*& content);
    static Slider& ProgressSlider(Object& parent, const std::string& name);
};

}  // namespace platform
