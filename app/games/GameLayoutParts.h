#pragma once

#include <string>

namespace platform {
class Button;
class Image;
class Object;
class Text;
}  // namespace platform

// The parts both game screens share: the header with its back button, the time, and the
// round hint and skip buttons with their captions.
namespace GameLayoutParts {

inline constexpr float kHeaderHeight = 56;
inline constexpr float kScreenPadding = 16;

struct Header {
    platform::Button& back;
    platform::Text& title;
};
// The header `name` across the top of the screen: an arrow and the title, both going back.
Header BuildHeader(platform::Object& screen, const std::string& name, const std::string& title);

// Exactly `height` in a column, taking none of the column's spare height.
void FixedHeight(platform::Object& object, float height);

// "Время: …" in the accent colour, `height` high at the top of its part, which grows across
// its row.
platform::Text& TimeText(platform::Object& row, float height);

struct RoundButton {
    platform::Button& button;
    // The picture the game tints to show the button enabled or not.
    platform::Image& view;
};
// A round button `name`, `disc` wide, showing the picture `sprite` (the part `viewName`) over
// a caption.
RoundButton CaptionedButton(platform::Object& row, const std::string& name,
                            const std::string& viewName, const std::string& sprite,
                            const std::string& caption, float disc = 44);

}  // namespace GameLayoutParts
