#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Math.h"
#include "platform/core/Screen.h"
#include "platform/render/SdlHandles.h"
#include "platform/render/WindowGeometry.h"

namespace platform {

class Texture;

class Engine;

// The desktop window: resizable (never below the canvas's minimum size), high-DPI aware
// (the screen size is the drawable's pixels, the density their ratio to the window's
// points), portrait by default. It turns SDL's events into what the engine understands:
// the mouse as touch 0 in canvas units (through CanvasPlacement), hover and leaving, the
// wheel, Escape as the Back key, key presses with their modifiers, typed text and input
// method compositions, resizes, minimising (pause) and closing (quit). While open it is the
// system clipboard (Clipboard) and shows the cursor the UI asks for (Cursor).
class Window {
public:
    // The smallest window, in points, that keeps every screen usable: a small phone's width,
    // and the height of the longest form's fields and button without scrolling.
    static constexpr int kMinimumWidth = 360;
    static constexpr int kMinimumHeight = 560;

    // `width` × `height` in logical units (window points), shrunk to fit the display with
    // its aspect kept, centred; or where `remembered` says, when it still fits a display.
    // Starts SDL's video subsystem; none when it cannot.
    static std::unique_ptr<Window> Open(const std::string& title, int width, int height,
                                        const std::optional<WindowGeometry>& remembered = {});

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

    void SetTitle(const std::string& title);
    // Tells the window manager the smallest size (again after the renderer recreated the
    // window).
    void ApplyMinimumSize();
    // The picture in the title bar and the task switcher; false when it did not load.
    void SetIcon(const Texture& picture);
    // As a user's resize would: the drawable becomes `pixelWidth` × `pixelHeight` (no
    // smaller than the minimum size) and the screen follows at once.
    void Resize(int pixelWidth, int pixelHeight);
    // Where the window stands now and its size when not maximised, for the next run.
    WindowGeometry Geometry() const;
    // Shows the cursor the UI asks for now (a call per frame costs nothing when unchanged).
    void ApplyCursor();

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
    void RememberNormalGeometry();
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
    WindowGeometry normal;
    std::array<SDL_Cursor*, 3> cursors{};  // arrow, hand, I-beam; made on first use
    int shownCursor = -1;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace platform
