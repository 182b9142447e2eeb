/*
 * Opens an SDL window, keeps its place and size, and turns what SDL reports into platform state:
 * size and density go to Screen, pointer, wheel and keys to Input, pausing and quitting to
 * Application. Install hooks PumpEvents into the engine's Poll stage, where it drains the SDL
 * queue through HandleEvent. The handlers share a few flags: `portrait` is set while the window is
 * turned, `normal` holds the geometry to come back to, and `exposed` asks for a redraw until
 * TakeExposed clears it. Open has to succeed first, as the other methods work on the window it
 * creates.
 */
#include "platform/render/Window.h"

#include <langinfo.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Clipboard.h"
#include "platform/core/Cursor.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/render/CanvasPlacement.h"
#include "platform/render/Texture.h"

namespace platform {

namespace {

// Room left for the title bar and panels when the phone-sized window meets a short display.
constexpr float kDisplayFill = 0.92f;

// `width` × `height` shrunk, aspect kept, to fit the usable part of `display`.
void FitToDisplay(int display, int& width, int& height) {
    // Sides of at least 1 keep the divisions below away from zero.
    width = std::max(1, width);
    height = std::max(1, height);
    SDL_Rect usable{};
    // Without usable bounds the size stays as asked.
    if (SDL_GetDisplayUsableBounds(display, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        // The 1 in the list means a size is only ever shrunk. For 1080 × 1920 on a usable 1920 ×
        // 1040, the height decides: 1040 × 0.92 / 1920 ≈ 0.498, which gives 538 × 956.
        float fit =
            std::min({1.0f, usable.w * kDisplayFill / width, usable.h * kDisplayFill / height});
        width = std::max(1, static_cast<int>(width * fit));
        height = std::max(1, static_cast<int>(height * fit));
    }
}

// X turns a window's title into its name properties through the C library's character
// locale; under the "C" one a Cyrillic title reaches the window manager garbled, or not at
// all. The titles are UTF-8, so while one is handed over the character locale is a UTF-8
// one: the user's when it is, C.UTF-8 otherwise. Only then: SDL's X key handling reads the
// same locale, and under a UTF-8 one it mangles (and reads past) typed Cyrillic letters.
class Utf8CharacterLocale {
public:
    Utf8CharacterLocale() {
        // A null locale only asks for the current one. The answer is copied because later
        // setlocale calls may overwrite the returned string.
        const char* current = std::setlocale(LC_CTYPE, nullptr);
        saved = current != nullptr ? current : "C";
        const char* chosen = std::setlocale(LC_CTYPE, "");
        // The codeset is that of the locale just set from the environment, so this tells whether
        // the user's own locale will do.
        if (chosen != nullptr && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) {
            return;
        }
        if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) {
            // The call with "" may already have switched to a locale that is not UTF-8, so the
            // earlier one is put back explicitly.
            std::setlocale(LC_CTYPE, saved.c_str());
            Log::Warning("No UTF-8 character locale: the window's title may show garbled");
        }
    }
    // The locale belongs to the whole process, so an object of this class should live no longer
    // than the call it serves.
    ~Utf8CharacterLocale() { std::setlocale(LC_CTYPE, saved.c_str()); }
    Utf8CharacterLocale(const Utf8CharacterLocale&) = delete;
    Utf8CharacterLocale& operator=(const Utf8CharacterLocale&) = delete;

private:
    std::string saved;
};

// Displays that report no usable area are left out, so the list can be empty and its positions
// need not match SDL's display numbers.
std::vector<Rect> UsableDisplayAreas() {
    std::vector<Rect> areas;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect r{};
        if (SDL_GetDisplayUsableBounds(i, &r) == 0 && r.w > 0 && r.h > 0) {
            areas.push_back({static_cast<float>(r.x), static_cast<float>(r.y),
                             static_cast<float>(r.w), static_cast<float>(r.h)});
        }
    }
    return areas;
}

// Gives Clipboard a reader and a writer that call SDL; they stay bound until the destructor binds
// empty ones.
void BindSystemClipboard() {
    Clipboard::Bind({[] {
                         std::string text;
                         // SDL hands over an allocated string that must go back through SDL_free;
                         // null reads as empty text.
                         if (char* clip = SDL_GetClipboardText()) {
                             text = clip;
                             SDL_free(clip);
                         }
                         return text;
                     },
                     [](const std::string& text) { SDL_SetClipboardText(text.c_str()); }});
}

// The keys the UI acts on; others (F-keys, media keys) are not passed on.
std::optional<KeyPress> KeyPressOf(const SDL_Keysym& keysym) {
    // The modifiers are filled in before the key is looked at, so each press returned below
    // carries them.
    KeyPress press;
    press.ctrl = (keysym.mod & KMOD_CTRL) != 0;
    press.shift = (keysym.mod & KMOD_SHIFT) != 0;
    press.alt = (keysym.mod & KMOD_ALT) != 0;
    SDL_Keycode key = keysym.sym;
    switch (key) {
        case SDLK_BACKSPACE:
            press.key = Key::Backspace;
            return press;
        case SDLK_DELETE:
            press.key = Key::Delete;
            return press;
        case SDLK_LEFT:
            press.key = Key::Left;
            return press;
        case SDLK_RIGHT:
            press.key = Key::Right;
            return press;
        case SDLK_UP:
            press.key = Key::Up;
            return press;
        case SDLK_DOWN:
            press.key = Key::Down;
            return press;
        case SDLK_HOME:
            press.key = Key::Home;
            return press;
        case SDLK_END:
            press.key = Key::End;
            return press;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            press.key = Key::Enter;
            return press;
        case SDLK_TAB:
            press.key = Key::Tab;
            return press;
        case SDLK_SPACE:
            press.key = Key::Space;
            return press;
        default:
            break;
    }
    // SDL's codes for these keys are their ASCII characters, letters in lower case: Shift+C gives
    // 'c' with `shift` set.
    if ((key >= SDLK_a && key <= SDLK_z) || (key >= SDLK_0 && key <= SDLK_9)) {
        press.key = Key::Character;
        press.character = static_cast<char>(key);
        return press;
    }
    // A layout without Latin letters (Russian): the key's place names it, so Ctrl+C copies.
    if (keysym.scancode >= SDL_SCANCODE_A && keysym.scancode <= SDL_SCANCODE_Z) {
        press.key = Key::Character;
        // SDL numbers the letter scancodes in a row from A, so the key in the place of C is 'a' +
        // 2 = 'c'.
        press.character = static_cast<char>('a' + (keysym.scancode - SDL_SCANCODE_A));
        return press;
    }
    return std::nullopt;
}

}  // namespace

// Returns null when video or the window cannot be started; the half-built result then cleans up
// after itself in the destructor. A remembered geometry replaces the centred default only if
// FittedTo finds it a place on the current displays.
std::unique_ptr<Window> Window::Open(const std::string& title, int width, int height,
                                     const std::optional<WindowGeometry>& remembered) {
    // A click that focuses the window is also a tap, as on a phone.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("No video device: ") + SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<Window> result(new Window());
    // Set right after SDL starts, so the destructor shuts video down even if creating the window
    // fails below.
    result->videoStarted = true;
    // The size as asked, before fitting: Turn swaps these two and fits them afresh. FitToDisplay
    // changes `width` and `height` in place, so it has to come after.
    result->requestedWidth = std::max(1, width);
    result->requestedHeight = std::max(1, height);
    FitToDisplay(0, width, height);
    int x = SDL_WINDOWPOS_CENTERED;
    int y = SDL_WINDOWPOS_CENTERED;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    std::optional<WindowGeometry> place;
    if (remembered) {
        place = remembered->FittedTo(UsableDisplayAreas(), {kMinimumWidth, kMinimumHeight});
    }
    if (place) {
        x = place->x;
        y = place->y;
        width = place->width;
        height = place->height;
        if (place->maximized) {
            flags |= SDL_WINDOW_MAXIMIZED;
        }
    }
    result->window.reset(SDL_CreateWindow(title.c_str(), x, y, width, height, flags));
    if (!result->window) {
        Log::Error(std::string("The window did not open: ") + SDL_GetError());
        return nullptr;
    }
    result->SetTitle(title);  // again, converted as UTF-8
    result->ApplyMinimumSize();
    // SDL sends the text and composition events that HandleEvent passes on only while text input
    // is started.
    SDL_StartTextInput();
    BindSystemClipboard();
    result->RememberNormalGeometry();
    // Screen gets its size and density here, before any event has been pumped.
    result->UpdateScreenSize();
    result->ApplySleepSetting();
    return result;
}

// Takes things down in reverse: the clipboard functions that call SDL go first, then the cursors
// and the window, and video last.
Window::~Window() {
    Clipboard::Bind({});
    for (SDL_Cursor* cursor : cursors) {
        if (cursor != nullptr) {
            SDL_FreeCursor(cursor);
        }
    }
    // Reset by hand because members are destroyed after this body, which would be after video has
    // shut down.
    window.reset();
    if (videoStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

void Window::ApplyMinimumSize() {
    SDL_SetWindowMinimumSize(window.get(), kMinimumWidth, kMinimumHeight);
}

void Window::SetTitle(const std::string& title) {
    Utf8CharacterLocale utf8;
    SDL_SetWindowTitle(window.get(), title.c_str());
}

void Window::SetIcon(const Texture& picture) {
    if (picture.Surface() != nullptr) {
        SDL_SetWindowIcon(window.get(), picture.Surface());
    }
}

// Takes pixels, while SDL sizes windows in points: at a density of 2, 1080 pixels become 540
// points. The minimum size is applied in points, after the division.
void Window::Resize(int pixelWidth, int pixelHeight) {
    float density = Screen::PixelDensity();
    int width = std::max(kMinimumWidth, static_cast<int>(std::lround(pixelWidth / density)));
    int height = std::max(kMinimumHeight, static_cast<int>(std::lround(pixelHeight / density)));
    if ((SDL_GetWindowFlags(window.get()) & SDL_WINDOW_MAXIMIZED) != 0) {
        SDL_RestoreWindow(window.get());
    }
    SDL_SetWindowSize(window.get(), width, height);
    UpdateScreenSize();
    RememberNormalGeometry();
}

// Refreshes `normal`, the geometry Geometry reports. It is called after moves and resizes, and
// leaves `normal` alone in states that are not the plain window.
void Window::RememberNormalGeometry() {
    if (portrait) {
        return;  // turned for a video: the portrait window is the one to come back to
    }
    Uint32 state = SDL_GetWindowFlags(window.get());
    if ((state & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED | SDL_WINDOW_FULLSCREEN)) != 0) {
        return;  // the size to restore is the one from before
    }
    SDL_GetWindowPosition(window.get(), &normal.x, &normal.y);
    SDL_GetWindowSize(window.get(), &normal.width, &normal.height);
    // A window manager places a new window's frame where asked, while SDL reports the inside:
    // the frame's place is remembered, so the window does not creep by its title bar a run.
    int top = 0;
    int left = 0;
    // With a title bar 37 high and the inside at y = 137, the remembered y is 100. If the borders
    // are unknown, the inside's position is kept.
    if (SDL_GetWindowBordersSize(window.get(), &top, &left, nullptr, nullptr) == 0) {
        normal.x -= left;
        normal.y -= top;
    }
}

// Place and size come from `normal` but the maximised state is read live, so a maximised window is
// still described with the size it returns to.
WindowGeometry Window::Geometry() const {
    WindowGeometry g = normal;
    g.maximized = (SDL_GetWindowFlags(window.get()) & SDL_WINDOW_MAXIMIZED) != 0;
    return g;
}

// The cursor shape's number indexes both `kSystem` and `cursors`, so the order of the shapes must
// match this table when one is added.
void Window::ApplyCursor() {
    auto shape = static_cast<int>(Cursor::Current());
    if (shape == shownCursor) {
        return;
    }
    static constexpr SDL_SystemCursor kSystem[] = {SDL_SYSTEM_CURSOR_ARROW, SDL_SYSTEM_CURSOR_HAND,
                                                   SDL_SYSTEM_CURSOR_IBEAM};
    auto index = static_cast<std::size_t>(shape);
    if (cursors[index] == nullptr) {
        // Made on first use and kept for reuse until the destructor frees it.
        cursors[index] = SDL_CreateSystemCursor(kSystem[index]);
    }
    if (cursors[index] != nullptr) {
        SDL_SetCursor(cursors[index]);
    }
    // Recorded even if the cursor could not be made, so it is not tried again until the shape
    // changes.
    shownCursor = shape;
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
    int points = 0;
    int pointsHigh = 0;
    SDL_GetWindowSize(window.get(), &points, &pointsHigh);
    int pixels = PixelWidth();
    Screen::SetSize(pixels, PixelHeight());
    // 1600 pixels over 800 points give a density of 2; a window without width counts as 1.
    Screen::SetPixelDensity(points > 0 ? static_cast<float>(pixels) / points : 1);
    exposed = true;
}

// `portrait` is both the saved placement and the sign that the window is turned, so repeating an
// orientation does nothing and cannot overwrite the saved placement. Anything other than
// LandscapeLeft turns the window back.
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
        // Stored before the window changes, so the move and resize events that follow do not make
        // RememberNormalGeometry record the landscape shape.
        portrait = was;
        // A maximised window keeps its size whatever it is asked.
        if (was.maximised) {
            SDL_RestoreWindow(handle);
        }
        // SDL gives a negative index on failure; the first display then stands in.
        int display = std::max(0, SDL_GetWindowDisplayIndex(handle));
        int width = requestedHeight;
        int height = requestedWidth;
        FitToDisplay(display, width, height);
        // The minimum is swapped too, and lowered to the fitted size if that is smaller. It is set
        // before the size, since the upright minimum height could keep the window from becoming
        // low enough.
        SDL_SetWindowMinimumSize(handle, std::min(width, kMinimumHeight),
                                 std::min(height, kMinimumWidth));
        SDL_SetWindowSize(handle, width, height);
        // Turned about its centre, then kept on the display.
        int x = was.x + was.width / 2 - width / 2;
        // From y = 100 and height 960 to height 540: 100 + 480 - 270 = 310, the same centre.
        int y = was.y + was.height / 2 - height / 2;
        SDL_Rect usable{};
        if (SDL_GetDisplayUsableBounds(display, &usable) == 0 && usable.w > 0 && usable.h > 0) {
            // The inner max keeps the upper bound from falling below the lower one when the window
            // is wider than the display, which std::clamp does not allow.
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
        // Again the minimum goes first, or the landscape one could hold the restored width up.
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
    // The flag is left for the restored event to clear, as HandleEvent also ends the pause there.
    if (minimised) {
        SDL_RestoreWindow(window.get());
    }
    SDL_RaiseWindow(window.get());
}

void Window::ApplySleepSetting() {
    int setting = Screen::SleepTimeout();
    // PumpEvents comes here on each call, so SDL is only told when the setting has changed.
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
    // Mouse positions come in window points; the canvas is placed on the pixels.
    int pointsWide = 0;
    int pointsHigh = 0;
    SDL_GetWindowSize(window.get(), &pointsWide, &pointsHigh);
    // In a window 400 points and 800 pixels wide, x = 100 becomes pixel 200 before the canvas
    // placement is applied.
    float pixelsPerPointX = pointsWide > 0 ? static_cast<float>(PixelWidth()) / pointsWide : 1;
    float pixelsPerPointY = pointsHigh > 0 ? static_cast<float>(PixelHeight()) / pointsHigh : 1;
    return CanvasPlacement::Current().ToCanvas({x * pixelsPerPointX, y * pixelsPerPointY});
}

void Window::Install(Engine& engine) {
    // The engine may run this stage after the window is gone, so the token is checked before
    // `this` is touched.
    std::weak_ptr<bool> token = alive;
    engine.AddStage(FrameStage::Poll, [this, token] {
        if (!token.expired()) {
            PumpEvents();
        }
    });
}

// Reads and clears in one go, so an exposure is reported once however many events raised it.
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
        // HandleEvent stands on the left so that it runs for each event; the other way round, `||`
        // would skip every event after the first active one.
        active = HandleEvent(event) || active;
    }
    return active;
}

// Returns true for events that count as activity, which PumpEvents gathers into its own result. A
// mere move of the window and unhandled events do not count.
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
                    RememberNormalGeometry();
                    return true;
                case SDL_WINDOWEVENT_MOVED:
                    RememberNormalGeometry();
                    return false;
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
                    // Restored also arrives when a maximised window returns to normal size, so the
                    // pause is lifted only if the window was minimised.
                    if (minimised) {
                        minimised = false;
                        Application::SetPaused(false);
                    }
                    exposed = true;
                    return true;
                case SDL_WINDOWEVENT_LEAVE:
                    // With the button held the drag goes on outside the window, so no leave is
                    // reported.
                    if (!pointerDown) {
                        input.QueuePointerLeave();
                    }
                    return true;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // A finger cannot stay down in a window the user left.
                    if (pointerDown) {
                        pointerDown = false;
                        // With `pointerDown` cleared, the button's later release is ignored and
                        // Input does not get an up after the cancel.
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
        case SDL_MOUSEMOTION: {
            Vec2 at = ToCanvas(event.motion.x, event.motion.y);
            // The same motion is a drag of pointer 0 while the button is held, and a hover
            // otherwise.
            if (pointerDown) {
                input.QueuePointerMove(0, at);
            } else {
                input.QueuePointerHover(at);
            }
            return true;
        }
        case SDL_MOUSEWHEEL: {
            float delta = event.wheel.preciseY;
            // A flipped wheel reports the opposite sign, so it is turned back to give Input one
            // direction.
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
                delta = -delta;
            }
            input.QueueWheel(delta);
            return true;
        }
        case SDL_TEXTINPUT:
            input.QueueText(event.text.text);
            return true;
        case SDL_TEXTEDITING:
            input.QueueComposition(event.edit.text, event.edit.start);
            return true;
        case SDL_KEYDOWN: {
            SDL_Keycode key = event.key.keysym.sym;
            // Only the first press goes back. Repeats of a held key fall through to KeyPressOf,
            // which has no entry for it, so holding Escape goes back once.
            if ((key == SDLK_ESCAPE || key == SDLK_AC_BACK) && event.key.repeat == 0) {
                input.QueueBackKey();
            } else if (auto press = KeyPressOf(event.key.keysym)) {
                // A typed letter can arrive twice, here as a key and in SDL_TEXTINPUT as text; the
                // key serves shortcuts such as Ctrl+C.
                input.QueueKey(*press);
            }
            return true;
        }
        default:
            return false;
    }
}

}  // namespace platform
