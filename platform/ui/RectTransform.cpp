/*
 * Turns anchors, pivot, size delta and scale into rectangles on the canvas, and tells the layout
 * pass which subtrees a change affects. Setters compare first, then report a change of size, of
 * placement or of drawn reach; outside the pass, the first two lead to a queued rectangle. Sizes
 * and frames are worked out on demand down from the topmost rectangle, which has the canvas's
 * size, or read from the frames a running walk has stored. Two caches back this up: the links to
 * an object's components, and the area its subtree may draw in.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Object.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Outline.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace platform {

namespace {
// Counts up for each walk, so a stamp left by an earlier walk doesn't match the current one. An
// active walk of 0 means none is running.
std::uint64_t walkCounter = 0;
std::uint64_t activeWalk = 0;

// A rotated graphic may reach anywhere its scaled, turned rectangle goes; rotated
// rectangles are few, so their subtree is simply never culled.
constexpr float kEverywhere = 1e9f;

// An empty rectangle still counts by its position: {0, 0, 10, 10} with {20, 5, 0, 0} gives {0, 0,
// 20, 10}.
Rect Union(const Rect& a, const Rect& b) {
    float x0 = std::min(a.x, b.x);
    float y0 = std::min(a.y, b.y);
    float x1 = std::max(a.x + a.width, b.x + b.width);
    float y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

// Links are plain pointers kept between refreshes, so one may lead to a component already marked
// destroyed; a null check alone would let it through.
template <class T>
bool Live(const T* p) {
    return p != nullptr && !p->IsDestroyed();
}
}  // namespace

// Takes a queued rectangle back out, so the next pass doesn't meet one that is gone.
RectTransform::~RectTransform() {
    if (layoutQueued) {
        LayoutRebuilder::Forget(*this);
    }
}

void RectTransform::SetAnchorMin(Vec2 value) {
    if (!(anchorMin == value)) {
        anchorMin = value;
        SizeChanged();
    }
}

void RectTransform::SetAnchorMax(Vec2 value) {
    if (!(anchorMax == value)) {
        anchorMax = value;
        SizeChanged();
    }
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    if (!(anchorMin == min) || !(anchorMax == max)) {
        anchorMin = min;
        anchorMax = max;
        SizeChanged();
    }
}

// The size doesn't depend on the pivot, so a new one counts as a move.
void RectTransform::SetPivot(Vec2 value) {
    if (!(pivot == value)) {
        pivot = value;
        PlacementChanged();
    }
}

void RectTransform::SetAnchoredPosition(Vec2 value) {
    if (!(anchoredPosition == value)) {
        anchoredPosition = value;
        PlacementChanged();
    }
}

void RectTransform::SetSizeDelta(Vec2 value) {
    if (!(sizeDelta == value)) {
        sizeDelta = value;
        SizeChanged();
    }
}

void RectTransform::SetLocalScale(Vec2 value) {
    if (!(localScale == value)) {
        localScale = value;
        PlacementChanged();
    }
}

// Neither the size nor the frame reads the rotation. Just the area the subtree may draw in
// changes, so no layout is asked for.
void RectTransform::SetRotation(float degrees) {
    if (rotation != degrees) {
        rotation = degrees;
        ReachChanged();
    }
}

// Puts both anchors of the axis on one point, which makes the size delta the size itself. All four
// values are written before one notice goes out, and a resize covers a move, since it also reaches
// a parent that measures its children.
void RectTransform::SetAxisPlacement(int axis, float anchor, float size, float position) {
    Vec2 min = anchorMin;
    Vec2 max = anchorMax;
    Vec2 delta = sizeDelta;
    Vec2 at = anchoredPosition;
    AxisOf(min, axis) = anchor;
    AxisOf(max, axis) = anchor;
    AxisOf(delta, axis) = size;
    AxisOf(at, axis) = position;
    bool resized = !(min == anchorMin) || !(max == anchorMax) || !(delta == sizeDelta);
    bool moved = !(at == anchoredPosition);
    anchorMin = min;
    anchorMax = max;
    sizeDelta = delta;
    anchoredPosition = at;
    if (resized) {
        SizeChanged();
    } else if (moved) {
        PlacementChanged();
    }
}

void RectTransform::SetSizeDeltaOnAxis(int axis, float value) {
    Vec2 delta = sizeDelta;
    AxisOf(delta, axis) = value;
    SetSizeDelta(delta);
}

void RectTransform::SetStretch(Insets margins) {
    const float horizontal = margins.left + margins.right;
    const float vertical = margins.top + margins.bottom;
    SetAnchors({0, 0}, {1, 1});
    SetSizeDelta({-horizontal, -vertical});
    SetAnchoredPosition({margins.left - horizontal * pivot.x, margins.top - vertical * pivot.y});
}

// Anchor and pivot share one point, so the position is the offset between matching points: {1, 1}
// with position {-8, -8} keeps the bottom right corner 8 units inside the parent's.
void RectTransform::SetFixed(Vec2 anchorAndPivot, Vec2 position, Vec2 size) {
    SetAnchors(anchorAndPivot, anchorAndPivot);
    SetPivot(anchorAndPivot);
    SetAnchoredPosition(position);
    SetSizeDelta(size);
}

void RectTransform::SetTopStretch(Insets margins, float height) {
    const float horizontal = margins.left + margins.right;
    SetAnchors({0, 0}, {1, 0});
    // Set before the position, which reads the pivot.
    SetPivot({0.5f, 0});
    SetSizeDelta({-horizontal, height});
    SetAnchoredPosition({margins.left - horizontal * pivot.x, margins.top});
}

// An axis whose anchors differ keeps its size delta, so a stretched axis ignores the size given
// here.
void RectTransform::SetSize(Vec2 size) {
    Vec2 delta = sizeDelta;
    if (anchorMin.x == anchorMax.x) {
        delta.x = size.x;
    }
    if (anchorMin.y == anchorMax.y) {
        delta.y = size.y;
    }
    SetSizeDelta(delta);
}

void RectTransform::SetHeight(float height) {
    SetSizeWithCurrentAnchors(1, height);
}
void RectTransform::SetWidth(float width) {
    SetSizeWithCurrentAnchors(0, width);
}

// Takes off what the anchors already span: in a parent 200 wide with anchors 0 and 1, a width of
// 150 needs a size delta of -50. The result holds for the parent's present size; a stretched axis
// still follows later changes of it.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    RectTransform* parent = ParentRect();
    Vec2 parentSize = parent != nullptr ? parent->Size() : Canvas::CanvasSize();
    float span = (AxisOf(anchorMax, axis) - AxisOf(anchorMin, axis)) * AxisOf(parentSize, axis);
    SetSizeDeltaOnAxis(axis, size - span);
}

// Anchors 0.25 and 0.75 in a parent 400 wide with a size delta of 20 give 200 + 20 = 220.
Vec2 RectTransform::SizeIn(Vec2 parentSize) const {
    return {(anchorMax.x - anchorMin.x) * parentSize.x + sizeDelta.x,
            (anchorMax.y - anchorMin.y) * parentSize.y + sizeDelta.y};
}

// Climbs the parents on each call. The topmost rectangle takes the canvas size, whatever its own
// anchors and size delta say.
Vec2 RectTransform::Size() const {
    RectTransform* parent = ParentRect();
    return parent != nullptr ? SizeIn(parent->Size()) : Canvas::CanvasSize();
}

RectTransform* RectTransform::ParentRect() const {
    Object* parent = GetObject().Parent();
    return parent != nullptr ? Of(*parent) : nullptr;
}

RectTransform::Frame RectTransform::CanvasFrame() {
    Frame frame;
    frame.size = Canvas::CanvasSize();
    return frame;
}

// Finds the pivot's place in the parent first, then steps back by the scaled part of the size
// before it, so scaling leaves the pivot where it is. Centred in a parent 400 wide, a width of 100
// at scale 2 has its pivot at 200 and its left edge at 200 - 100 * 0.5 * 2 = 100. The frame's size
// stays unscaled; the scales multiply down the tree.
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

// A frame stored in the running walk is returned without checking for later changes, so rectangles
// must not move between being stored and being read.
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
    // The chain's last entry has the canvas frame already, so the way down starts one below it;
    // for a topmost rectangle the loop doesn't run.
    for (int i = count - 2; i >= 0; --i) {
        frame = chain[i]->FrameIn(frame);
    }
    return frame;
}

Rect RectTransform::WorldRect() const {
    return WorldFrame().ToRect();
}

// A new number outdates every frame stored by earlier walks without visiting the rectangles.
void RectTransform::BeginWalk() {
    activeWalk = ++walkCounter;
}
void RectTransform::EndWalk() {
    activeWalk = 0;
}

// Outside a walk the stamp becomes 0, which doesn't count as a stored frame.
void RectTransform::RememberWalkFrame(const Frame& frame) const {
    walkFrame = frame;
    walkStamp = activeWalk;
}

// Keeps the graphics in drawing order. With a picture and an outline present, a text goes in at 2
// - 1 = 1, between them.
void RectTransform::Links::AddGraphic(Graphic* graphic, bool last) {
    // Outlines go last, in the order they come; everything else before them, in order.
    std::size_t at = last ? graphicCount : static_cast<std::size_t>(graphicCount - outlines);
    outlines += last ? 1 : 0;
    if (graphicCount < few.size()) {
        for (std::size_t i = graphicCount; i > at; --i) {
            few[i] = few[i - 1];
        }
        few[at] = graphic;
    } else {
        // The first graphic that doesn't fit copies the full small array over; from then on the
        // vector holds the complete list.
        if (many.empty()) {
            many.assign(few.begin(), few.end());
        }
        many.insert(many.begin() + static_cast<std::ptrdiff_t>(at), graphic);
    }
    ++graphicCount;
}

// Rebuilds the links from nothing, leaving out destroyed components. The first live component of a
// kind wins, while graphics are all collected.
void RectTransform::RefreshLinks() const {
    links = Links{};
    const Object& object = GetObject();
    for (const auto& c : object.Components()) {
        if (c->IsDestroyed()) {
            continue;
        }
        Component* component = c.get();
        if (auto* g = dynamic_cast<Graphic*>(component)) {
            links.AddGraphic(g, dynamic_cast<Outline*>(component) != nullptr);
            if (auto* t = dynamic_cast<Text*>(component); t != nullptr && links.text == nullptr) {
                links.text = t;
            }
            continue;
        }
        if (auto* v = dynamic_cast<LayoutGroup*>(component); v != nullptr) {
            links.group = links.group != nullptr ? links.group : v;
        } else if (auto* f = dynamic_cast<ContentSizeFitter*>(component); f != nullptr) {
            links.fitter = links.fitter != nullptr ? links.fitter : f;
        } else if (auto* e = dynamic_cast<LayoutElement*>(component); e != nullptr) {
            links.element = links.element != nullptr ? links.element : e;
        } else if (auto* k = dynamic_cast<Canvas*>(component); k != nullptr) {
            links.canvas = links.canvas != nullptr ? links.canvas : k;
        } else if (auto* m = dynamic_cast<Mask*>(component); m != nullptr) {
            links.mask = links.mask != nullptr ? links.mask : m;
        } else if (auto* s = dynamic_cast<ScrollRect*>(component); s != nullptr) {
            links.scrollRect = links.scrollRect != nullptr ? links.scrollRect : s;
        } else if (auto* sel = dynamic_cast<Selectable*>(component); sel != nullptr) {
            links.selectable = links.selectable != nullptr ? links.selectable : sel;
            // An input field is looked for among the selectables, so one component can fill both
            // links.
            if (auto* in = dynamic_cast<InputField*>(component);
                in != nullptr && links.inputField == nullptr) {
                links.inputField = in;
            }
        }
    }
    linkedVersion = object.ComponentsVersion();
}

// The area the subtree may draw in, in this rectangle's own unscaled coordinates with its top left
// corner at 0, 0. It is kept for one size, and the returned reference changes with the next
// calculation.
const Rect& RectTransform::Reach(Vec2 size) const {
    if (!reachStale && reachSize == size) {
        return reach;
    }
    Rect result{0, 0, size.x, size.y};
    if (rotation != 0) {
        result = {-kEverywhere, -kEverywhere, 2 * kEverywhere, 2 * kEverywhere};
    }
    Vec2 overhang{0, 0};
    const Frame local{{0, 0}, {1, 1}, size};
    for (const auto& slot : GetObject().Children()) {
        const Object& child = *slot;
        if (!child.ActiveSelf() || child.IsDestroyed()) {
            continue;
        }
        const RectTransform* childRect = Of(child);
        if (childRect == nullptr) {
            continue;  // not UI: nothing under it is drawn
        }
        const Links& childLinks = childRect->GetLinks();
        if (Live(childLinks.canvas)) {
            continue;  // drawn in its own order, culled there
        }
        Frame frame = childRect->FrameIn(local);
        Rect own = frame.ToRect();
        // A masked child adds its own rectangle alone, since whatever lies outside it is clipped.
        Rect drawn = Live(childLinks.mask) ? own : frame.Map(childRect->Reach(frame.size));
        result = Union(result, drawn);
        // The furthest any child's drawing sticks out of that child's own rectangle, on either
        // side: a child from 10 to 60 that draws from 5 to 80 gives max(5, 20) = 20.
        overhang.x =
            std::max({overhang.x, own.x - drawn.x, drawn.x + drawn.width - (own.x + own.width)});
        overhang.y =
            std::max({overhang.y, own.y - drawn.y, drawn.y + drawn.height - (own.y + own.height)});
    }
    reach = result;
    reachSize = size;
    childOverhang = overhang;
    reachStale = false;
    return reach;
}

void RectTransform::ReachChanged() {
    // A stale rectangle's ancestors are stale already: the reach is only ever computed
    // from the top, children first.
    for (const RectTransform* r = this; r != nullptr && !r->reachStale; r = r->ParentRect()) {
        r->reachStale = true;
    }
}

bool RectTransform::MeasuresChildren() const {
    const Links& l = GetLinks();
    return Live(l.group) || Live(l.fitter);
}

void RectTransform::SizeChanged() {
    // Comes before the early return, because sizes written by the pass change the reach too.
    ReachChanged();
    if (LayoutRebuilder::IsArranging()) {
        return;  // the pass places things itself
    }
    layoutStale = true;
    // What measures this rectangle (a group or fitter above it, and whatever measures
    // those) lays out again from the topmost of them.
    RectTransform* root = this;
    // Stops at the first ancestor that measures nothing. For a text in a group in a fitter in a
    // plain panel, the fitter is queued and the panel left alone.
    for (RectTransform* p = ParentRect(); p != nullptr && p->MeasuresChildren();
         p = p->ParentRect()) {
        p->layoutStale = true;
        root = p;
    }
    LayoutRebuilder::Queue(*root);
}

// A move leaves this rectangle's own layout valid; it matters to a parent that places or measures
// its children, which then lays out again.
void RectTransform::PlacementChanged() {
    ReachChanged();
    if (LayoutRebuilder::IsArranging()) {
        return;
    }
    RectTransform* parent = ParentRect();
    if (parent != nullptr && parent->MeasuresChildren()) {
        parent->SizeChanged();
    }
}

void RectTransform::LayoutInputChanged(const Object& object) {
    if (RectTransform* rect = Of(object)) {
        rect->SizeChanged();
    }
}

void RectTransform::UnparkSelf() {
    if (layoutParked) {
        // Nobody knows what changed under it meanwhile: all of it is laid out again.
        layoutParked = false;
        MarkSubtreeStale();
        LayoutRebuilder::Queue(*this);
    }
}

// Goes through inactive children too, but not below a child without a rectangle.
void RectTransform::MarkSubtreeStale() {
    layoutStale = true;
    for (const auto& child : GetObject().Children()) {
        if (RectTransform* rect = Of(*child)) {
            rect->MarkSubtreeStale();
        }
    }
}

void RectTransform::Unpark(const Object& object) {
    if (RectTransform* rect = Of(object)) {
        rect->UnparkSelf();
    }
}

void RectTransform::OnTreeChanged(TreeChange change) {
    switch (change) {
        case TreeChange::ActiveSelf:
        case TreeChange::Parent: {
            if (RectTransform* parent = ParentRect()) {
                // Needed for hiding as well as showing, since the reach leaves inactive children
                // out.
                parent->ReachChanged();
                if (parent->MeasuresChildren()) {
                    parent->SizeChanged();
                }
            }
            // Its size may differ where it is now, or something under it was put off:
            // a subtree whose size stays and has nothing stale costs a check.
            if (GetObject().ActiveSelf()) {
                UnparkSelf();
                LayoutRebuilder::Queue(*this);
            }
            break;
        }
        case TreeChange::Children:
            ReachChanged();
            // Without a group or fitter here, a different set of children changes what is drawn
            // but not this size.
            if (MeasuresChildren()) {
                SizeChanged();
            }
            break;
        case TreeChange::Components:
            // The change may have brought or removed a group, fitter or text, so it counts as a
            // new size without comparing.
            SizeChanged();
            break;
    }
}

}  // namespace platform
