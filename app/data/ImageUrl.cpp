/*
 * Ties a URL property to the shared download queue and to the raw image that shows the result. A
 * change of `url` queues the component if its object is active; otherwise OnShown queues it later,
 * and OnHidden withdraws it while it has no picture. ImageLoader reads `url` when the download
 * starts and hands the texture back through SetImage.
 */
#include "data/ImageUrl.h"

#include "data/ImageLoader.h"
#include "platform/automation/Inspector.h"
#include "platform/core/Object.h"
#include "platform/ui/RawImage.h"

namespace {

void RegisterSummaryOnce() {
    // The initialiser of a local static runs on the first call only, so further components add no
    // second registration.
    static const bool registered = [] {
        platform::Inspector::RegisterSummary<ImageUrl>([](const ImageUrl& c, nlohmann::json& out) {
            out["url"] = c.url.Value();
            out["loaded"] = c.Loaded.Value();
        });
        return true;
    }();
    (void)registered;
}

}  // namespace

// Registered with the first component made, so every component inspection meets has one.
ImageUrl::ImageUrl() {
    RegisterSummaryOnce();
}

void ImageUrl::ChangeUrl(const std::string& value) {
    // An empty link names no picture (a profile without a photo): nothing to download.
    if (!value.empty() && GetObject().ActiveInHierarchy()) {
        ImageLoader::GetImage(*this);
    }
}

void ImageUrl::ShowUrl(const std::string& value) {
    // The raw image is known once the object was first shown.
    platform::RawImage* raw = image.Get();
    if (raw == nullptr) {
        raw = GetObject().GetComponent<platform::RawImage>();
    }
    // Clearing the texture also makes HasTexture false, so an entry given its URL while inactive
    // is queued by OnShown.
    if (raw != nullptr) {
        raw->texture = nullptr;
    }
    url.SetValue(value);
}

void ImageUrl::SetImage(std::shared_ptr<platform::Texture> texture) {
    if (platform::RawImage* raw = image.Get()) {
        raw->texture = std::move(texture);
    }
    Loaded.SetValue(true);
}

bool ImageUrl::HasTexture() const {
    const platform::RawImage* raw = image.Get();
    return raw != nullptr && raw->texture != nullptr;
}

void ImageUrl::OnCreated() {
    image = GetObject().GetComponent<platform::RawImage>();
    // The flag keeps a repeated call from adding a second listener, which would queue the
    // component twice per change.
    if (!listening) {
        listening = true;
        changeUrlListener =
            url.AddOnPropertyChange([this](const std::string& value) { ChangeUrl(value); });
    }
}

void ImageUrl::OnShown() {
    if (!HasTexture() && !url.Value().empty()) {
        Loaded.SetValue(false);
        ImageLoader::GetImage(*this);
    }
}

void ImageUrl::OnHidden() {
    // A component that still shows an earlier picture is not withdrawn, so its new URL stays
    // queued while it is hidden.
    if (!HasTexture() && !url.Value().empty()) {
        ImageLoader::StopImageLoad(*this);
    }
}

void ImageUrl::OnDestroyed() {
    if (listening) {
        url.RemoveOnPropertyChange(changeUrlListener);
        listening = false;
    }
}
