/*
 * Connects the engine to a window or an offscreen target and runs the interactive loop.
 * InitRendering builds window, renderer and scene in that order, and Attach adds a Poll and a
 * Render stage to the engine. RunInteractive then steps the engine, using what those stages
 * recorded about events and drawing to choose between pacing the next frame and sleeping. All of
 * it shares the one HostState that State returns; Shutdown saves the window's geometry and takes
 * the objects down in reverse order.
 */
#include "platform/render/AppHost.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Screen.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/IconCache.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/SdlRenderer.h"
#include "platform/render/StartupPreload.h"
#include "platform/render/Texture.h"
#include "platform/render/Window.h"

namespace platform {

namespace {

struct HostState {
    AppHostOptions options;
    // Destroyed in reverse: the scene renderer, then the renderer, then the window.
    std::unique_ptr<Window> window;
    std::unique_ptr<SdlRenderer> renderer;
    std::unique_ptr<SceneRenderer> scene;
    // Compared by address in Attach, so that a second call for the same engine does not add the
    // stages twice.
    Engine* attached = nullptr;
    std::function<bool()> busy;
    bool drewThisFrame = false;
    bool eventsThisFrame = false;
    // Stays true from the first drawn frame until Shutdown; the Poll stage holds the cursor back
    // until then.
    bool presentedAny = false;
    std::string screenTitle;
};

// With the screen title "Shop" and the application title "Game" this gives "Shop", a dash, then
// "Game"; without a screen title just "Game".
std::string TitleFor(const HostState& state) {
    return state.screenTitle.empty() ? state.options.title
                                     : state.screenTitle + " \u2014 " + state.options.title;
}

HostState& State() {
    static HostState state;
    return state;
}

using SteadyClock = std::chrono::steady_clock;

// The font files found on the start-up thread, before anything asks for a font.
void TakeFonts(StartupPreload* preload) {
    // The fonts are moved out of the preload's result, so they can be taken from it once.
    if (preload != nullptr) {
        FontLibrary::Instance().Adopt(std::move(preload->Wait().fonts));
    }
}

}  // namespace

// An existing renderer makes this return true at once and ignore the new options. On failure no
// renderer is left behind, so the call can be repeated.
bool AppHost::InitRendering(const AppHostOptions& options, StartupPreload* preload) {
    HostState& state = State();
    if (state.renderer) {
        return true;
    }
    state.options = options;
    // A width or height of zero or less becomes 1, so that no empty target is asked for.
    int width = std::max(1, options.width);
    int height = std::max(1, options.height);
    if (options.headless) {
        state.renderer = SdlRenderer::Offscreen(width, height);
        if (!state.renderer) {
            return false;
        }
        Screen::SetSize(width, height);
        TakeFonts(preload);
    } else {
        std::optional<WindowGeometry> remembered;
        if (!options.windowStateFile.empty()) {
            remembered = WindowGeometry::Load(options.windowStateFile);
        }
        state.window = Window::Open(TitleFor(state), width, height, remembered);
        if (!state.window) {
            return false;
        }
        state.renderer = SdlRenderer::ForWindow(state.window->Handle(), options.softwareRenderer);
        if (!state.renderer) {
            // Without this a window would remain with no renderer to draw into it.
            state.window.reset();
            return false;
        }
        // After the renderer: an OpenGL one makes SDL create the window anew, which drops
        // the size hints and the icon given before.
        state.window->ApplyMinimumSize();
        std::shared_ptr<Texture> preloadedIcon;
        if (preload != nullptr) {
            preloadedIcon = std::move(preload->Wait().icon);
        }
        TakeFonts(preload);
        if (auto icon = Resources::Find(options.iconResource)) {
            // The preloaded picture saves a second load, but is used only if the icon resource
            // itself is found. A missing icon is logged and does not stop start-up.
            if (auto picture = preloadedIcon ? preloadedIcon
                                             : IconCache(options.iconCacheFolder).Load(*icon)) {
                state.window->SetIcon(*picture);
            } else {
                Log::Warning("The window's icon did not load from " + icon->string());
            }
        } else {
            Log::Warning("The window has no icon: " + options.iconResource + " is missing");
        }
        // Taken from the renderer rather than from the options, since a remembered geometry or a
        // scaled display can make the real pixel size differ.
        Screen::SetSize(state.renderer->PixelWidth(), state.renderer->PixelHeight());
        // The window turns itself; offscreen, the screen's own size swap is the whole turn.
        Screen::SetTurnHandler([](ScreenOrientation orientation) {
            if (Window* window = State().window.get()) {
                window->Turn(orientation);
            }
        });
        Log::Info("Drawing with the " + state.renderer->Name() + " renderer at " +
                  std::to_string(state.renderer->PixelWidth()) + "x" +
                  std::to_string(state.renderer->PixelHeight()));
    }
    // The scene renderer is given a reference to the renderer, so it is made after it and must go
    // before it.
    state.scene = std::make_unique<SceneRenderer>(*state.renderer);
    if (!FontLibrary::Instance().Available()) {
        Log::Error("Text cannot be drawn: no font was found");
    }
    // If there is no engine yet, a later Attach has to add the stages.
    if (Engine::Exists()) {
        Attach(Engine::Current());
    }
    return true;
}

void AppHost::Attach(Engine& engine) {
    HostState& state = State();
    if (state.attached == &engine) {
        return;
    }
    state.attached = &engine;
    // The stages look the host up each time, so they stay harmless after Shutdown.
    engine.AddStage(FrameStage::Poll, [] {
        HostState& s = State();
        if (s.window) {
            // The shape the last frame chose, set once a frame is on screen: the first shape
            // loads the cursor theme through the X server (about 4 ms), which would otherwise
            // hold back the first picture.
            if (s.presentedAny) {
                s.window->ApplyCursor();
            }
            s.eventsThisFrame = s.window->PumpEvents();
            // An uncovered window has lost its picture although nothing in the scene changed, so
            // the next frame must be drawn anew.
            if (s.window->TakeExposed() && s.scene) {
                s.scene->Invalidate();
            }
        }
    });
    engine.AddStage(FrameStage::Render, [] {
        HostState& s = State();
        // Cleared before the early return, so the loop does not take an old frame for new
        // activity.
        s.drewThisFrame = false;
        if (!s.scene) {
            return;
        }
        if (s.window) {
            // A minimised window draws nothing and so gives the loop no activity, which lets it
            // fall idle.
            if (!s.window->Minimised()) {
                s.drewThisFrame = s.scene->RenderFrame();
                s.presentedAny = s.presentedAny || s.drewThisFrame;
            }
        } else if (s.options.drawHeadlessFrames) {
            s.drewThisFrame = s.scene->RenderFrame();
        }
    });
}

int AppHost::RunInteractive(Engine& engine, const AppHostOptions& options) {
    if (!InitRendering(options)) {
        return 1;
    }
    Attach(engine);
    HostState& state = State();
    // The stored options count, not the argument: if InitRendering ran earlier, its frame rate and
    // idle times stay in force.
    const AppHostOptions& o = state.options;
    // At 50 frames per second this is 20 ms. A rate of zero or less is raised to 1, which avoids a
    // division by zero.
    auto frameTime = std::chrono::duration_cast<SteadyClock::duration>(
        std::chrono::duration<double>(1.0 / std::max(1, o.framesPerSecond)));
    auto idleAfter = std::chrono::duration_cast<SteadyClock::duration>(
        std::chrono::duration<double>(o.idleAfterSeconds));
    SteadyClock::time_point lastActivity = SteadyClock::now();
    while (!Application::QuitRequested()) {
        SteadyClock::time_point start = SteadyClock::now();
        if (engine.Simulated() != nullptr) {
            engine.StepSimulated(1.0 / std::max(1, o.framesPerSecond));
        } else {
            engine.RunFrame();
        }
        // A quit asked for during the frame leaves here, without one more sleep.
        if (Application::QuitRequested()) {
            break;
        }
        SteadyClock::time_point now = SteadyClock::now();
        // Input that changed nothing visible may still have started something (a request).
        if (state.eventsThisFrame || state.drewThisFrame || Input::TouchCount() > 0) {
            lastActivity = now;
        }
        // Both conditions are needed: the quiet time has passed and nobody reports work. An unset
        // busy function counts as not busy, and it is not asked before the time has passed.
        bool idle = now - lastActivity > idleAfter && !(state.busy && state.busy());
        if (idle) {
            // Nothing moves: sleep until an event arrives, waking now and then for timers.
            if (state.window) {
                // The null pointer leaves the event in SDL's queue, where PumpEvents finds it in
                // the next Poll stage.
                SDL_WaitEventTimeout(nullptr, o.idleWaitMilliseconds);
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(o.idleWaitMilliseconds));
            }
        } else if (now - start < frameTime) {
            // Measured from the start of the frame: with 20 ms per frame and 5 ms of work it
            // sleeps about 15 ms. A frame that ran over is followed at once, and the lost time is
            // not made up.
            std::this_thread::sleep_until(start + frameTime);
        }
    }
    engine.Quit();
    return 0;
}

platform::Screenshot::Result AppHost::Screenshot(const std::string& path) {
    HostState& state = State();
    if (!state.scene) {
        platform::Screenshot::Result result;
        result.error = "rendering is not initialised";
        return result;
    }
    return platform::Screenshot::Capture(*state.scene, path);
}

// Replaces the previous function; an empty one lets the loop fall idle by time alone.
void AppHost::KeepAwakeWhile(std::function<bool()> busy) {
    State().busy = std::move(busy);
}

void AppHost::SetScreenTitle(const std::string& screen) {
    HostState& state = State();
    // Stored even without a window, so a title set early is used when InitRendering opens one.
    state.screenTitle = screen;
    if (state.window) {
        state.window->SetTitle(TitleFor(state));
    }
}

std::string AppHost::WindowTitle() {
    return TitleFor(State());
}

bool AppHost::Resize(int pixelWidth, int pixelHeight) {
    HostState& state = State();
    if (!state.renderer) {
        return false;
    }
    // With a window the request goes to it; offscreen the screen size is set directly and held to
    // the window's minimum.
    if (state.window) {
        state.window->Resize(pixelWidth, pixelHeight);
    } else {
        // The offscreen target follows the screen at the next frame it draws.
        Screen::SetSize(std::max(pixelWidth, Window::kMinimumWidth),
                        std::max(pixelHeight, Window::kMinimumHeight));
    }
    if (state.scene) {
        state.scene->Invalidate();
    }
    return true;
}

// The turn handler goes first, and the geometry is read while the window still exists. The scene
// is released before the renderer it draws with, and the renderer before its window.
void AppHost::Shutdown() {
    HostState& state = State();
    Screen::SetTurnHandler(nullptr);
    if (state.window && !state.options.windowStateFile.empty()) {
        state.window->Geometry().Save(state.options.windowStateFile);
    }
    state.scene.reset();
    state.renderer.reset();
    state.window.reset();
    state.attached = nullptr;
    state.presentedAny = false;
}

bool AppHost::Initialised() {
    return State().renderer != nullptr;
}
// Also false before InitRendering, as it asks for a renderer without a window.
bool AppHost::Headless() {
    return State().renderer && !State().window;
}
// Null until InitRendering succeeds. The host keeps ownership, so the pointer must not be used
// after Shutdown; the same holds for Scene and GetWindow.
SdlRenderer* AppHost::Renderer() {
    return State().renderer.get();
}
SceneRenderer* AppHost::Scene() {
    return State().scene.get();
}
Window* AppHost::GetWindow() {
    return State().window.get();
}

}  // namespace platform
