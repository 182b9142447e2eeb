#pragma once

#include <functional>

// The Back key as the screens see it: it went down this frame and neither a dialog nor a
// full-screen presentation over the screens (a video) holds it. The dialog host, which takes
// the key while it is shown, and the overlay tell the kit how to ask them.
class BackKey {
public:
    static bool PressedForScreens();
    // The key as an overlay sees it: it went down this frame and no dialog holds it.
    static bool PressedForOverlay();
    // `held` answers whether a dialog has the key this frame.
    static void SetHeldByDialog(std::function<bool()> held);
    // `held` answers whether an overlay has the key this frame.
    static void SetHeldByOverlay(std::function<bool()> held);
};
