#pragma once

#include <functional>
#include <string>

// What the dialogs ask of the parts of the application above them. The start-up installs
// each (shell/ApplicationSetup.cpp); one that is not installed does nothing.
class DialogHooks {
public:
    // Plays the win and lose sounds ("WinSound", "LoseSound") as one-shot effects; the kit's
    // audio manager, once there, is called directly instead.
    static inline std::function<void(const std::string& clip)> playSound;
    // Opens the guide view from its invitation.
    static inline std::function<void()> showGuideView;
    // The held profile changed under a dialog (a redeemed promo code): whatever shows it
    // redraws.
    static inline std::function<void()> profileChanged;

    static void PlaySound(const std::string& clip) { Run(playSound, clip); }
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
