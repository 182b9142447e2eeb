#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backend/Upload.h"
#include "platform/core/FrameTask.h"
#include "platform/core/Math.h"
#include "platform/core/Weak.h"
#include "ui/EventProperty.h"

class ImageUrl;

namespace platform {
class Button;
class ContentSizeFitter;
class Image;
class Object;
class Text;
class Texture;
class VerticalLayoutGroup;
struct MediaPickResult;
}  // namespace platform

// The document photos that prove the user's professional status: the moderation badge,
// the photos attached, and an edit mode in which photos are added from the gallery or the
// camera and marked for removal, until the changes are applied (linked, unlinked, and the
// profile sent back to moderation) or cancelled. Every task runs on ProfileUI::Instance.
class ProfileAttachmentSection {
public:
    static constexpr std::uintmax_t kMaxPhotoBytes = 20971520;
    static constexpr int kThumbnailSide = 1024;
    static constexpr float kSpacing = 5;

    platform::Weak<platform::Button> addAttachment;
    platform::Weak<platform::Button> cameraButton;
    platform::Weak<platform::Object> contentAttachment;
    // The entry template's builder (an entry with an ImageUrl and an AttachmentImage).
    std::function<std::shared_ptr<platform::Object>()> attachmentTemplate;
    platform::Weak<platform::Object> loader;
    platform::Weak<platform::Image> alertAttachmentBackground;
    platform::Weak<platform::Text> alertAttachmentText;
    platform::Weak<platform::Button> applyChangesButton;
    platform::Weak<platform::Button> cancelChangesButton;
    platform::Weak<platform::Button> editButton;

    // Uploaded during this edit and not linked yet.
    std::vector<Upload> addedUploads;
    // Marked for removal during this edit.
    std::vector<Upload> deletedUploads;
    // The pictures of the entries on display.
    std::vector<platform::Weak<ImageUrl>> uploads;
    // Shown only in edit mode (the add, camera, apply and cancel controls).
    std::vector<platform::Weak<platform::Object>> turnOffObjects;
    platform::Weak<platform::VerticalLayoutGroup> verticalLayoutGroup;
    platform::Weak<platform::ContentSizeFitter> alertAttachmentFitter;

    EventProperty<bool> EditMod;

    void Start();
    // Redraws the badge; with `withoutPhotos` false also rebuilds the entries.
    void Refresh(bool withoutPhotos);

    // The badge of a moderation status: its colour and text, and whether it leaves edit
    // mode; none for a status without a badge.
    struct Badge {
        platform::Color color;
        const char* text;
        bool leavesEditMode;
    };
    static const Badge* BadgeFor(const std::string& status);

    void ApplyChanges();
    void CancelChanges();
    void TakePictureCallback(const platform::MediaPickResult& result);

private:
    void SetLoadMod(bool value);
    void AddAttachment();
    void TakePicture();
    // The camera button shows only where a camera is (platform::CameraDevices).
    void OfferCameraIfPresent();
    void AddAttachToProfile(std::shared_ptr<platform::Texture> texture, const std::string& name,
                            const std::string& type);
    void AttachUploadToProfile(const Upload& upload);
    void DeleteAttachInProfile(const Upload& upload);
    void ChangeStatus();
    void EditAttachmentStatus(const std::string& status);

    platform::FrameTask ShowAttachments();
    platform::FrameTask AddAttachmentToGalarey(Upload upload);
    platform::FrameTask SendApplyRequests();
    platform::FrameTask RefreshLayout();
    platform::FrameTask RefitBadge();

    // The walk that rebuilds the entries; a new one replaces a walk still running.
    platform::TaskId showTask = 0;
};
