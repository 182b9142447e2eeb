#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "data/Profile.h"
#include "dialogs/ModalUI.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/FrameTask.h"
#include "platform/core/Object.h"
#include "platform/core/Weak.h"
#include "support/TempDir.h"
#include "ui/FrameTaskHost.h"

namespace platform {
class Button;
class Component;
}  // namespace platform

// The application's surroundings for tests: an engine on a simulated clock with the UI and
// the HTTP client installed, fresh stores in a temporary folder, the persistent task host,
// the profile holder, the modal host built by its layout, and a screen object to host
// screen-bound tasks. One harness per test; it tears everything down again.
class AppTestHarness {
public:
    AppTestHarness();
    AppTestHarness(const AppTestHarness&) = delete;
    AppTestHarness& operator=(const AppTestHarness&) = delete;
    ~AppTestHarness();

    platform::Engine& Engine() { return engine; }
    ModalUI& Modal();
    FrameTaskHost& TaskHost();
    Profile& ProfileHolder();
    // An ordinary screen object and the component on it that hosts its tasks.
    platform::Object& Screen();
    platform::Component& ScreenHost();
    const std::filesystem::path& DataDir() const { return dataDir; }

    // Points the backend client at `serverUrl` + "/api/v1" (the staging URL of a development
    // build, or the production URL otherwise).
    void UseBackend(const std::string& serverUrl, bool devBuild = true);
    // The held profile with that id (endpoints read it when they build their paths).
    void SetProfileId(std::int64_t id, float balance = 0);

    // Starts a task on the screen host, or on the persistent host.
    void Start(platform::FrameTask task);
    void StartOnTaskHost(platform::FrameTask task);

    // Steps 1/60 s frames until `done` holds; false after `realSeconds` of real time.
    bool StepUntil(const std::function<bool()>& done, double realSeconds = 5);
    void StepFrames(int count = 1);
    // Steps frames for a while of real time (to show that something does not happen).
    void StepFor(double realSeconds);

    // The Back key, pressed for one frame.
    void PressBack();
    // A tap through the event system at the centre of the button's rectangle.
    void Tap(const platform::Button& button);
    void Tap(const platform::Weak<platform::Button>& button);
    // The button's tap actions, run directly.
    static void Click(const platform::Weak<platform::Button>& button);

    // The name of the dialog on screen; empty while the host is hidden.
    std::string ShownDialog();
    // Log lines written since the harness was made.
    std::vector<std::string> ErrorLines() const;

private:
    TempDir folder{"medlearn-test"};
    platform::Engine engine;
    std::filesystem::path dataDir;
    platform::Weak<platform::Object> screen;
    platform::Weak<platform::Component> screenHost;
    platform::Weak<FrameTaskHost> taskHost;
    platform::Weak<Profile> profile;
    std::size_t firstLogLine = 0;
};
