/*
 * Ties an attachment entry's spinner to its picture's Loaded state and runs its remove action at
 * most once. OnCreated starts listening; OnDestroyed ends that and the edit-mode subscription.
 */
#include "profile/AttachmentImage.h"

#include <utility>

#include "data/ImageUrl.h"
#include "platform/core/Object.h"

void AttachmentImage::ChangeMode(bool editMode) {
    if (platform::Object* button = deleteButton.Get()) {
        button->SetActive(editMode);
    }
}

void AttachmentImage::DeleteImage() {
    if (deleteRequested) {
        return;
    }
    // Set before the action runs, so a tap arriving during it is ignored too.
    deleteRequested = true;
    if (deleteImageAction) {
        // The action destroys this entry; keep it alive for the call.
        auto action = deleteImageAction;
        action();
    }
}

void AttachmentImage::SetUnfollow(std::function<void()> unfollow) {
    unfollowEditMode = std::move(unfollow);
}

void AttachmentImage::OnCreated() {
    ImageUrl* picture = imageUrl.Get();
    if (picture == nullptr || listening) {
        return;
    }
    listening = true;
    platform::Weak<platform::Object> spinner = loader;
    loadedListener = picture->Loaded.AddOnPropertyChange([spinner](const bool& loaded) {
        if (platform::Object* o = spinner.Get()) {
            o->SetActive(!loaded);
        }
    });
    // The listener hears changes only, so a picture that has already loaded gets its spinner
    // hidden here.
    if (platform::Object* o = spinner.Get()) {
        o->SetActive(!picture->Loaded.Value());
    }
}

void AttachmentImage::OnDestroyed() {
    if (listening) {
        if (ImageUrl* picture = imageUrl.Lock().get()) {
            picture->Loaded.RemoveOnPropertyChange(loadedListener);
        }
        listening = false;
    }
    // Emptied before the call, so it runs once at most.
    if (auto unfollow = std::exchange(unfollowEditMode, nullptr)) {
        unfollow();
    }
}
