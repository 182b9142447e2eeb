#pragma once

#include <memory>
#include <vector>

namespace platform {

class Component;
class RectTransform;
class Object;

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
class LayoutRebuilder {
public:
    static void RunLayoutPass();
    static void ForceRebuildLayoutImmediate(Object& root);
    // Measures the subtree's groups without moving anything.
    static void MeasureSubtree(Object& root);

private:
    static void RunOn(Object& root, bool arrange);
    // The size-change hooks of what the pass moved, then the scroll views' own follow-up.
    static void RunHooks(const std::vector<std::shared_ptr<Object>>& changed,
                         const std::vector<std::weak_ptr<Component>>& scrolls);
};

}  // namespace platform
