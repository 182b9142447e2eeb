/*
 * Copies fillValue to the ring and its two turning parts on each frame, skipping those not held.
 */
#include "content/CircleFillHandler.h"

#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

void CircleFillHandler::OnFrame() {
    // A value of 25 becomes 0.25 and turns handler and edge to 90 degrees; 75 turns them to 270
    // and -90.
    const float fill = fillValue / 100;
    if (platform::Image* ring = circleFillImage.Get()) {
        ring->fillAmount = fill;
    }
    if (platform::RectTransform* handler = fillHandler.Get()) {
        handler->SetRotation(-HandlerAngle(fill));
    }
    if (platform::RectTransform* edge = handlerEdgeImage.Get()) {
        edge->SetRotation(-EdgeAngle(fill));
    }
}
