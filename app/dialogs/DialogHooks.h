#pragma once

#include <functional>

// What the dialogs ask of the parts of the application above them. The start-up installs
// each (shell/ApplicationSetup.cpp, and the main scene the guide's); one that is not
// installed does nothing.
class DialogHooks {
public:
    // Opens the guide view from its invitation.
    static inline std::function<void()> showGuideView;
    // The held profile changed under a dialog (a redeemed promo code): whatever shows it
    // redraws.
    static inline std::function<void()> profileChanged;

    static void ShowGuideView() { Run(showGuideView); }
    static void ProfileChanged() { Run(profileChanged); }

private:
    template <class Hook, class... Args>
    static void Run(const Hook& hook, const Args&... args) {
        if (hook) {
            hook(args...);
        }
    }
};
