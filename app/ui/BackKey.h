#pragma once

#include <functional>

// The Back key as the screens see it: it went down this frame and no dialog holds it. The
// dialog host, which takes the key while it is shown, tells the kit how to ask it.
class BackKey {
public:
    static bool PressedForScreens();
    // `held` answers whether a dialog has the key this frame.
    static void SetHeldByDialog(std::function<bool()> held);
};
