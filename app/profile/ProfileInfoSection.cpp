/*
 * Copies the stored profile into a read-only block and an edit block, and sends edits and a newly
 * picked photo to the server. Profile::Instance is the shared state: SetInfo reads it, and the
 * replies to a save or a photo attach replace it. The first click on the edit button flips the
 * view; the next one checks, compares and sends, and the reply flips it back. A photo passes from
 * the picker through the file checks to an upload, whose id is then attached as the logo. The
 * handles must be set before Start, which skips a missing photo.
 */
#include "profile/ProfileInfoSection.h"

#include <algorithm>

#include "backend/FileType.h"
#include "backend/RequestAPI.h"
#include "backend/UploadInfo.h"
#include "data/ImageUrl.h"
#include "data/Profile.h"
#include "dialogs/ModalUI.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/media/MediaPicker.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "profile/PickedFile.h"
#include "profile/ProfileUI.h"
#include "ui/Bind.h"
#include "ui/HeldParts.h"
#include "ui/Theme.h"

namespace {

constexpr platform::Color kNameMissing = Theme::kNameMissing;
constexpr platform::Color kFrameNamePresent = Theme::kMuted;
constexpr platform::Color kPlaceholderNamePresent = Theme::kPlaceholderFilled;
constexpr platform::Color kSaveDisabled = Theme::kSaveDisabled;
constexpr platform::Color kSaveEnabled = Theme::kWhite;

// With no ModalUI instance the message is dropped.
void ShowError(const std::string& message) {
    if (ModalUI* modal = ModalUI::Instance.Get()) {
        modal->ErrorModalInit(message);
    }
}

using HeldParts::SetActive;

}  // namespace

// The strings serve both as the dropdown's options and as the values saved in the profile, so
// rewording one makes profiles saved with the old text fall back to option 0 in SetInfo.
const std::array<std::string, 7>& ProfileInfoSection::Specializations() {
    static const std::array<std::string, 7> specializations = {
        "Фармацевт", "Провизор", "Врач", "Студент", "Фельдшер", "Медсестра", "Иное"};
    return specializations;
}

void ProfileInfoSection::Start() {
    // The section lives as long as its screen, and so do the controls it binds.
    if (ImageUrl* photo = imagePhoto.Get()) {
        if (auto* button = photo->GetObject().GetComponent<platform::Button>()) {
            Bind(button->onClick, [this] { UpdatePhoto(); });
        }
    }
    Bind(editButton, [this] { EditClick(); });
    Bind(imageInfoButton, [this] {
        if (platform::Object* panel = imageInfoButtonPanel.Get()) {
            panel->SetActive(!panel->ActiveSelf());
        }
    });
    Bind(editName, &platform::InputField::onValueChanged,
         [this](const std::string&) { CheckFields(); });
    Bind(editSpecialization, &platform::Dropdown::onValueChanged, [this](int) { CheckFields(); });
}

void ProfileInfoSection::Refresh() {
    SetInfo();
}

// Fills both blocks, the hidden one too, so the edit opens with the stored values. A call during
// an edit replaces what has been typed.
void ProfileInfoSection::SetInfo() {
    Profile* holder = Profile::Instance.Get();
    if (holder == nullptr || !holder->profile) {
        return;
    }
    const ProfileModel& profile = *holder->profile;
    if (ImageUrl* photo = imagePhoto.Get()) {
        photo->url.SetValue(profile.logoUrl);
    }
    if (platform::Text* text = fullName.Get()) {
        text->SetText(profile.fullName.empty() ? kNotSet : profile.fullName);
    }
    if (platform::Text* text = phone.Get()) {
        text->SetText(profile.phoneNumber);
    }
    if (platform::Text* text = specialization.Get()) {
        text->SetText(profile.specialization.empty() ? kNotSet : profile.specialization);
    }
    // Both edit controls are set without notifying, so CheckFields does not run from here;
    // ChangeEdit runs it when the mode flips.
    if (platform::InputField* field = editName.Get()) {
        field->SetTextWithoutNotify(profile.fullName);
    }
    if (platform::Dropdown* dropdown = editSpecialization.Get()) {
        const auto& list = Specializations();
        // The position found becomes the option index: "Врач" gives 2. An empty or unlisted value
        // selects 0.
        const auto found = std::find(list.begin(), list.end(), profile.specialization);
        dropdown->SetValueWithoutNotify(
            found == list.end() ? 0 : static_cast<int>(found - list.begin()));
    }
}

// Colours the name's frame, label and placeholder, and locks the button while an edit has no name.
// A missing field counts as an empty name.
void ProfileInfoSection::CheckFields() {
    const platform::InputField* field = editName.Get();
    const bool nameEmpty = field == nullptr || field->GetText().empty();
    if (platform::Image* border = editNameBorder.Get()) {
        border->color = nameEmpty ? kNameMissing : kFrameNamePresent;
    }
    if (platform::Text* label = editNameLabel.Get()) {
        label->color = nameEmpty ? kNameMissing : kFrameNamePresent;
    }
    if (platform::Text* placeholder = editNamePlaceholder.Get()) {
        placeholder->color = nameEmpty ? kNameMissing : kPlaceholderNamePresent;
    }
    // Only a save needs a name: outside the edit the button opens it, whatever was shown.
    const bool canSave = !editMode || !nameEmpty;
    if (platform::Image* image = editButtonImage.Get()) {
        image->color = canSave ? kSaveEnabled : kSaveDisabled;
    }
    if (platform::Button* button = editButton.Get()) {
        button->interactable = canSave;
    }
}

// The flag flips before CheckFields because the button's state depends on it: opening the edit
// with no name locks the button at once, and leaving the edit unlocks it.
void ProfileInfoSection::ChangeEdit() {
    editMode = !editMode;
    CheckFields();
    SetActive(infoView, !editMode);
    SetActive(editView, editMode);
    if (platform::Image* image = editButtonImage.Get()) {
        image->sprite = buttonSprite[editMode ? 1 : 0];
    }
}

// Outside the edit, a click just opens it. Inside, an empty name does nothing, unchanged values
// close the edit without a request, and anything else sends the profile and leaves closing to the
// reply.
void ProfileInfoSection::EditClick() {
    if (!editMode) {
        ChangeEdit();
        return;
    }
    const platform::InputField* field = editName.Get();
    const platform::Dropdown* dropdown = editSpecialization.Get();
    if (field == nullptr || field->GetText().empty()) {
        return;
    }
    const auto& list = Specializations();
    // A missing dropdown reads as 0, and the clamp below keeps the index within 0 to 6: -1 would
    // become 0.
    const int index = dropdown != nullptr ? dropdown->Value() : 0;
    const std::string& chosen =
        list[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(list.size()) - 1))];
    // Compared with what the screen shows, so a missing name ("Не указано") always counts
    // as changed.
    const platform::Text* shownName = fullName.Get();
    // An unset specialization behaves the same way: "Не указано" is not in the list, so a save is
    // sent even if the user touched nothing.
    const platform::Text* shownSpecialization = specialization.Get();
    if (shownName != nullptr && shownSpecialization != nullptr &&
        field->GetText() == shownName->GetText() && chosen == shownSpecialization->GetText()) {
        ChangeEdit();
        return;
    }
    Profile* holder = Profile::Instance.Get();
    if (holder == nullptr || !holder->profile) {
        return;
    }
    // The edits go into a copy; the stored profile is replaced only by the one the server returns.
    ProfileModel changed = holder->profile->Clone();
    changed.fullName = field->GetText();
    changed.specialization = chosen;
    ProfileUI::RunTask(RequestAPI::UpdateProfile(
        changed, [this, view = ProfileUI::Instance](std::optional<ProfileModel> profile) {
            // A retried request completes on the persistent host, perhaps after the screen.
            if (!view) {
                return;
            }
            if (profile) {
                if (Profile* p = Profile::Instance.Get()) {
                    p->profile = std::move(profile);
                }
            }
            // If no profile came back, the holder is unchanged and this puts the stored values
            // back into the fields.
            SetInfo();
            // Leave the edit only once: a failure completes before its retry does.
            if (editMode) {
                ChangeEdit();
            }
        }));
}

void ProfileInfoSection::UpdatePhoto() {
    // This section is a member of ProfileUI, so a live view also means that `this` is still valid
    // in the callback.
    platform::Weak<ProfileUI> view = ProfileUI::Instance;
    platform::MediaPicker::Instance().PickImage(
        kThumbnailSide, [this, view](const platform::MediaPickResult& result) {
            // The picker answers later; the screen may be gone by then.
            if (view) {
                TakePictureCallback(result);
            }
        });
}

// The first check that fails ends the pick: a picker error, an unreadable size or a file too large
// shows a dialog, while an empty path ends it silently.
void ProfileInfoSection::TakePictureCallback(const platform::MediaPickResult& result) {
    if (!result.success) {
        ShowError("Madia picker failed with reason: " + result.errorMessage);
        return;
    }
    const platform::PickedMedia& media = result.media;
    const int width = media.thumbnail ? media.thumbnail->Width() : 0;
    const int height = media.thumbnail ? media.thumbnail->Height() : 0;
    platform::Log::Info("Thumbnail width: " + std::to_string(width) +
                        " / height: " + std::to_string(height));
    platform::Log::Info("media.Type: " + media.type);
    platform::Log::Info("media.Path: " + media.path);
    if (media.path.empty()) {
        return;
    }
    std::string error;
    const std::optional<std::uintmax_t> size = PickedFile::Size(media.path, error);
    if (!size) {
        ShowError("Madia picker exception: " + error);
        return;
    }
    // The picked file is measured, not the thumbnail. The limit itself is refused: 20971519 bytes
    // pass, 20971520 (20 * 1024 * 1024) do not.
    if (*size >= kMaxPhotoBytes) {
        ShowError("Размер файла не должен превышать 20МБ");
        return;
    }
    SetProfileImage(media.thumbnail, media.path, PickedFile::LowerExtension(media.path));
}

// Two requests in sequence: the upload yields an id, and the attach, started from the upload's
// callback because it needs that id, links it as the logo and returns the updated profile.
void ProfileInfoSection::SetProfileImage(std::shared_ptr<platform::Texture> texture,
                                         const std::string& path, const std::string& type) {
    ProfileUI::RunTask(RequestAPI::UploadTexture(
        std::move(texture), PickedFile::FileName(path), type,
        [this, view = ProfileUI::Instance](std::optional<Upload> upload) {
            if (!upload || !view) {
                return;
            }
            SetActive(loader, true);
            ProfileUI::RunTask(RequestAPI::AttachTexture(
                UploadInfo(upload->id, FileType::LOGO),
                [this, view](std::optional<ProfileModel> profile) {
                    if (!profile || !view) {
                        return;
                    }
                    ImageUrl* photo = imagePhoto.Get();
                    if (photo != nullptr) {
                        // The address has to be read before the move below takes the profile's
                        // contents.
                        photo->url.SetValue(profile->logoUrl);
                    }
                    if (Profile* p = Profile::Instance.Get()) {
                        p->profile = std::move(profile);
                    }
                    if (photo != nullptr) {
                        platform::Weak<platform::Object> spinner = loader;
                        // This listener stays with the ImageUrl, so it holds a weak handle to the
                        // spinner instead of `this`.
                        photo->Loaded.AddOnPropertyChange(
                            [spinner](const bool& loaded) { SetActive(spinner, !loaded); });
                    }
                }));
        }));
}
