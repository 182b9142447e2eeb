#include "platform/render/CanvasScale.h"

#include <algorithm>

#include "platform/core/Screen.h"

namespace platform {

float CanvasScale::Factor() {
    float w = static_cast<float>(Screen::Width());
    float h = static_cast<float>(Screen::Height());
    float scale = std::min(w / kReferenceWidth, h / kReferenceHeight);
    return scale > 0 ? scale : 1;
}

Vec2 CanvasScale::Size() {
    float scale = Factor();
    return {static_cast<float>(Screen::Width()) / scale,
            static_cast<float>(Screen::Height()) / scale};
}

}  // namespace platform
