#include "platform/ui/LayoutRebuilder.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/Object.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

namespace platform {

namespace {

template <class T>
T* Live(T* p) {
    return p != nullptr && !p->IsDestroyed() ? p : nullptr;
}

// The roots waiting for the next pass. Never freed: rectangles leave it as they go, also
// while the program ends.
std::vector<RectTransform*>& Pending() {
    static auto* pending = new std::vector<RectTransform*>();
    return *pending;
}

std::vector<ScrollRect*>& ScrollViews() {
    static auto* scrolls = new std::vector<ScrollRect*>();
    return *scrolls;
}

std::uint32_t passNumber = 0;
Vec2 lastCanvasSize{-1, -1};

// One object of the subtree being laid out, in depth-first order (parents first).
struct Node {
    Object* object = nullptr;
    RectTransform* rect = nullptr;
    LayoutGroup* group = nullptr;
    ContentSizeFitter* fitter = nullptr;
    LayoutElement* element = nullptr;
    Text* text = nullptr;
    ScrollRect* scroll = nullptr;
    int parent = -1;
    int firstChild = -1;
    int nextSibling = -1;
    bool collapsed = false;  // its subtree is as the last pass left it unless its size changes
    bool measured = false;   // someone reads its sizes: its own fitter or group, or its parent's
    bool hasSource = false;  // its sizes come from its content or a LayoutElement, not its rect
    Vec2 size;
    Vec2 min;
    Vec2 preferred;
    Vec2 flexible;
};

}  // namespace

class LayoutPass {
public:
    // Lays out one subtree. A root without a parent rectangle is a canvas and keeps the
    // canvas size; any other root keeps its place in its parent. With `mayCollapse`, an
    // unchanged rectangle without a group or fitter keeps its subtree (the root too).
    void Run(Object& root, bool arrange, bool mayCollapse, bool collapseRoot) {
        nodes.clear();
        this->arrange = arrange;
        this->mayCollapse = mayCollapse;
        Collect(root, -1, collapseRoot);
        if (nodes.empty()) {
            return;
        }
        Node& top = nodes[0];
        RectTransform* parentRect = top.rect->ParentRect();
        canvasRoot = parentRect == nullptr;
        rootParentSize = canvasRoot ? Canvas::CanvasSize() : parentRect->Size();
        for (Node& n : nodes) {
            n.measured = n.group != nullptr || n.fitter != nullptr ||
                         (n.parent >= 0 && (nodes[n.parent].group || nodes[n.parent].fitter));
        }
        ComputeSizes();
        LayoutRebuilder::arranging = true;
        for (int axis = 0; axis < 2; ++axis) {
            for (int i = static_cast<int>(nodes.size()) - 1; i >= 0; --i) {
                if (nodes[i].measured) {
                    Measure(i, axis);
                }
            }
            if (arrange) {
                for (int i = 0; i < static_cast<int>(nodes.size()); ++i) {
                    Arrange(i, axis);
                }
            }
        }
        LayoutRebuilder::arranging = false;
    }

    // Objects whose size differs from the last pass's (the hook runs after the pass, as
    // a hook may change the tree), and the kept subtrees whose size changed, which must be
    // laid out after all.
    void CollectChanged(std::vector<std::shared_ptr<Object>>& changed,
                        std::vector<std::weak_ptr<Component>>* scrolls,
                        std::vector<RectTransform*>& expand) {
        LayoutRebuilder::lastPassRectangles += nodes.size();
        for (Node& n : nodes) {
            if (scrolls != nullptr && n.scroll != nullptr) {
                scrolls->push_back(n.scroll->weak_from_this());
            }
            if (!n.object->ActiveInHierarchy()) {
                continue;  // its hooks wait until it is shown and laid out again
            }
            Vec2 last = n.rect->lastLayoutSize;
            if (std::fabs(last.x - n.size.x) > 0.001f || std::fabs(last.y - n.size.y) > 0.001f) {
                n.rect->lastLayoutSize = n.size;
                changed.push_back(n.object->shared_from_this());
                if (n.collapsed) {
                    expand.push_back(n.rect);
                }
            }
        }
    }

private:
    void Collect(Object& object, int parent, bool collapsible) {
        RectTransform* rect = RectTransform::Of(object);
        if (rect == nullptr || object.IsDestroyed()) {
            return;  // not a UI object: neither it nor what lies under it takes part
        }
        int index = static_cast<int>(nodes.size());
        nodes.emplace_back();
        Node& n = nodes.back();
        n.object = &object;
        n.rect = rect;
        n.parent = parent;
        const RectTransform::Links& links = rect->GetLinks();
        n.group = Live(links.group);
        n.fitter = Live(links.fitter);
        n.element = Live(links.element);
        n.text = Live(links.text);
        n.scroll = Live(links.scrollRect);
        if (!arrange) {
            Descend(object, index);
            return;
        }
        rect->layoutVisit = passNumber;
        // Nothing under a rectangle without a group or fitter reads what lies under it, so
        // an unchanged one is a leaf here; whether its size changed is known after Arrange.
        n.collapsed = collapsible && mayCollapse && !rect->layoutStale && n.group == nullptr &&
                      n.fitter == nullptr;
        rect->layoutStale = false;
        if (!n.collapsed) {
            Descend(object, index);
        }
    }

    void Descend(Object& object, int index) {
        int previous = -1;
        for (const auto& child : object.Children()) {
            if (!child->ActiveSelf()) {
                continue;
            }
            int childIndex = static_cast<int>(nodes.size());
            Collect(*child, index, true);
            if (static_cast<int>(nodes.size()) == childIndex) {
                continue;
            }
            if (previous < 0) {
                nodes[index].firstChild = childIndex;
            } else {
                nodes[previous].nextSibling = childIndex;
            }
            previous = childIndex;
        }
    }

    Vec2 ParentSize(int i) const {
        int p = nodes[i].parent;
        return p >= 0 ? nodes[p].size : rootParentSize;
    }

    void ComputeSizes() {
        for (int i = 0; i < static_cast<int>(nodes.size()); ++i) {
            nodes[i].size =
                i == 0 && canvasRoot ? rootParentSize : nodes[i].rect->SizeIn(ParentSize(i));
        }
    }

    bool IgnoresLayout(const Node& n) const {
        return n.element != nullptr && n.element->IgnoreLayout();
    }

    void GatherChildren(int i) {
        children.clear();
        for (int c = nodes[i].firstChild; c >= 0; c = nodes[c].nextSibling) {
            const Node& child = nodes[c];
            if (!IgnoresLayout(child)) {
                children.push_back(
                    {child.rect, child.size, child.min, child.preferred, child.flexible});
            }
        }
    }

    // How large the parent must be on an axis for this child to fit, from its anchors.
    float ExtentNeeded(const Node& child, int axis) const {
        const RectTransform& r = *child.rect;
        float aMin = AxisOf(r.AnchorMin(), axis);
        float aMax = AxisOf(r.AnchorMax(), axis);
        if (aMax > aMin) {
            // A stretched child with nothing to measure needs only its margins; its current
            // size would hold the parent at whatever size it has.
            float wanted = child.hasSource ? AxisOf(child.preferred, axis) : 0;
            return (wanted - AxisOf(r.SizeDelta(), axis)) / (aMax - aMin);
        }
        float scaled = AxisOf(child.size, axis) * AxisOf(r.LocalScale(), axis);
        float nearEdge = AxisOf(r.AnchoredPosition(), axis) - scaled * AxisOf(r.Pivot(), axis);
        float farEdge = nearEdge + scaled;
        return aMin < 1 ? farEdge / (1 - aMin) : -nearEdge;
    }

    void Measure(int i, int axis) {
        Node& n = nodes[i];
        float mn = 0;
        float pf = 0;
        float fx = 0;
        n.hasSource = n.group != nullptr || n.text != nullptr || n.fitter != nullptr;
        if (n.group != nullptr) {
            GatherChildren(i);
            n.group->CalculateAxis(axis, children, n.size);
            mn = AxisOf(n.group->MinSize(), axis);
            pf = AxisOf(n.group->PreferredSize(), axis);
            fx = AxisOf(n.group->FlexibleSize(), axis);
        } else if (n.text != nullptr) {
            // Text cannot be squeezed below its height, but it may wrap narrower.
            pf = axis == 0 ? n.text->PreferredWidth() : n.text->PreferredHeightAt(n.size.x);
            mn = axis == 0 ? 0 : pf;
        } else if (n.fitter != nullptr) {
            for (int c = n.firstChild; c >= 0; c = nodes[c].nextSibling) {
                pf = std::max(pf, ExtentNeeded(nodes[c], axis));
            }
            mn = pf;
        } else {
            const Node* parent = n.parent >= 0 ? &nodes[n.parent] : nullptr;
            bool stretchedByGroup = parent != nullptr && parent->group != nullptr &&
                                    parent->group->ControlsSize(axis) &&
                                    parent->group->ForceExpands(axis);
            // Without anything to measure, an object asks for the size it has, unless its
            // group stretches it anyway (asking for its stretched size would never shrink).
            mn = pf = stretchedByGroup ? 0 : AxisOf(n.size, axis);
        }
        if (const LayoutElement* e = n.element) {
            n.hasSource = true;
            float eMin = axis == 0 ? e->MinWidth() : e->MinHeight();
            float ePreferred = axis == 0 ? e->PreferredWidth() : e->PreferredHeight();
            float eFlexible = axis == 0 ? e->FlexibleWidth() : e->FlexibleHeight();
            // A preferred size without a minimum is a fixed size: a fitter set to its
            // minimum keeps it rather than collapsing it.
            mn = eMin >= 0 ? eMin : (ePreferred >= 0 ? ePreferred : mn);
            pf = ePreferred >= 0 ? ePreferred : pf;
            fx = eFlexible >= 0 ? eFlexible : fx;
        }
        AxisOf(n.min, axis) = mn;
        AxisOf(n.preferred, axis) = std::max(pf, mn);
        AxisOf(n.flexible, axis) = fx;
        // The fitted size is known now; a parent group that does not size its children
        // reads it below, in this same pass.
        ApplyFit(i, axis);
    }

    void ApplyFit(int i, int axis) {
        Node& n = nodes[i];
        if (n.fitter == nullptr || (i == 0 && canvasRoot)) {
            return;
        }
        FitMode mode = n.fitter->FitOnAxis(axis);
        if (mode == FitMode::Unconstrained) {
            return;
        }
        float value = mode == FitMode::MinSize ? AxisOf(n.min, axis) : AxisOf(n.preferred, axis);
        RectTransform& r = *n.rect;
        float span = (AxisOf(r.AnchorMax(), axis) - AxisOf(r.AnchorMin(), axis)) *
                     AxisOf(ParentSize(i), axis);
        r.SetSizeDeltaOnAxis(axis, value - span);
        AxisOf(n.size, axis) = value;
    }

    void Arrange(int i, int axis) {
        Node& n = nodes[i];
        if (i > 0 || !canvasRoot) {
            AxisOf(n.size, axis) = AxisOf(n.rect->SizeIn(ParentSize(i)), axis);
            ApplyFit(i, axis);
        }
        if (n.group != nullptr) {
            GatherChildren(i);
            n.group->SetAxis(axis, children, n.size);
            if (axis == 1) {
                RecordArrangement(i);
            }
        }
    }

    // What drawing and hit tests need to find the group's visible children by position:
    // the children it placed, in order, when it placed every child that takes part.
    void RecordArrangement(int i) {
        int taking = 0;
        for (int c = nodes[i].firstChild; c >= 0; c = nodes[c].nextSibling) {
            ++taking;
        }
        bool all = taking == static_cast<int>(children.size());
        nodes[i].group->RecordArrangement(children, all, nodes[i].size);
    }

    std::vector<Node> nodes;
    std::vector<LayoutChild> children;
    Vec2 rootParentSize;
    bool canvasRoot = false;
    bool arrange = true;
    bool mayCollapse = false;
};

void LayoutRebuilder::RunHooks(const std::vector<std::shared_ptr<Object>>& changed,
                               const std::vector<std::weak_ptr<Component>>& scrolls) {
    for (const auto& object : changed) {
        if (object->IsDestroyed() || !object->ActiveInHierarchy()) {
            continue;
        }
        auto components = object->Components();
        for (const auto& c : components) {
            if (!c->IsDestroyed() && HasAny(c->DeclaredHooks(), Hooks::LayoutChanged)) {
                c->OnLayoutChanged();
            }
        }
    }
    for (const auto& weak : scrolls) {
        auto c = weak.lock();
        if (c && !c->IsDestroyed() && c->IsActiveAndEnabled()) {
            static_cast<ScrollRect&>(*c).AfterLayout();
        }
    }
}

void LayoutRebuilder::RunOn(Object& root, bool arrange) {
    LayoutPass pass;
    ++passNumber;
    pass.Run(root, arrange, incremental, false);
    if (!arrange) {
        return;
    }
    std::vector<std::shared_ptr<Object>> changed;
    std::vector<std::weak_ptr<Component>> scrolls;
    std::vector<RectTransform*> expand;
    pass.CollectChanged(changed, &scrolls, expand);
    while (!expand.empty()) {
        RectTransform* next = expand.back();
        expand.pop_back();
        pass.Run(next->GetObject(), true, true, false);
        pass.CollectChanged(changed, &scrolls, expand);
    }
    RunHooks(changed, scrolls);
}

void LayoutRebuilder::Queue(RectTransform& root) {
    if (!root.layoutQueued) {
        root.layoutQueued = true;
        Pending().push_back(&root);
    }
}

void LayoutRebuilder::Forget(RectTransform& root) {
    std::erase(Pending(), &root);
    root.layoutQueued = false;
}

void LayoutRebuilder::AddScrollView(ScrollRect& scroll) {
    auto& list = ScrollViews();
    if (std::find(list.begin(), list.end(), &scroll) == list.end()) {
        list.push_back(&scroll);
    }
}

void LayoutRebuilder::RemoveScrollView(ScrollRect& scroll) {
    std::erase(ScrollViews(), &scroll);
}

void LayoutRebuilder::RunLayoutPass() {
    ++passNumber;
    lastPassRectangles = 0;
    if (incremental) {
        RunQueued();
    } else {
        RunFull();
    }
}

// Every canvas in full (while placements may still be written past the setters).
void LayoutRebuilder::RunFull() {
    for (RectTransform* rect : Pending()) {
        rect->layoutQueued = false;
    }
    Pending().clear();
    // One pass object for every frame, so its buffers are allocated once.
    static LayoutPass pass;
    std::vector<std::shared_ptr<Object>> changed;
    std::vector<std::weak_ptr<Component>> scrolls;
    std::vector<RectTransform*> expand;
    for (Canvas* canvas : Canvas::ActiveCanvases()) {
        if (canvas->IsNested()) {
            continue;  // laid out with the tree it sits in
        }
        pass.Run(canvas->GetObject(), true, false, false);
        pass.CollectChanged(changed, &scrolls, expand);
    }
    RunHooks(changed, scrolls);
}

namespace {
struct QueuedRoot {
    int depth;
    RectTransform* rect;
};
}  // namespace

void LayoutRebuilder::RunQueued() {
    Vec2 canvasSize = Canvas::CanvasSize();
    if (!(canvasSize == lastCanvasSize)) {
        lastCanvasSize = canvasSize;
        for (Canvas* canvas : Canvas::ActiveCanvases()) {
            if (RectTransform* rect = RectTransform::Of(canvas->GetObject())) {
                rect->layoutStale = true;
                Queue(*rect);
            }
        }
    }
    std::vector<RectTransform*> taken;
    taken.swap(Pending());
    std::vector<QueuedRoot> roots;
    roots.reserve(taken.size());
    for (RectTransform* rect : taken) {
        rect->layoutQueued = false;
        if (rect->IsDestroyed()) {
            continue;
        }
        // Laid out only where the full pass would reach it: every rectangle up to the
        // canvas active, the canvas shown and not inside another's tree.
        int depth = 0;
        RectTransform* top = rect;
        RectTransform* inactive = nullptr;
        for (RectTransform* r = rect; r != nullptr; r = r->ParentRect()) {
            if (!r->GetObject().ActiveSelf()) {
                inactive = r;
            }
            top = r;
            ++depth;
        }
        Canvas* canvas = Live(top->GetLinks().canvas);
        bool shown = canvas != nullptr && canvas->IsActiveAndEnabled() && !canvas->IsNested();
        if (inactive != nullptr || !shown) {
            // Put off until that rectangle is shown or placed in a canvas again.
            (inactive != nullptr ? inactive : top)->layoutParked = true;
            continue;
        }
        roots.push_back({depth, rect});
    }
    // Outer subtrees first: what they lay out needs no pass of its own.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const QueuedRoot& a, const QueuedRoot& b) { return a.depth < b.depth; });
    static LayoutPass pass;
    std::vector<std::shared_ptr<Object>> changed;
    std::vector<std::weak_ptr<Component>> scrolls;
    std::vector<RectTransform*> expand;
    for (const QueuedRoot& root : roots) {
        RectTransform& rect = *root.rect;
        if (rect.layoutVisit == passNumber) {
            continue;
        }
        pass.Run(rect.GetObject(), true, true, !rect.layoutStale);
        pass.CollectChanged(changed, nullptr, expand);
        // Kept subtrees that got another size, at once, so a queued one inside them
        // needs no pass of its own.
        while (!expand.empty()) {
            RectTransform* next = expand.back();
            expand.pop_back();
            pass.Run(next->GetObject(), true, true, false);
            pass.CollectChanged(changed, nullptr, expand);
        }
    }
    for (ScrollRect* scroll : ScrollViews()) {
        scrolls.push_back(scroll->weak_from_this());
    }
    RunHooks(changed, scrolls);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(Object& root) {
    RunOn(root, true);
}

void LayoutRebuilder::MeasureSubtree(Object& root) {
    RunOn(root, false);
}

}  // namespace platform
