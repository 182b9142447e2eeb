#pragma once

namespace platform {

class RectTransform;
class Object;

// The layout pass: measures every layout group, fitter and text bottom-up and places
// children top-down, once per frame; calls OnLayoutChanged on components whose
// rectangle changed size. The immediate form recomputes one subtree at once.
class LayoutRebuilder {
public:
    static void RunLayoutPass();
    static void ForceRebuildLayoutImmediate(Object& root);
};

}  // namespace platform
