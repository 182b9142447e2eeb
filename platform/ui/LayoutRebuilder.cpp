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
T* Live(const std::shared_ptr<T>& p) {
    return p && !p->IsDestroyed() ? p.get() : nullptr;
}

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
    bool measured = false;   // someone reads its sizes: its own fitter or group, or its parent's
    bool hasSource = false;  // its sizes come from its content or a LayoutElement, not its rect
    Vec2 size;
    Vec2 min;
    Vec2 preferred;
    Vec2 flexible;
};

class LayoutPass {
public:
    // Lays out one subtree. A root without a parent rectangle is a canvas and keeps the
    // canvas size; any other root keeps its place in its parent.
    void Run(Object& root, bool arrange) {
        nodes.clear();
        Collect(root, -1);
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
    }

    // Objects whose size differs from the last pass's (the hook runs after the pass, as
    // a hook may change the tree).
    void CollectChanged(std::vector<std::shared_ptr<Object>>& changed,
                        std::vector<std::weak_ptr<Component>>& scrolls) {
        for (Node& n : nodes) {
            if (n.scroll != nullptr) {
                scrolls.push_back(n.scroll->weak_from_this());
            }
            if (!n.object->ActiveInHierarchy()) {
                continue;  // its hooks wait until it is shown and laid out again
            }
            Vec2 last = n.rect->lastLayoutSize;
            if (std::fabs(last.x - n.size.x) > 0.001f || std::fabs(last.y - n.size.y) > 0.001f) {
                n.rect->lastLayoutSize = n.size;
                changed.push_back(n.object->shared_from_this());
            }
        }
    }

private:
    void Collect(Object& object, int parent) {
        RectTransform* rect = object.GetComponent<RectTransform>();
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
        int previous = -1;
        for (const auto& child : object.Children()) {
            if (!child->ActiveSelf()) {
                continue;
            }
            int childIndex = static_cast<int>(nodes.size());
            Collect(*child, index);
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
        return n.element != nullptr && n.element->ignoreLayout;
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
        float aMin = AxisOf(r.anchorMin, axis);
        float aMax = AxisOf(r.anchorMax, axis);
        if (aMax > aMin) {
            // A stretched child with nothing to measure needs only its margins; its current
            // size would hold the parent at whatever size it has.
            float wanted = child.hasSource ? AxisOf(child.preferred, axis) : 0;
            return (wanted - AxisOf(r.sizeDelta, axis)) / (aMax - aMin);
        }
        float scaled = AxisOf(child.size, axis) * AxisOf(r.localScale, axis);
        float nearEdge = AxisOf(r.anchoredPosition, axis) - scaled * AxisOf(r.pivot, axis);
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
            float eMin = axis == 0 ? e->minWidth : e->minHeight;
            float ePreferred = axis == 0 ? e->preferredWidth : e->preferredHeight;
            float eFlexible = axis == 0 ? e->flexibleWidth : e->flexibleHeight;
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
        float span =
            (AxisOf(r.anchorMax, axis) - AxisOf(r.anchorMin, axis)) * AxisOf(ParentSize(i), axis);
        AxisOf(r.sizeDelta, axis) = value - span;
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
        }
    }

    std::vector<Node> nodes;
    std::vector<LayoutChild> children;
    Vec2 rootParentSize;
    bool canvasRoot = false;
};

}  // namespace

void LayoutRebuilder::RunHooks(const std::vector<std::shared_ptr<Object>>& changed,
                               const std::vector<std::weak_ptr<Component>>& scrolls) {
    for (const auto& object : changed) {
        if (object->IsDestroyed() || !object->ActiveInHierarchy()) {
            continue;
        }
        auto components = object->Components();
        for (const auto& c : components) {
            if (!c->IsDestroyed()) {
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
    pass.Run(root, arrange);
    if (arrange) {
        std::vector<std::shared_ptr<Object>> changed;
        std::vector<std::weak_ptr<Component>> scrolls;
        pass.CollectChanged(changed, scrolls);
        RunHooks(changed, scrolls);
    }
}

void LayoutRebuilder::RunLayoutPass() {
    // One pass object for every frame, so its buffers are allocated once.
    static LayoutPass pass;
    std::vector<std::shared_ptr<Object>> changed;
    std::vector<std::weak_ptr<Component>> scrolls;
    for (Canvas* canvas : Canvas::ActiveCanvases()) {
        if (canvas->IsNested()) {
            continue;  // laid out with the tree it sits in
        }
        pass.Run(canvas->GetObject(), true);
        pass.CollectChanged(changed, scrolls);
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
