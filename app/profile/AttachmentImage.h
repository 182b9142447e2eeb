#pragma once

#include <functional>
#include <memory>
#include <string>

#include "backend/Upload.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Weak.h"

class ImageUrl;

namespace platform {
class Object;
}

// One document photo of the attachments section: its picture, its spinner while the picture
// loads, and its remove control, shown only in edit mode.
class AttachmentImage : public platform::Component {
public:
    std::string TypeName() const override { return "AttachmentImage"; }

    // The entry template: a detached entry, held by the caller until it is given a parent.
    static std::shared_ptr<platform::Object> Build();

    Upload upload;
    // What removing the entry does; set by the section for each entry.
    std::function<void()> deleteImageAction;
    platform::Weak<platform::Object> deleteButton;
    platform::Weak<platform::Object> loader;
    platform::Weak<ImageUrl> imageUrl;

    void ChangeMode(bool editMode);
    // Bound to the remove control: a second tap removes nothing more.
    void DeleteImage();
    // Remembers how to stop following the section's edit mode when the entry goes.
    void SetUnfollow(std::function<void()> unfollow);

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    bool deleteRequested = false;
    platform::ListenerId loadedListener = 0;
    bool listening = false;
    std::function<void()> unfollowEditMode;
};
