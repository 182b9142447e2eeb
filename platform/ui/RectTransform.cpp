#include "platform/ui/RectTransform.h"

#include "platform/core/Object.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Outline.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace platform {

namespace {
std::uint64_t walkCounter = 0;
std::uint64_t activeWalk = 0;
}  // namespace

void RectTransform::OnCreated() {
    RefreshLinks();
}

void RectTransform::SetStretch(Insets margins) {
    const float horizontal = margins.left + margins.right;
    const float vertical = margins.top + margins.bottom;
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {-horizontal, -vertical};
    anchoredPosition = {margins.left - horizontal * pivot.x, margins.top - vertical * pivot.y};
}

void RectTransform::SetFixed(Vec2 anchorAndPivot, Vec2 position, Vec2 size) {
    anchorMin = anchorAndPivot;
    anchorMax = anchorAndPivot;
    pivot = anchorAndPivot;
    anchoredPosition = position;
    sizeDelta = size;
}

void RectTransform::SetTopStretch(Insets margins, float height) {
    const float horizontal = margins.left + margins.right;
    anchorMin = {0, 0};
    anchorMax = {1, 0};
    pivot = {0.5f, 0};
    sizeDelta = {-horizontal, height};
    anchoredPosition = {margins.left - horizontal * pivot.x, margins.top};
}

void RectTransform::SetSize(Vec2 size) {
    if (anchorMin.x == anchorMax.x) {
        sizeDelta.x = size.x;
    }
    if (anchorMin.y == anchorMax.y) {
        sizeDelta.y = size.y;
    }
}

void RectTransform::SetHeight(float height) {
    SetSizeWithCurrentAnchors(1, height);
}
void RectTransform::SetWidth(float width) {
    SetSizeWithCurrentAnchors(0, width);
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    RectTransform* parent = ParentRect();
    Vec2 parentSize = parent != nullptr ? parent->Size() : Canvas::CanvasSize();
    float span = (AxisOf(anchorMax, axis) - AxisOf(anchorMin, axis)) * AxisOf(parentSize, axis);
    AxisOf(sizeDelta, axis) = size - span;
}

Vec2 RectTransform::SizeIn(Vec2 parentSize) const {
    return {(anchorMax.x - anchorMin.x) * parentSize.x + sizeDelta.x,
            (anchorMax.y - anchorMin.y) * parentSize.y + sizeDelta.y};
}

Vec2 RectTransform::Size() const {
    RectTransform* parent = ParentRect();
    return parent != nullptr ? SizeIn(parent->Size()) : Canvas::CanvasSize();
}

RectTransform* RectTransform::ParentRect() const {
    Object* parent = GetObject().Parent();
    return parent != nullptr ? parent->GetComponent<RectTransform>() : nullptr;
}

RectTransform::Frame RectTransform::CanvasFrame() {
    Frame frame;
    frame.size = Canvas::CanvasSize();
    return frame;
}

RectTransform::Frame RectTransform::FrameIn(const Frame& parent) const {
    Frame frame;
    frame.size = SizeIn(parent.size);
    float pivotX = anchorMin.x * parent.size.x +
                   (anchorMax.x - anchorMin.x) * parent.size.x * pivot.x + anchoredPosition.x;
    float pivotY = anchorMin.y * parent.size.y +
                   (anchorMax.y - anchorMin.y) * parent.size.y * pivot.y + anchoredPosition.y;
    float left = pivotX - frame.size.x * pivot.x * localScale.x;
    float top = pivotY - frame.size.y * pivot.y * localScale.y;
    frame.origin = {parent.origin.x + left * parent.scale.x,
                    parent.origin.y + top * parent.scale.y};
    frame.scale = {parent.scale.x * localScale.x, parent.scale.y * localScale.y};
    return frame;
}

RectTransform::Frame RectTransform::WorldFrame() const {
    if (activeWalk != 0 && walkStamp == activeWalk) {
        return walkFrame;
    }
    // Ancestors up to the first rectangle without a parent rectangle, which covers the canvas.
    const RectTransform* chain[64];
    int count = 0;
    for (const RectTransform* r = this; r != nullptr && count < 64; r = r->ParentRect()) {
        chain[count++] = r;
    }
    Frame frame = CanvasFrame();
    for (int i = count - 2; i >= 0; --i) {
        frame = chain[i]->FrameIn(frame);
    }
    return frame;
}

Rect RectTransform::WorldRect() const {
    return WorldFrame().ToRect();
}

void RectTransform::BeginWalk() {
    activeWalk = ++walkCounter;
}
void RectTransform::EndWalk() {
    activeWalk = 0;
}

void RectTransform::RememberWalkFrame(const Frame& frame) const {
    walkFrame = frame;
    walkStamp = activeWalk;
}

const RectTransform::Links& RectTransform::GetLinks() const {
    const auto& components = GetObject().Components();
    const Component* last = components.empty() ? nullptr : components.back().get();
    if (components.size() != linkedCount || last != linkedLast) {
        RefreshLinks();
    }
    return links;
}

void RectTransform::RefreshLinks() const {
    links = Links{};
    std::vector<std::shared_ptr<Graphic>> outlines;
    const auto& components = GetObject().Components();
    for (const auto& c : components) {
        if (c->IsDestroyed()) {
            continue;
        }
        if (auto g = std::dynamic_pointer_cast<Graphic>(c)) {
            if (std::dynamic_pointer_cast<Outline>(c)) {
                outlines.push_back(g);
            } else {
                links.graphics.push_back(g);
            }
            if (auto t = std::dynamic_pointer_cast<Text>(c); t && !links.text) {
                links.text = t;
            }
            continue;
        }
        if (auto v = std::dynamic_pointer_cast<LayoutGroup>(c); v && !links.group) {
            links.group = v;
        } else if (auto f = std::dynamic_pointer_cast<ContentSizeFitter>(c); f && !links.fitter) {
            links.fitter = f;
        } else if (auto e = std::dynamic_pointer_cast<LayoutElement>(c); e && !links.element) {
            links.element = e;
        } else if (auto k = std::dynamic_pointer_cast<Canvas>(c); k && !links.canvas) {
            links.canvas = k;
        } else if (auto m = std::dynamic_pointer_cast<Mask>(c); m && !links.mask) {
            links.mask = m;
        } else if (auto s = std::dynamic_pointer_cast<ScrollRect>(c); s && !links.scrollRect) {
            links.scrollRect = s;
        } else if (auto sel = std::dynamic_pointer_cast<Selectable>(c); sel) {
            if (!links.selectable) {
                links.selectable = sel;
            }
            if (auto in = std::dynamic_pointer_cast<InputField>(c); in && !links.inputField) {
                links.inputField = in;
            }
        }
    }
    links.graphics.insert(links.graphics.end(), outlines.begin(), outlines.end());
    linkedCount = components.size();
    linkedLast = components.empty() ? nullptr : components.back().get();
}

void RectTransform::RefreshLinksOf(Object& object) {
    if (RectTransform* rect = object.GetComponent<RectTransform>()) {
        rect->RefreshLinks();
    }
}

}  // namespace platform
