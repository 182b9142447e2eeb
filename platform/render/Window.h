#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/core/Math.h"
#include "platform/core/Screen.h"
#include "platform/render/SdlHandles.h"

namespace platform {

class Engine;

// The desktop window: resizable, high-DPI aware, portrait by default. It turns SDL's
// events into what the engine understands: the mouse as touch 0 in canvas units, the
// wheel, Escape as the Back key, typed text and edit keys, paste, resizes (the screen
// size is the drawable size in pixels), minimising (pause) and closing (quit).
class Window {
public:
    // `width` × `height` in logical units (window points), shrunk to fit the display with
    // its aspect kept. Starts SDL's video subsystem; none when it cannot.
    static std::unique_ptr<Window> Open(const std::string& title, int width, int height);

    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    SDL_Window* Handle() const { return window.get(); }
    int PixelWidth() const;
    int PixelHeight() const;

    // Moves every pending SDL event into Input, Screen and Application. Returns whether
    // any of them was input or changed what the window shows.
    bool PumpEvents();
    // Runs PumpEvents on the engine's poll stage (harmless once the window is gone).
    void Install(Engine& engine);

    // Turns the window to the orientation's shape: landscape is the portrait size given to
    // Open turned sideways (fitted to the display, centred where the window was); portrait
    // puts back the size, place, minimum size and maximised state the window had before it
    // turned. The screen size follows at once.
    void Turn(ScreenOrientation orientation);

    // Whether the window needs drawing again since the last call (uncovered, resized).
    bool TakeExposed();
    bool Minimised() const { return minimised; }
    // Brings the window in front of the others (restored first when minimised).
    void Raise();

private:
    // Where and how large the portrait window was when it turned, in window points.
    struct Placement {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        int minimumWidth = 0;
        int minimumHeight = 0;
        bool maximised = false;
    };

    Window() = default;
    bool HandleEvent(const SDL_Event& event);
    Vec2 ToCanvas(int x, int y) const;
    void UpdateScreenSize();
    void ApplySleepSetting();

    WindowPtr window;
    // The size Open was asked for, in logical units, before fitting it to the display.
    int requestedWidth = 0;
    int requestedHeight = 0;
    std::optional<Placement> portrait;
    bool videoStarted = false;
    bool pointerDown = false;
    bool exposed = true;
    bool minimised = false;
    int sleepSetting = 0;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace platform
