#include "platform/ui/VisibleChildren.h"

#include <algorithm>

namespace platform {

namespace {
// Below this many children a walk over all of them costs no more than a search.
constexpr std::size_t kWorthSearching = 16;
}  // namespace

VisibleChildren::Range VisibleChildren::ByPosition(const RectTransform& rect,
                                                   const RectTransform::Frame& frame,
                                                   const Rect& area) {
    const LayoutGroup* group = rect.GetLinks().group;
    if (group == nullptr || group->IsDestroyed() || !rect.LayoutIsCurrent()) {
        return {};  // placed since the last pass, or not placed by a group
    }
    const LayoutGroup::Arrangement& arrangement = group->LastArrangement();
    const auto& children = arrangement.children;
    int axis = arrangement.orderedY ? 1 : (arrangement.orderedX ? 0 : -1);
    if (!arrangement.complete || axis < 0 || children.size() < kWorthSearching) {
        return {};
    }
    rect.Reach(frame.size);  // brings the children's overhang up to date
    const float overhang = AxisOf(rect.ChildOverhang(), axis) * AxisOf(frame.scale, axis);
    const float low = axis == 0 ? area.x : area.y;
    const float high = low + (axis == 0 ? area.width : area.height);
    auto nearEdge = [&](const RectTransform* child) {
        return AxisOf(child->FrameIn(frame).origin, axis) - overhang;
    };
    auto farEdge = [&](const RectTransform* child) {
        RectTransform::Frame f = child->FrameIn(frame);
        return AxisOf(f.origin, axis) + AxisOf(f.size, axis) * AxisOf(f.scale, axis) + overhang;
    };
    // Both edges grow with the index: before `first` everything ends above the area,
    // from `last` on everything starts below it.
    auto first = std::partition_point(children.begin(), children.end(),
                                      [&](const RectTransform* c) { return farEdge(c) <= low; });
    auto last = std::partition_point(first, children.end(),
                                     [&](const RectTransform* c) { return nearEdge(c) < high; });
    Range range;
    range.arranged = &children;
    range.begin = static_cast<std::size_t>(first - children.begin());
    range.end = static_cast<std::size_t>(last - children.begin());
    return range;
}

}  // namespace platform
