#pragma once

#include <functional>

// The Back key as the screens see it. One press does one thing: a dialog shown holds the
// key (the dialog host runs its own Back action), and otherwise the first screen handler
// that asks in the frame gets the press and every later one hears nothing, whatever order
// the frame runs them in. The dialog host, which takes the key while it is shown, tells the
// kit how to ask it.
class BackKey {
public:
    // True once per press: the Back key went down this frame, no dialog holds it, and no
    // other handler has taken it. The caller acts on it.
    static bool PressedForScreens();
    // `held` answers whether a dialog has the key this frame.
    static void SetHeldByDialog(std::function<bool()> held);
    // A screen laid over the tabs (the guide) comes before the tabs' own screens: while
    // `held` answers true the screens hear nothing and the overlay asks PressedForOverlay.
    static bool PressedForOverlay();
    static void SetHeldByOverlay(std::function<bool()> held);
};
