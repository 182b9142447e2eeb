#pragma once

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Weak.h"
#include "ui/EventProperty.h"

namespace platform {
class RawImage;
class Texture;
}  // namespace platform

// Shows a remote picture in the RawImage of its object: a screen sets `url` and the picture
// appears once the ImageLoader queue has downloaded it.
class ImageUrl : public platform::Component {
public:
    ImageUrl();

    std::string TypeName() const override { return "ImageUrl"; }

    // Setting it queues the component (through ChangeUrl) while its object is active.
    EventProperty<std::string> url;
    // The raw image on the same object; empty when the object has none.
    platform::Weak<platform::RawImage> image;
    // False while a picture is awaited; true once a download delivered one.
    EventProperty<bool> Loaded;

    // Queues the component when its object is active; otherwise it is queued when shown.
    // The picture shown stays until the new one arrives.
    void ChangeUrl(const std::string& value);
    // Clears the picture shown, then sets `url`, so a reused entry never shows the picture of
    // the record it showed before.
    void ShowUrl(const std::string& value);
    // Shows `texture` (when the raw image still exists) and sets Loaded.
    void SetImage(std::shared_ptr<platform::Texture> texture);
    bool HasTexture() const;

protected:
    void OnCreated() override;
    void OnShown() override;
    void OnHidden() override;
    void OnDestroyed() override;

private:
    platform::ListenerId changeUrlListener = 0;
    bool listening = false;
};
