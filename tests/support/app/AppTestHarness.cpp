/*
 * Brings up the application's surroundings around a simulated clock and lets a test drive them
 * frame by frame. The constructor installs the systems, opens the stores and builds the dialogs,
 * then steps one frame, which the accessors rely on. Input helpers queue events that take effect
 * only when a frame is stepped, while waiting helpers are bounded by real time because network
 * answers arrive in it. The world, input, preferences, configuration and log are process-wide, so
 * the destructor resets what the next harness would otherwise inherit, and log lines are counted
 * from a remembered start.
 */
#include "support/app/AppTestHarness.h"

#include <chrono>
#include <memory>
#include <thread>

#include "backend/Config.h"
#include "backend/NetworkManager.h"
#include "data/Profile.h"
#include "dialogs/ModalLayout.h"
#include "dialogs/ModalUI.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/net/HttpClient.h"
#include "platform/net/NetSystem.h"
#include "platform/store/CredentialStore.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "shell/ApplicationSetup.h"
#include "support/engine/Stepping.h"
#include "ui/FrameTaskHost.h"

namespace {

// Development settings with every backend call going nowhere until a test chooses a server.
Config TestConfig(const std::string& backendUrl, bool devBuild) {
    // Both URL fields get the same address, so calls reach the chosen server whichever way
    // devBuild is set.
    return Config::FromJson(
        std::string("{\"maxLevelCount\":5,\"maxAttachments\":5,") +
        "\"maxImageDownloadCount\":3,\"devBuild\":" + (devBuild ? "true" : "false") +
        ",\"testBackendUrl\":\"" + backendUrl + "\",\"prodBackendUrl\":\"" + backendUrl + "\"}");
}

}  // namespace

AppTestHarness::AppTestHarness()
    : engine(std::make_unique<platform::SimulatedClock>()), dataDir(folder.Path()) {
    // Taken before the systems, stores and dialogs are set up, so errors logged by that setup also
    // show in ErrorLines.
    firstLogLine = platform::Log::LineCount();
    platform::UiSystem::Install(engine);
    platform::NetSystem::Install(engine);
    ApplicationSetup::InstallHooks();
    platform::CredentialStore::Instance().Open(dataDir, platform::CredentialStore::Mode::FileOnly);
    platform::PreferenceStore::Instance().Open(dataDir / "prefs.db");
    UseBackend("http://127.0.0.1:9");

    platform::Object& app = platform::Object::Create("AppMain");
    taskHost = &app.AddComponent<FrameTaskHost>();
    profile = &app.AddComponent<Profile>();
    BuildModalUI();
    platform::Object& screenObject = platform::Object::Create("Screen");
    screen = &screenObject;
    screenHost = &screenObject.AddComponent<platform::Component>();
    // The first frame registers the persistent host, the profile holder and the modal host.
    StepFrames(1);
}

AppTestHarness::~AppTestHarness() {
    // Objects go first, while the preference store, the configuration and the engine are still
    // there for their hooks.
    platform::World::Instance().Clear();
    platform::Input::Instance().Clear();
    platform::PreferenceStore::Instance().Close();
    Config::SetInstance(Config());
    NetworkManager::ResetBaseUrl();
}

ModalUI& AppTestHarness::Modal() {
    return *ModalUI::Instance;
}
FrameTaskHost& AppTestHarness::TaskHost() {
    return *taskHost;
}
Profile& AppTestHarness::ProfileHolder() {
    return *profile;
}
platform::Object& AppTestHarness::Screen() {
    return *screen;
}
platform::Component& AppTestHarness::ScreenHost() {
    return *screenHost;
}

void AppTestHarness::UseBackend(const std::string& serverUrl, bool devBuild) {
    Config::SetInstance(TestConfig(serverUrl + "/api/v1", devBuild));
    NetworkManager::ResetBaseUrl();
}

// Replaces the whole model, so other fields a test has set go back to their defaults.
void AppTestHarness::SetProfileId(std::int64_t id, float balance) {
    ProfileModel model;
    model.id = id;
    model.balance = balance;
    profile->profile = model;
}

void AppTestHarness::Start(platform::FrameTask task) {
    screenHost->StartTask(std::move(task));
}

void AppTestHarness::StartOnTaskHost(platform::FrameTask task) {
    taskHost->StartTask(std::move(task));
}

bool AppTestHarness::StepUntil(const std::function<bool()>& done, double realSeconds) {
    // The leading :: picks the free function; without it the name finds this member, which takes
    // other arguments.
    return ::StepUntil(engine, done, realSeconds);
}

// Does not wait for the network, so 60 frames simulate one second however little real time passes.
void AppTestHarness::StepFrames(int count) {
    for (int i = 0; i < count; ++i) {
        engine.StepSimulated(1.0 / 60);
    }
}

void AppTestHarness::StepFor(double realSeconds) {
    const auto start = std::chrono::steady_clock::now();
    // The extra second keeps StepUntil's own deadline behind the condition: StepFor(0.5) ends just
    // after 0.5 s, with the deadline at 1.5 s.
    StepUntil(
        [&] {
            return std::chrono::steady_clock::now() - start >
                   std::chrono::duration<double>(realSeconds);
        },
        realSeconds + 1);
}

void AppTestHarness::PressBack() {
    platform::Input::Instance().QueueBackKey();
    StepFrames(1);
}

void AppTestHarness::Tap(const platform::Button& button) {
    // One frame first, so the layout has placed whatever was just shown.
    StepFrames(1);
    const platform::RectTransform* rect =
        button.GetObject().GetComponent<platform::RectTransform>();
    const platform::Vec2 centre = rect != nullptr ? rect->WorldRect().Center() : platform::Vec2{};
    // Press and release fall in separate frames, so the UI sees the button held before it is let
    // go.
    platform::Input::Instance().QueuePointerDown(0, centre);
    StepFrames(1);
    platform::Input::Instance().QueuePointerUp(0, centre);
    StepFrames(1);
}

// Does nothing, and steps no frame, when the button is already gone.
void AppTestHarness::Tap(const platform::Weak<platform::Button>& button) {
    if (const platform::Button* target = button.Get()) {
        Tap(*target);
    }
}

void AppTestHarness::Click(const platform::Weak<platform::Button>& button) {
    if (platform::Button* target = button.Get()) {
        target->onClick.Invoke();
    }
}

// Joins the names of the host's active children, leaving out the backdrop: "A" and "B" shown
// together give "A+B", so a test notices stacked dialogs.
std::string AppTestHarness::ShownDialog() {
    ModalUI* modal = ModalUI::Instance.Get();
    if (modal == nullptr || !modal->GetObject().ActiveInHierarchy()) {
        return "";
    }
    std::string shown;
    for (const auto& child : modal->GetObject().Children()) {
        if (child->ActiveSelf() && child->Name() != "backdrop") {
            shown += shown.empty() ? child->Name() : "+" + child->Name();
        }
    }
    return shown;
}

std::vector<std::string> AppTestHarness::ErrorLines() const {
    // Since needs this argument, but its value is not used here because each call reads again from
    // firstLogLine.
    std::size_t next = 0;
    std::vector<std::string> lines;
    for (const platform::LogLine& line : platform::Log::Since(firstLogLine, next)) {
        if (line.level == platform::LogLevel::Error) {
            lines.push_back(line.text);
        }
    }
    return lines;
}
