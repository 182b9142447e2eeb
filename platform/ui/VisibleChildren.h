#pragma once

#include <cstddef>
#include <type_traits>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"

namespace platform {

// The children that a drawing or hit-test walk must visit to cover an area of the canvas:
// the active UI children (not canvases of their own, which walk in their own order) whose
// subtree's reach meets the area. A layout group that placed its children in order finds
// the first and the last of them by position, so a long list costs what it shows.
class VisibleChildren {
public:
    // Calls visit(child, childRect, childFrame) in sibling order, or reversed; a visit that
    // returns true ends the walk.
    template <class Visit>
    static void Each(const Object& object, const RectTransform& rect,
                     const RectTransform::Frame& frame, const Rect& area, bool reversed,
                     Visit&& visit) {
        // Without the changed-only layout everything is walked, to compare with.
        const bool cull = LayoutRebuilder::Incremental();
        Range range = cull ? ByPosition(rect, frame, area) : Range{};
        if (range.arranged != nullptr) {
            for (std::size_t n = 0; n < range.end - range.begin; ++n) {
                std::size_t i = reversed ? range.end - 1 - n : range.begin + n;
                RectTransform* childRect = (*range.arranged)[i];
                if (Offer(*childRect, frame, area, cull, visit)) {
                    return;
                }
            }
            return;
        }
        const auto& children = object.Children();
        for (std::size_t n = 0; n < children.size(); ++n) {
            const Object& child = *children[reversed ? children.size() - 1 - n : n];
            RectTransform* childRect = RectTransform::Of(child);
            if (childRect != nullptr && Offer(*childRect, frame, area, cull, visit)) {
                return;
            }
        }
    }

private:
    struct Range {
        const std::vector<RectTransform*>* arranged = nullptr;
        std::size_t begin = 0;
        std::size_t end = 0;
    };

    static bool Meets(const Rect& a, const Rect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
               b.y < a.y + a.height;
    }

    template <class Visit>
    static bool Offer(RectTransform& childRect, const RectTransform::Frame& frame, const Rect& area,
                      bool cull, Visit& visit) {
        const Object& child = childRect.GetObject();
        if (!child.ActiveSelf() || child.IsDestroyed()) {
            return false;
        }
        const RectTransform::Links& links = childRect.GetLinks();
        if (links.canvas != nullptr && !links.canvas->IsDestroyed()) {
            return false;
        }
        RectTransform::Frame childFrame = childRect.FrameIn(frame);
        if (cull) {
            bool masked = links.mask != nullptr && !links.mask->IsDestroyed();
            Rect reach =
                masked ? childFrame.ToRect() : childFrame.Map(childRect.Reach(childFrame.size));
            if (!Meets(reach, area)) {
                return false;  // nothing of this subtree is drawn there
            }
        }
        if constexpr (std::is_same_v<decltype(visit(child, childRect, childFrame)), bool>) {
            return visit(child, childRect, childFrame);
        } else {
            visit(child, childRect, childFrame);
            return false;
        }
    }

    // The children of a group whose rectangles, widened by how far their subtrees reach
    // beyond them, meet the area along the axis the group placed them in order on.
    static Range ByPosition(const RectTransform& rect, const RectTransform::Frame& frame,
                            const Rect& area);
};

}  // namespace platform
