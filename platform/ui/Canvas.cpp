#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/core/Object.h"
#include "platform/render/CanvasScale.h"
#include "platform/ui/RectTransform.h"

namespace platform {

namespace {
// Shown canvases, in the order they were shown. Every canvas leaves before it is destroyed
// (OnHidden runs first), so the pointers never dangle.
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}
}  // namespace

void Canvas::OnCreated() {
    if (GetObject().GetComponent<RectTransform>() == nullptr) {
        GetObject().AddComponent<RectTransform>();
    }
}

void Canvas::OnShown() {
    Registry().push_back(this);
    // What changed under it while it was hidden was put off until now.
    RectTransform::Unpark(GetObject());
}

void Canvas::OnHidden() {
    auto& list = Registry();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

float Canvas::ScaleFactor() {
    return CanvasScale::Factor();
}

Vec2 Canvas::CanvasSize() {
    return CanvasScale::Size();
}

std::vector<Canvas*> Canvas::ActiveCanvases() {
    std::vector<Canvas*> list;
    for (Canvas* c : Registry()) {
        if (!c->IsDestroyed()) {
            list.push_back(c);
        }
    }
    std::stable_sort(list.begin(), list.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return list;
}

bool Canvas::IsNested() const {
    for (Object* o = GetObject().Parent(); o != nullptr; o = o->Parent()) {
        if (o->GetComponent<Canvas>() != nullptr) {
            return true;
        }
    }
    return false;
}

}  // namespace platform
