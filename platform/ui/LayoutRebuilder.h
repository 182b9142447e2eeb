#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

class Component;
class RectTransform;
class Object;
class ScrollRect;

// The layout pass: measures every layout group, fitter and text bottom-up and places
// children top-down, once per frame — widths first, then heights, so wrapped text is
// measured at its final width; calls OnLayoutChanged on components whose rectangle
// changed size. The immediate forms work on one subtree at once.
//
// What an object offers a group or a fitter, per axis: its layout group's sizes, else its
// Text's, else (with a ContentSizeFitter) the extent of its children, else its current
// size (nothing, when its group both sizes and stretches it); a LayoutElement overrides
// any of them, and its preferred size counts as its minimum unless it sets one. Text
// counts its preferred height as its minimum, so minimum-size fitting never cuts text.
//
// Only what changed is laid out: the rectangles' setters and the layout components queue
// the topmost rectangle that measures a change (a group or fitter above it), and the pass
// lays out those subtrees. Inside one, a rectangle without a group or fitter that nothing
// changed in keeps its subtree as it was unless the pass gives it another size.
class LayoutRebuilder {
public:
    static void RunLayoutPass();
    static void ForceRebuildLayoutImmediate(Object& root);
    // Measures the subtree's groups without moving anything.
    static void MeasureSubtree(Object& root);

    // Off, the pass lays out every canvas in full each frame and the walks visit every
    // rectangle: what the changed-only forms are compared with.
    static bool Incremental() { return incremental; }
    static void SetIncremental(bool value) { incremental = value; }
    // How many rectangles the last frame's pass went through (for tests and benchmarks).
    static std::size_t LastPassRectangles() { return lastPassRectangles; }

    // Used by RectTransform: a subtree to lay out (or only to check the size of, when
    // nothing in it is stale) at the next pass; one freed before that.
    static void Queue(RectTransform& root);
    static void Forget(RectTransform& root);
    // True while the pass writes sizes and positions itself.
    static bool IsArranging() { return arranging; }
    // Scroll views shown, which keep their content in view after every pass.
    static void AddScrollView(ScrollRect& scroll);
    static void RemoveScrollView(ScrollRect& scroll);

private:
    friend class LayoutPass;
    static void RunFull();
    static void RunQueued();
    static void RunOn(Object& root, bool arrange);
    // The size-change hooks of what the pass moved, then the scroll views' own follow-up.
    static void RunHooks(const std::vector<std::shared_ptr<Object>>& changed,
                         const std::vector<std::weak_ptr<Component>>& scrolls);

    static inline bool incremental = true;
    static inline bool arranging = false;
    static inline std::size_t lastPassRectangles = 0;
};

}  // namespace platform
