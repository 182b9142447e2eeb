/*
 * Turns the loader's image on the fixed tick; while no image is linked, a tick changes nothing.
 */
#include "ui/LoaderUI.h"

#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"

void LoaderUI::OnFixedTick() {
    if (platform::RectTransform* image = loaderImage.Get()) {
        // A negative angle turns clockwise.
        image->SetRotation(image->Rotation() -
                           static_cast<float>(speed * 10 * platform::Time::FixedDeltaTime()));
    }
}
