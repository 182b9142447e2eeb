#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "platform/render/Screenshot.h"

namespace platform {

class Engine;
class SceneRenderer;
class SdlRenderer;
class StartupPreload;
class Window;

struct AppHostOptions {
    // No window: frames go to an offscreen software renderer; no video device is needed.
    bool headless = false;
    // Logical units: the window's size in points, or the offscreen size in pixels.
    int width = 390;
    int height = 844;
    // The program's name in the title bar; a screen's name may go before it (SetScreenTitle).
    std::string title = "medlearn";
    // Where the window's size and place are remembered between runs; empty: not remembered
    // (automation runs, tests).
    std::filesystem::path windowStateFile;
    // The window's picture, a resource name.
    std::string iconResource = "Images/icon";
    // Where the icon, rasterised, is kept between runs; empty: it is drawn at every start.
    std::filesystem::path iconCacheFolder;
    // Draw with SDL's software renderer even when the window could have a GPU one.
    bool softwareRenderer = false;
    int framesPerSecond = 60;
    // After this long with no input and nothing redrawn, the loop waits for events ...
    double idleAfterSeconds = 0.5;
    // ... up to this long between frames (timers and network are polled at least this often).
    int idleWaitMilliseconds = 100;
    // Headless frames are normally drawn only when a screenshot asks; this draws each one.
    bool drawHeadlessFrames = false;
};

// The application's link to the screen: it opens the window (or the offscreen target),
// hooks window events and drawing into the engine's frame, runs the real-time loop and
// takes screenshots. One per process; every call is on the main thread.
class AppHost {
public:
    // Opens the window or the offscreen target and sets the screen size. Attaches to the
    // current engine, if there is one. Again after success: nothing changes, true.
    // `preload`, when given, is joined once the renderer exists; its icon and font files are
    // taken from it (the rest of its result stays there for the caller).
    static bool InitRendering(const AppHostOptions& options, StartupPreload* preload = nullptr);
    // Hooks window events (poll stage) and drawing (render stage) into `engine`, once.
    static void Attach(Engine& engine);
    // Runs frames in real time until Application::Quit, then the quit hooks
    // (engine.Quit()). Initialises rendering first when needed. Returns the exit code.
    static int RunInteractive(Engine& engine, const AppHostOptions& options);
    // Draws the current frame and writes it to `path` as PNG.
    static platform::Screenshot::Result Screenshot(const std::string& path);
    // While `busy` answers true the loop never waits for events (requests in flight).
    static void KeepAwakeWhile(std::function<bool()> busy);
    // The title bar names the screen users are on: "<screen> — medlearn"; empty: the
    // program's name alone. Kept headless too (WindowTitle), for tests.
    static void SetScreenTitle(const std::string& screen);
    static std::string WindowTitle();
    // As a user's resize of the window would (headless: the offscreen size changes): the
    // drawable becomes `pixelWidth` × `pixelHeight`, never below the minimum window size.
    // False before InitRendering.
    static bool Resize(int pixelWidth, int pixelHeight);
    // Closes the window, remembering its size and place when asked to, and frees everything
    // drawn (also done at exit).
    static void Shutdown();

    static bool Initialised();
    static bool Headless();
    // Null before InitRendering; owned by the host.
    static SdlRenderer* Renderer();
    static SceneRenderer* Scene();
    static Window* GetWindow();
};

}  // namespace platform
