#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Weak.h"

class ImageUrl;

namespace platform {
class Button;
class Dropdown;
class Image;
class InputField;
class Object;
class Sprite;
class Text;
class Texture;
struct MediaPickResult;
}  // namespace platform

// Who the user is: the photo, the full name, the phone and the specialization, shown in a
// read-only block and edited in place. One button enters edit mode and, in edit mode, saves.
class ProfileInfoSection {
public:
    // The limit above which a picked photo is refused.
    static constexpr std::uintmax_t kMaxPhotoBytes = 20971520;
    // The largest side of the thumbnail that is uploaded.
    static constexpr int kThumbnailSide = 1024;
    static constexpr const char* kNotSet = "Не указано";

    platform::Weak<platform::Object> infoView;
    // A RawImage, this ImageUrl and a Button on one rounded element.
    platform::Weak<ImageUrl> imagePhoto;
    platform::Weak<platform::Text> fullName;
    platform::Weak<platform::Text> phone;
    platform::Weak<platform::Text> specialization;

    platform::Weak<platform::Object> editView;
    platform::Weak<platform::InputField> editName;
    platform::Weak<platform::Dropdown> editSpecialization;
    platform::Weak<platform::Text> editNameLabel;
    platform::Weak<platform::Image> editNameBorder;
    platform::Weak<platform::Text> editNamePlaceholder;

    platform::Weak<platform::Button> editButton;
    platform::Weak<platform::Image> editButtonImage;
    // Index 0 in view mode (edit), index 1 in edit mode (save).
    std::array<std::shared_ptr<platform::Sprite>, 2> buttonSprite;

    platform::Weak<platform::Button> imageInfoButton;
    platform::Weak<platform::Object> imageInfoButtonPanel;
    // The spinner over the photo while a new one uploads and loads.
    platform::Weak<platform::Object> loader;

    // Binds the controls; called once by the view.
    void Start();
    void Refresh();

    void SetInfo();
    void CheckFields();
    void ChangeEdit();
    void EditClick();

    void UpdatePhoto();
    void TakePictureCallback(const platform::MediaPickResult& result);
    void SetProfileImage(std::shared_ptr<platform::Texture> texture, const std::string& path,
                         const std::string& type);

    bool EditMode() const { return editMode; }
    // The dropdown's option index indexes this list.
    static const std::array<std::string, 7>& Specializations();

private:
    bool editMode = false;
};
