#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/render/CanvasPlacement.h"
#include "platform/render/DrawContext.h"
#include "platform/render/SceneRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiTheme.h"
#include "platform/ui/VisibleChildren.h"

namespace platform {

namespace {

template <class T>
T* Live(T* p) {
    return p != nullptr && !p->IsDestroyed() ? p : nullptr;
}

bool Overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

// The focus ring: outside the control with a gap, so it shows on a control of the ring's
// own colour, and rounded like the control.
void DrawFocusRing(const Selectable& control, const Rect& own, DrawContext& context) {
    constexpr float kGap = 3;
    constexpr float kThickness = 2;
    float radius = control.FocusRingRadius();
    Rect ring{own.x - kGap, own.y - kGap, own.width + 2 * kGap, own.height + 2 * kGap};
    context.StrokeRect(ring, UiTheme::focusRing, kThickness, radius > 0 ? radius + kGap : 0);
}

void DrawNode(const Object& object, const RectTransform& rect, const RectTransform::Frame& frame,
              DrawContext& context, Rect clip, const Selectable* ringTarget) {
    rect.RememberWalkFrame(frame);
    const RectTransform::Links& links = rect.GetLinks();
    if (Selectable* s = Live(links.selectable)) {
        s->ClaimTargetGraphic();
    }
    Rect own = frame.ToRect();
    bool clipped = Live(links.mask) != nullptr;
    if (clipped) {
        clip = clip.Intersection(own);
        if (clip.width <= 0 || clip.height <= 0) {
            return;  // nothing under an empty mask shows
        }
        context.PushClip(clip);
    }
    // A rotated graphic may reach beyond its rectangle, never beyond the circle around it.
    Rect reach = own;
    if (rect.Rotation() != 0) {
        float diagonal = std::hypot(own.width, own.height);
        Vec2 centre = own.Center();
        reach = {centre.x - diagonal / 2, centre.y - diagonal / 2, diagonal, diagonal};
    }
    bool visible = Overlaps(reach, clip);
    if (visible) {
        for (Graphic* g : links.Graphics()) {
            if (Graphic* graphic = Live(g)) {
                graphic->Draw(context);
            }
        }
    }
    VisibleChildren::Each(object, rect, frame, clip, false,
                          [&](const Object& child, const RectTransform& childRect,
                              const RectTransform::Frame& childFrame) {
                              DrawNode(child, childRect, childFrame, context, clip, ringTarget);
                          });
    if (clipped) {
        context.PopClip();
    }
    if (ScrollRect* scroll = Live(links.scrollRect)) {
        scroll->DrawIndicator(context);
    }
    if (Selectable* s = Live(links.selectable); s != nullptr && s == ringTarget && visible) {
        DrawFocusRing(*s, own, context);
    }
}

}  // namespace

void UiSystem::Install(Engine& engine) {
    EventSystem::Instance().Reset();
    KeyboardFocus::Instance().Reset();
    CanvasPlacement::Install([] {
        return CanvasPlacement{Canvas::ScaleFactor(), Canvas::ColumnOrigin()};
    });
    // Pointer first: a press that moves the focus does so before that frame's keys.
    engine.AddStage(FrameStage::Input, [] {
        EventSystem::Instance().Process();
        KeyboardFocus::Instance().Process();
    });
    engine.AddStage(FrameStage::Layout, [] { LayoutRebuilder::RunLayoutPass(); });
    SceneRenderer::SetTreeDrawer(&UiSystem::Draw);
}

void UiSystem::Draw(DrawContext& context) {
    RectTransform::BeginWalk();
    const Selectable* ringTarget = KeyboardFocus::Instance().RingTarget();
    for (Canvas* canvas : Canvas::ActiveCanvases()) {
        Object& object = canvas->GetObject();
        RectTransform* rect = RectTransform::Of(object);
        if (rect == nullptr) {
            continue;
        }
        RectTransform::Frame frame =
            canvas->IsNested() ? rect->WorldFrame() : RectTransform::CanvasFrame();
        // Nothing off the screen is drawn: the screen is the first clip for culling. In a
        // window wider than the column, nothing is drawn beside it either.
        Vec2 size = Canvas::CanvasSize();
        Rect column{0, 0, size.x, size.y};
        bool besideColumn = Canvas::ColumnOrigin().x > 0;
        if (besideColumn) {
            context.PushClip(column);
        }
        DrawNode(object, *rect, frame, context, column, ringTarget);
        if (besideColumn) {
            context.PopClip();
        }
    }
    RectTransform::EndWalk();
}

}  // namespace platform
