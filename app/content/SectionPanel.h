#pragma once

#include <cstdint>
#include <string>

#include "backend/SectionModel.h"
#include "platform/core/Component.h"
#include "platform/core/Weak.h"

namespace platform {
class Button;
class Object;
class Text;
}  // namespace platform
class ImageUrl;

// One look (list or grid) of a section entry of the catalogue. The pooled entry holds one
// per look, and both are filled with the same section.
class SectionPanel : public platform::Component {
public:
    std::string TypeName() const override { return "SectionPanel"; }

    // Fills the look and sets its tap action (replacing the one of an earlier section); an
    // empty section is locked and cannot be tapped.
    void Init(const SectionModel& sectionModel);

    std::string Title() const;
    void SetTitle(const std::string& value);
    // Reads the number back from the label.
    std::int32_t Count() const;
    void SetCount(std::int32_t value);
    std::string Logo() const;
    // Clears the picture shown, then sets the URL, so a reused entry never shows the
    // picture of the section it showed before.
    void SetLogo(const std::string& value);

    platform::Weak<platform::Text> titleText;
    platform::Weak<platform::Text> countText;
    platform::Weak<ImageUrl> logo;
    platform::Weak<platform::Button> button;
    platform::Weak<platform::Object> lockPanel;
    SectionModel model;
    std::int64_t Id = 0;

private:
    void OpenSection();
};
