/*
 * Shows the profile's photos as a gallery with a moderation badge and lets the user add and remove
 * photos in an edit mode. A picked photo is uploaded at once, but linking it to the profile, like
 * removing one, only joins a pending list until ApplyChanges sends both lists; CancelChanges drops
 * them and rebuilds the gallery from the stored profile. EditMod carries the mode: its listeners
 * switch the controls and the gallery entries. Picker and upload callbacks capture the section
 * itself, so they check the captured ProfileUI::Instance before touching it.
 */
#include "profile/ProfileAttachmentSection.h"

#include <algorithm>
#include <chrono>
#include <optional>

#include "backend/Config.h"
#include "backend/FileType.h"
#include "backend/RequestAPI.h"
#include "backend/UploadInfo.h"
#include "data/ImageUrl.h"
#include "data/Profile.h"
#include "dialogs/ModalUI.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/media/CameraDevices.h"
#include "platform/media/MediaPicker.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "profile/AttachmentImage.h"
#include "profile/PickedFile.h"
#include "profile/ProfileUI.h"
#include "ui/Bind.h"
#include "ui/HeldParts.h"
#include "ui/Theme.h"

namespace {

// Shared by the badge choice and ChangeStatus, so the status written there is the one recognised
// here.
constexpr const char* kPendingModeration = "PENDING_MODERATION";

// The callback for the delete, attach and update requests. An empty result leaves the stored
// profile as it was.
void StoreProfile(std::optional<ProfileModel> profile) {
    if (!profile) {
        return;
    }
    if (Profile* holder = Profile::Instance.Get()) {
        holder->profile = std::move(profile);
    }
}

bool SameUpload(const Upload& a, const Upload& b) {
    // Only the id counts; uploads that differ in other fields still match.
    return a.id == b.id;
}

// Layout touch-ups only matter on screen; a hidden screen lays itself out when shown.
void RunLayoutTask(platform::FrameTask task) {
    ProfileUI* view = ProfileUI::Instance.Get();
    if (view != nullptr && view->GetObject().ActiveInHierarchy()) {
        view->StartTask(std::move(task));
    }
}

}  // namespace

// Maps a profile status to its badge, or to null for any other status, which hides the badge. The
// badges are static, so the returned pointer stays valid. The last field says whether the status
// ends edit mode: it does for moderation and approval, but a request for corrections leaves the
// mode alone.
const ProfileAttachmentSection::Badge* ProfileAttachmentSection::BadgeFor(
    const std::string& status) {
    static const Badge corrections{Theme::kError, "Загрузите корректные фото", false};
    static const Badge moderation{Theme::kModeration, "На проверке", true};
    static const Badge active{Theme::kApproved, "Подтверждено", true};
    if (status == "PENDING_USER_CORRECTIONS") {
        return &corrections;
    }
    if (status == kPendingModeration) {
        return &moderation;
    }
    if (status == "ACTIVE") {
        return &active;
    }
    return nullptr;
}

void ProfileAttachmentSection::Start() {
    Bind(addAttachment, [this] { AddAttachment(); });
    Bind(cameraButton, [this] { TakePicture(); });
    Bind(applyChangesButton, [this] { ApplyChanges(); });
    Bind(cancelChangesButton, [this] { CancelChanges(); });
    Bind(editButton, [this] { EditMod.SetValue(true); });
    // The listener is added before the Refresh below, which may change EditMod through the badge.
    // The edit button is the inverse of turnOffObjects: it shows only outside edit mode.
    EditMod.AddOnPropertyChange([this](const bool& editMode) {
        if (editMode) {
            OfferCameraIfPresent();
        }
        for (const auto& object : turnOffObjects) {
            if (platform::Object* o = object.Get()) {
                o->SetActive(editMode);
            }
        }
        if (platform::Button* button = editButton.Get()) {
            button->GetObject().SetActive(!editMode);
        }
        RunLayoutTask(RefreshLayout());
    });
    OfferCameraIfPresent();
    Refresh(false);
}

void ProfileAttachmentSection::OfferCameraIfPresent() {
    // Without a camera the button would do nothing a user could see: the failed pick is
    // ignored, as a cancelled one is. Asked again at each edit, for a camera plugged in since.
    HeldParts::SetActive(cameraButton, platform::CameraDevices::Instance().AnyPresent());
}

// Updates the badge in any case; the gallery is reloaded only when withoutPhotos is false. A
// hidden screen starts no load, so it needs another Refresh once it is visible.
void ProfileAttachmentSection::Refresh(bool withoutPhotos) {
    const Profile* holder = Profile::Instance.Get();
    EditAttachmentStatus(holder != nullptr ? holder->Status() : std::string());
    if (!withoutPhotos) {
        if (ProfileUI* view = ProfileUI::Instance.Get(); view != nullptr && showTask != 0) {
            // A load still running would go on adding entries to the gallery the new one fills,
            // and photos would appear twice.
            view->StopTask(showTask);
        }
        // Zero means that no load is running; ShowAttachments resets it too when it ends.
        showTask = 0;
        if (ProfileUI* view = ProfileUI::Instance.Get();
            view != nullptr && view->GetObject().ActiveInHierarchy()) {
            showTask = view->StartTask(ShowAttachments());
        }
    }
}

void ProfileAttachmentSection::SetLoadMod(bool value) {
    if (platform::Object* spinner = loader.Get()) {
        spinner->SetActive(value);
    }
}

void ProfileAttachmentSection::EditAttachmentStatus(const std::string& status) {
    // A null badge hides the background and leaves both the text and the edit mode untouched.
    const Badge* badge = BadgeFor(status);
    if (platform::Image* background = alertAttachmentBackground.Get()) {
        background->GetObject().SetActive(badge != nullptr);
        if (badge != nullptr) {
            background->color = badge->color;
        }
    }
    if (badge != nullptr) {
        if (platform::Text* text = alertAttachmentText.Get()) {
            text->SetText(badge->text);
        }
        if (badge->leavesEditMode) {
            EditMod.SetValue(false);
        }
    }
    RunLayoutTask(RefitBadge());
}

platform::FrameTask ProfileAttachmentSection::ShowAttachments() {
    SetLoadMod(true);
    uploads.clear();
    if (platform::Object* content = contentAttachment.Get()) {
        for (const auto& child : content->Children()) {
            // Deactivated before Destroy, so an old entry is off the screen whenever its
            // destruction takes effect.
            child->SetActive(false);
            platform::Destroy(*child);
        }
    }
    const Profile* holder = Profile::Instance.Get();
    // A copy of its own: the stored profile can be replaced while this task waits between entries.
    const std::vector<Upload> all = holder != nullptr ? holder->Uploads() : std::vector<Upload>{};
    const std::size_t limit =
        static_cast<std::size_t>(std::max(0, Config::Instance().maxAttachments));
    const std::size_t count = std::min(all.size(), limit);
    // Newest first: the profile lists its uploads oldest first.
    for (std::size_t shown = 0; shown < count; ++shown) {
        // With 5 uploads and a limit of 3 this takes indexes 4, 3 and 2. Each entry is awaited
        // before the next, which keeps the order.
        co_await AddAttachmentToGalarey(all[all.size() - 1 - shown]);
    }
    SetLoadMod(false);
    showTask = 0;
}

// Builds one gallery entry, for a stored upload or a new one. The upload is taken by value because
// the coroutine goes on after a frame, when the caller's object may be gone.
platform::FrameTask ProfileAttachmentSection::AddAttachmentToGalarey(Upload upload) {
    if (!attachmentTemplate) {
        co_return;
    }
    std::shared_ptr<platform::Object> entry = attachmentTemplate();
    co_await platform::NextFrame();
    // Looked up only after the wait, since the content may have gone in the meantime. Until it is
    // parented the entry is held by the local pointer alone, so leaving here drops it.
    platform::Object* content = contentAttachment.Get();
    if (content == nullptr) {
        co_return;
    }
    entry->SetParent(content);
    if (auto* rect = entry->GetComponent<platform::RectTransform>()) {
        rect->SetLocalScale({1, 1});
    }
    // Weak references, since the delete action below outlives this coroutine and may run when the
    // entry or its picture no longer exists.
    platform::Weak<platform::Object> entryRef(entry.get());
    AttachmentImage* attachment = entry->GetComponent<AttachmentImage>();
    if (attachment == nullptr) {
        co_return;
    }
    ImageUrl* picture = attachment->imageUrl.Get();
    platform::Weak<ImageUrl> pictureRef(picture);
    if (picture != nullptr) {
        picture->url.SetValue(upload.path);
        uploads.push_back(pictureRef);
    }
    platform::Weak<AttachmentImage> attachmentRef(attachment);
    const platform::ListenerId following =
        EditMod.AddOnPropertyChange([attachmentRef](const bool& editMode) {
            if (AttachmentImage* a = attachmentRef.Get()) {
                a->ChangeMode(editMode);
            }
        });
    // EditMod belongs to this section, so the listener is removed only while the view still
    // exists. Without the removal EditMod would keep a listener for each entry ever shown.
    attachment->SetUnfollow([this, following, view = ProfileUI::Instance] {
        if (view) {
            EditMod.RemoveOnPropertyChange(following);
        }
    });
    // The listener hears only later changes, so a new entry is given the current mode by hand.
    attachment->ChangeMode(EditMod.Value());
    attachment->upload = upload;
    // A photo uploaded during this edit is also taken off the pending links; either way
    // its removal is sent on apply.
    const bool addedInThisEdit = EditMod.Value();
    // The entry disappears at once, but the removal is only queued. Edit mode is switched on
    // first, so that the user has the controls to apply or cancel it.
    attachment->deleteImageAction = [this, entryRef, pictureRef, upload, addedInThisEdit] {
        EditMod.SetValue(true);
        std::erase_if(uploads, [&](const platform::Weak<ImageUrl>& u) { return u == pictureRef; });
        if (addedInThisEdit) {
            std::erase_if(addedUploads, [&](const Upload& u) { return SameUpload(u, upload); });
        }
        DeleteAttachInProfile(upload);
        if (platform::Object* o = entryRef.Get()) {
            platform::Destroy(*o);
        }
    };
}

// The result arrives through a callback, possibly after the screen has gone, hence the captured
// view. Gallery picks and camera pictures share TakePictureCallback.
void ProfileAttachmentSection::AddAttachment() {
    platform::MediaPicker::Instance().PickImage(
        kThumbnailSide,
        [this, view = ProfileUI::Instance](const platform::MediaPickResult& result) {
            if (view) {
                TakePictureCallback(result);
            }
        });
}

void ProfileAttachmentSection::TakePicture() {
    platform::MediaPicker::Instance().TakePicture(
        kThumbnailSide,
        [this, view = ProfileUI::Instance](const platform::MediaPickResult& result) {
            if (view) {
                TakePictureCallback(result);
            }
        });
}

// Turns a pick into an upload name and type. An unsuccessful pick, a file that cannot be read and
// one that is too large all stop here, before anything is sent.
void ProfileAttachmentSection::TakePictureCallback(const platform::MediaPickResult& result) {
    if (!result.success) {
        return;
    }
    const platform::PickedMedia& media = result.media;
    std::shared_ptr<platform::Texture> texture = media.thumbnail;
    // Switched on before the upload starts, because AddAttachmentToGalarey reads EditMod to tell
    // whether a photo was added during this edit.
    if (!EditMod.Value()) {
        EditMod.SetValue(true);
    }
    // The thumbnail may be missing; the sizes are then logged as 0.
    const int width = texture ? texture->Width() : 0;
    const int height = texture ? texture->Height() : 0;
    platform::Log::Info("Thumbnail width: " + std::to_string(width) +
                        " / height: " + std::to_string(height));
    platform::Log::Info("media.Type: " + media.type);
    platform::Log::Info("media.Path: " + media.path);
    std::string type;
    std::string name;
    if (media.path.empty()) {
        // A camera picture that was never written to a file: sent as JPEG.
        type = ".jpg";
        const Profile* holder = Profile::Instance.Get();
        const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
        // The name joins the profile id and the time in milliseconds: id 42 at 1700000000000 gives
        // "42_1700000000000.jpg". Without a profile holder the id is 0.
        name =
            std::to_string(holder != nullptr ? holder->Id() : 0) + "_" + std::to_string(now) + type;
    } else {
        std::string error;
        const std::optional<std::uintmax_t> size = PickedFile::Size(media.path, error);
        if (!size) {
            platform::Log::Error("Picked file could not be read: " + error);
            return;
        }
        if (*size >= kMaxPhotoBytes) {
            if (ModalUI* modal = ModalUI::Instance.Get()) {
                modal->ErrorModalInit("Размер файла не должен превышать 20МБ");
            }
            return;
        }
        type = PickedFile::LowerExtension(media.path);
        name = PickedFile::FileName(media.path);
    }
    AddAttachToProfile(std::move(texture), name, type);
}

void ProfileAttachmentSection::AddAttachToProfile(std::shared_ptr<platform::Texture> texture,
                                                  const std::string& name,
                                                  const std::string& type) {
    // The spinner runs until the callback, which turns it off whether or not an upload came back.
    // Only a returned upload is queued and shown.
    SetLoadMod(true);
    ProfileUI::RunTask(
        RequestAPI::UploadTexture(std::move(texture), name, type,
                                  [this, view = ProfileUI::Instance](std::optional<Upload> upload) {
                                      if (!view) {
                                          return;
                                      }
                                      SetLoadMod(false);
                                      if (upload) {
                                          AttachUploadToProfile(*upload);
                                      }
                                  }));
}

// Queues the link and shows the photo right away; the profile itself learns of it only in
// SendApplyRequests.
void ProfileAttachmentSection::AttachUploadToProfile(const Upload& upload) {
    addedUploads.push_back(upload);
    ProfileUI::RunTask(AddAttachmentToGalarey(upload));
}

void ProfileAttachmentSection::DeleteAttachInProfile(const Upload& upload) {
    deletedUploads.push_back(upload);
}

// With both lists empty nothing is sent, so the profile's status does not change either. Otherwise
// edit mode ends at once, while the requests are still running.
void ProfileAttachmentSection::ApplyChanges() {
    if (!deletedUploads.empty() || !addedUploads.empty()) {
        ProfileUI::RunTask(SendApplyRequests());
    }
    EditMod.SetValue(false);
}

// Sends the removals, then the links, one request at a time, each storing the profile it returns.
// A photo added and removed within one edit is only in deletedUploads, so it is deleted and never
// linked.
platform::FrameTask ProfileAttachmentSection::SendApplyRequests() {
    // Indexed walks: the lists may grow while a request is awaited, and a reference into
    // them would not survive that.
    for (std::size_t i = 0; i < deletedUploads.size(); ++i) {
        const Upload upload = deletedUploads[i];
        co_await RequestAPI::DeleteAttachment(upload, StoreProfile);
    }
    for (std::size_t i = 0; i < addedUploads.size(); ++i) {
        const Upload upload = addedUploads[i];
        co_await RequestAPI::AttachTexture(UploadInfo(upload.id, FileType::ATTACHMENT),
                                           StoreProfile);
    }
    // Comes after the requests, so it works on the profile they stored, and before CancelChanges,
    // whose Refresh then shows the new status. CancelChanges serves here as the cleanup: it
    // empties the sent lists and reloads the gallery.
    ChangeStatus();
    CancelChanges();
}

// Puts the profile back under moderation. A profile without uploads has nothing to check, so its
// status stays and no request goes out.
void ProfileAttachmentSection::ChangeStatus() {
    Profile* holder = Profile::Instance.Get();
    if (holder == nullptr || !holder->profile || holder->profile->uploads.empty()) {
        return;
    }
    // In place, so the badge reads "На проверке" before the backend has answered.
    holder->profile->status = kPendingModeration;
    ProfileUI::RunTask(RequestAPI::UpdateProfile(*holder->profile, StoreProfile));
}

// The lists are emptied before the refresh, and the gallery is rebuilt from the stored profile:
// queued removals show up again and unlinked additions drop out.
void ProfileAttachmentSection::CancelChanges() {
    addedUploads.clear();
    deletedUploads.clear();
    Refresh(false);
    EditMod.SetValue(false);
}

// Waits one frame, so the objects just switched by the edit mode are in place when the column is
// laid out.
platform::FrameTask ProfileAttachmentSection::RefreshLayout() {
    co_await platform::NextFrame();
    if (platform::VerticalLayoutGroup* group = verticalLayoutGroup.Get()) {
        group->SetSpacing(kSpacing);
        group->SetLayoutVertical();
    }
}

// Fits the badge to its new text over two frames: the fitter is released first, then constrained
// again to the text's width. The references are read anew after each wait, as the screen may have
// gone.
platform::FrameTask ProfileAttachmentSection::RefitBadge() {
    co_await platform::NextFrame();
    if (platform::ContentSizeFitter* fitter = alertAttachmentFitter.Get()) {
        fitter->SetHorizontalFit(platform::FitMode::Unconstrained);
    }
    co_await platform::NextFrame();
    platform::ContentSizeFitter* fitter = alertAttachmentFitter.Get();
    if (fitter == nullptr) {
        co_return;
    }
    // The badge's minimum width is its text's width, so the pill follows the text.
    if (platform::Text* text = alertAttachmentText.Get()) {
        if (auto* element = text->GetObject().GetComponent<platform::LayoutElement>()) {
            // The preferred width becomes the minimum: a text 120 units wide gives a minimum of
            // 120, which MinSize below then applies.
            element->SetMinWidth(text->PreferredWidth());
        }
    }
    fitter->SetHorizontalFit(platform::FitMode::MinSize);
    platform::Object* row = fitter->GetObject().Parent();
    auto* group = row != nullptr ? row->GetComponent<platform::HorizontalLayoutGroup>() : nullptr;
    // With a layout group the whole row is laid out again, so the badge's neighbours move with its
    // new width; without one only the badge is refitted.
    if (group != nullptr) {
        group->SetLayoutHorizontal();
    } else {
        fitter->SetLayoutHorizontal();
    }
}
