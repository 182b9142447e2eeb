#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/render/DrawContext.h"
#include "platform/render/SceneRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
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

void DrawNode(const Object& object, const RectTransform& rect, const RectTransform::Frame& frame,
              DrawContext& context, Rect clip) {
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
    if (Overlaps(reach, clip)) {
        for (Graphic* g : links.Graphics()) {
            if (Graphic* graphic = Live(g)) {
                graphic->Draw(context);
            }
        }
    }
    VisibleChildren::Each(object, rect, frame, clip, false,
                          [&](const Object& child, const RectTransform& childRect,
                              const RectTransform::Frame& childFrame) {
                              DrawNode(child, childRect, childFrame, context, clip);
                          });
    if (clipped) {
        context.PopClip();
    }
}

}  // namespace

void UiSystem::Install(Engine& engine) {
    EventSystem::Instance().Reset();
    engine.AddStage(FrameStage::Input, [] { EventSystem::Instance().Process(); });
    engine.AddStage(FrameStage::Layout, [] { LayoutRebuilder::RunLayoutPass(); });
    SceneRenderer::SetTreeDrawer(&UiSystem::Draw);
}

void UiSystem::Draw(DrawContext& context) {
    RectTransform::BeginWalk();
    for (Canvas* canvas : Canvas::ActiveCanvases()) {
        Object& object = canvas->GetObject();
        RectTransform* rect = RectTransform::Of(object);
        if (rect == nullptr) {
            continue;
        }
        RectTransform::Frame frame =
            canvas->IsNested() ? rect->WorldFrame() : RectTransform::CanvasFrame();
        // Nothing off the screen is drawn: the screen is the first clip for culling.
        Vec2 size = Canvas::CanvasSize();
        DrawNode(object, *rect, frame, context, {0, 0, size.x, size.y});
    }
    RectTransform::EndWalk();
}

}  // namespace platform
