#pragma once

#include <functional>

// The Back key as the screens see it. One press does one thing: a dialog shown holds the
// key (the dialog host runs its own Back action); then a presentation over the screens (a
// full-screen video, the guide over another tab) holds it; otherwise the first screen
// handler that asks in the frame gets the press and every later one hears nothing, whatever
// order the frame runs them in. The dialog host and the overlays tell the kit how to ask
// them.
class BackKey {
public:
    // True once per press: the Back key went down this frame, neither a dialog nor an overlay
    // holds it, and no other handler has taken it. The caller acts on it.
    static bool PressedForScreens();
    // The key as an overlay sees it: true once per press while no dialog holds it.
    static bool PressedForOverlay();
    // `held` answers whether a dialog has the key this frame.
    static void SetHeldByDialog(std::function<bool()> held);
    // `held` answers whether an overlay has the key this frame; one answer per `owner`, each
    // call replacing that owner's.
    static void SetHeldByOverlay(std::function<bool()> held);
    static void SetHeldByOverlay(const void* owner, std::function<bool()> held);
};
