#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Object.h"
#include "platform/core/Screen.h"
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

namespace {
bool phoneColumn = true;
}  // namespace

float Canvas::ScaleFactor() {
    float density = Screen::PixelDensity();
    float w = static_cast<float>(Screen::Width()) / density;
    float h = static_cast<float>(Screen::Height()) / density;
    // A turned phone lays the same units out the other way round.
    bool landscape = Screen::Orientation() == ScreenOrientation::LandscapeLeft;
    float referenceWidth = landscape ? kReferenceHeight : kReferenceWidth;
    float referenceHeight = landscape ? kReferenceWidth : kReferenceHeight;
    float zoom = std::max(1.0f, std::min(w / referenceWidth, h / referenceHeight));
    return density * zoom;
}

Vec2 Canvas::CanvasSize() {
    float scale = ScaleFactor();
    float width = static_cast<float>(Screen::Width()) / scale;
    // Landscape is a video's own presentation: it spans the window.
    if (phoneColumn && Screen::Orientation() == ScreenOrientation::Portrait) {
        width = std::min(width, kColumnMaxWidth);
    }
    return {width, static_cast<float>(Screen::Height()) / scale};
}

Vec2 Canvas::ColumnOrigin() {
    float columnPixels = CanvasSize().x * ScaleFactor();
    // Whole pixels, so the column's edges and text stay crisp.
    return {std::floor((static_cast<float>(Screen::Width()) - columnPixels) / 2), 0};
}

void Canvas::SetPhoneColumn(bool keep) {
    phoneColumn = keep;
}

bool Canvas::PhoneColumn() {
    return phoneColumn;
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
