/*
 * Subtracts speed * 10 * frame time from the image's rotation, 300 units a second at the default
 * speed.
 */
#include "ui/Loader.h"

#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"

void Loader::OnFrame() {
    if (platform::RectTransform* image = loaderImage.Get()) {
        image->SetRotation(image->Rotation() -
                           static_cast<float>(speed * 10 * platform::Time::DeltaTime()));
    }
}
