#include "platform/render/Window.h"

#include <algorithm>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/render/CanvasScale.h"

namespace platform {

namespace {

// Room left for the title bar and panels when the phone-sized window meets a short display.
constexpr float kDisplayFill = 0.92f;
constexpr int kMinimumWidth = 200;
constexpr int kMinimumHeight = 300;

// `width` × `height` shrunk, aspect kept, to fit the usable part of `display`.
void FitToDisplay(int display, int& width, int& height) {
    width = std::max(1, width);
    height = std::max(1, height);
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(display, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        float fit =
            std::min({1.0f, usable.w * kDisplayFill / width, usable.h * kDisplayFill / height});
        width = std::max(1, static_cast<int>(width * fit));
        height = std::max(1, static_cast<int>(height * fit));
    }
}

}  // namespace

std::unique_ptr<Window> Window::Open(const std::string& title, int width, int height) {
    // A click that focuses the window is also a tap, as on a phone.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("No video device: ") + SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<Window> result(new Window());
    result->videoStarted = true;
    result->requestedWidth = std::max(1, width);
    result->requestedHeight = std::max(1, height);
    FitToDisplay(0, width, height);
    result->window.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!result->window) {
        Log::Error(std::string("The window did not open: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetWindowMinimumSize(result->window.get(), kMinimumWidth, kMinimumHeight);
    SDL_StartTextInput();
    result->UpdateScreenSize();
    result->ApplySleepSetting();
    return result;
}

Window::~Window() {
    window.reset();
    if (videoStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

int Window::PixelWidth() const {
    int w = 0;
    int h = 0;
    SDL_GetWindowSizeInPixels(window.get(), &w, &h);
    return w;
}

int Window::PixelHeight() const {
    int w = 0;
    int h = 0;
    SDL_GetWindowSizeInPixels(window.get(), &w, &h);
    return h;
}

void Window::UpdateScreenSize() {
    Screen::SetSize(PixelWidth(), PixelHeight());
    exposed = true;
}

void Window::Turn(ScreenOrientation orientation) {
    SDL_Window* handle = window.get();
    if (orientation == ScreenOrientation::LandscapeLeft) {
        if (portrait) {
            return;
        }
        Placement was;
        SDL_GetWindowPosition(handle, &was.x, &was.y);
        SDL_GetWindowSize(handle, &was.width, &was.height);
        SDL_GetWindowMinimumSize(handle, &was.minimumWidth, &was.minimumHeight);
        was.maximised = (SDL_GetWindowFlags(handle) & SDL_WINDOW_MAXIMIZED) != 0;
        portrait = was;
        // A maximised window keeps its size whatever it is asked.
        if (was.maximised) {
            SDL_RestoreWindow(handle);
        }
        int display = std::max(0, SDL_GetWindowDisplayIndex(handle));
        int width = requestedHeight;
        int height = requestedWidth;
        FitToDisplay(display, width, height);
        SDL_SetWindowMinimumSize(handle, std::min(width, kMinimumHeight),
                                 std::min(height, kMinimumWidth));
        SDL_SetWindowSize(handle, width, height);
        // Turned about its centre, then kept on the display.
        int x = was.x + was.width / 2 - width / 2;
        int y = was.y + was.height / 2 - height / 2;
        SDL_Rect usable{};
        if (SDL_GetDisplayUsableBounds(display, &usable) == 0 && usable.w > 0 && usable.h > 0) {
            x = std::clamp(x, usable.x, std::max(usable.x, usable.x + usable.w - width));
            y = std::clamp(y, usable.y, std::max(usable.y, usable.y + usable.h - height));
        }
        SDL_SetWindowPosition(handle, x, y);
    } else {
        if (!portrait) {
            return;
        }
        Placement was = *portrait;
        portrait.reset();
        SDL_SetWindowMinimumSize(handle, was.minimumWidth, was.minimumHeight);
        SDL_SetWindowSize(handle, was.width, was.height);
        SDL_SetWindowPosition(handle, was.x, was.y);
        if (was.maximised) {
            SDL_MaximizeWindow(handle);
        }
    }
    UpdateScreenSize();
}

void Window::Raise() {
    if (minimised) {
        SDL_RestoreWindow(window.get());
    }
    SDL_RaiseWindow(window.get());
}

void Window::ApplySleepSetting() {
    int setting = Screen::SleepTimeout();
    if (setting == sleepSetting) {
        return;
    }
    sleepSetting = setting;
    if (setting == Screen::kNeverSleep) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

Vec2 Window::ToCanvas(int x, int y) const {
    // Mouse positions come in window points; the canvas is laid out over the pixels.
    int pointsWide = 0;
    int pointsHigh = 0;
    SDL_GetWindowSize(window.get(), &pointsWide, &pointsHigh);
    float pixelsPerPointX = pointsWide > 0 ? static_cast<float>(PixelWidth()) / pointsWide : 1;
    float pixelsPerPointY = pointsHigh > 0 ? static_cast<float>(PixelHeight()) / pointsHigh : 1;
    float scale = CanvasScale::Factor();
    return {x * pixelsPerPointX / scale, y * pixelsPerPointY / scale};
}

void Window::Install(Engine& engine) {
    std::weak_ptr<bool> token = alive;
    engine.AddStage(FrameStage::Poll, [this, token] {
        if (!token.expired()) {
            PumpEvents();
        }
    });
}

bool Window::TakeExposed() {
    bool value = exposed;
    exposed = false;
    return value;
}

bool Window::PumpEvents() {
    ApplySleepSetting();
    bool active = false;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        active = HandleEvent(event) || active;
    }
    return active;
}

bool Window::HandleEvent(const SDL_Event& event) {
    Input& input = Input::Instance();
    switch (event.type) {
        case SDL_QUIT:
            Application::Quit();
            return true;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                    UpdateScreenSize();
                    return true;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                    exposed = true;
                    return true;
                case SDL_WINDOWEVENT_MINIMIZED:
                    minimised = true;
                    Application::SetPaused(true);
                    return true;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    if (minimised) {
                        minimised = false;
                        Application::SetPaused(false);
                    }
                    exposed = true;
                    return true;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // A finger cannot stay down in a window the user left.
                    if (pointerDown) {
                        pointerDown = false;
                        input.QueuePointerCancel(0);
                    }
                    return true;
                default:
                    return false;
            }
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT) {
                pointerDown = true;
                input.QueuePointerDown(0, ToCanvas(event.button.x, event.button.y));
            }
            return true;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT && pointerDown) {
                pointerDown = false;
                input.QueuePointerUp(0, ToCanvas(event.button.x, event.button.y));
            }
            return true;
        case SDL_MOUSEMOTION:
            if (pointerDown) {
                input.QueuePointerMove(0, ToCanvas(event.motion.x, event.motion.y));
                return true;
            }
            return false;
        case SDL_MOUSEWHEEL: {
            float delta = event.wheel.preciseY;
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
                delta = -delta;
            }
            input.QueueWheel(delta);
            return true;
        }
        case SDL_TEXTINPUT:
            input.QueueText(event.text.text);
            return true;
        case SDL_KEYDOWN: {
            SDL_Keycode key = event.key.keysym.sym;
            bool control = (event.key.keysym.mod & KMOD_CTRL) != 0;
            if ((key == SDLK_ESCAPE || key == SDLK_AC_BACK) && event.key.repeat == 0) {
                input.QueueBackKey();
            } else if (control && key == SDLK_v) {
                if (char* clipboard = SDL_GetClipboardText()) {
                    if (clipboard[0] != '\0') {
                        input.QueueText(clipboard);
                    }
                    SDL_free(clipboard);
                }
            } else {
                switch (key) {
                    case SDLK_BACKSPACE:
                        input.QueueEditKey(EditKey::Backspace);
                        break;
                    case SDLK_DELETE:
                        input.QueueEditKey(EditKey::Delete);
                        break;
                    case SDLK_LEFT:
                        input.QueueEditKey(EditKey::Left);
                        break;
                    case SDLK_RIGHT:
                        input.QueueEditKey(EditKey::Right);
                        break;
                    case SDLK_HOME:
                        input.QueueEditKey(EditKey::Home);
                        break;
                    case SDLK_END:
                        input.QueueEditKey(EditKey::End);
                        break;
                    case SDLK_RETURN:
                    case SDLK_KP_ENTER:
                        input.QueueEditKey(EditKey::Enter);
                        break;
                    case SDLK_TAB:
                        input.QueueEditKey(EditKey::Tab);
                        break;
                    default:
                        break;
                }
            }
            return true;
        }
        default:
            return false;
    }
}

}  // namespace platform
