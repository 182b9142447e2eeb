/*
 * Runs the program from command line to exit code. The launch options, parsed first, steer the
 * rest: ConfigurePlatform passes them to the process-wide stores and settings, PreloadInputs picks
 * what to load early, and MakeClock chooses the engine's time source. Rendering is then brought
 * up, a first scene is loaded, and either the automation driver or the window loop runs until it
 * returns a code. The order counts: the single-instance claim precedes the stores, and the
 * preloaded pictures are handed over before the first scene loads.
 */
#include <memory>

#include "backend/Config.h"
#include "platform/automation/AutomationDriver.h"
#include "platform/automation/CommandLine.h"
#include "platform/automation/IdleProbe.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/instance/SingleInstance.h"
#include "platform/media/AudioPlayer.h"
#include "platform/media/Browser.h"
#include "platform/net/HttpClient.h"
#include "platform/net/NetSystem.h"
#include "platform/net/ResponseCache.h"
#include "platform/render/AppHost.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/StartupPreload.h"
#include "platform/store/CredentialStore.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/WidgetGallery.h"
#include "shell/ApplicationSetup.h"
#include "ui/SceneIndex.h"

namespace {

// Any clock kind other than Simulated gets the real clock.
std::unique_ptr<platform::Clock> MakeClock(const platform::LaunchOptions& options) {
    if (options.clock == platform::LaunchOptions::ClockKind::Simulated) {
        return std::make_unique<platform::SimulatedClock>();
    }
    return std::make_unique<platform::RealClock>();
}

void ConfigurePlatform(const platform::LaunchOptions& options) {
    platform::PreferenceStore::Instance().Open(options.dataDir / "prefs.db");
    platform::ResponseCache::Pictures().Open(options.cacheDir / "pictures");
    platform::FontLibrary::Instance().RememberIn(options.cacheDir / "fonts");
    // Test and automation runs keep their token in a file of their own data directory.
    platform::CredentialStore::Instance().Open(
        options.dataDir, options.automation ? platform::CredentialStore::Mode::FileOnly
                                            : platform::CredentialStore::Mode::Auto);
    // Registered ahead of the Config::Instance() call below, so the override is in place when this
    // function reads the settings.
    if (options.configFile) {
        platform::Resources::Override("Config", *options.configFile);
    }
    platform::Application::SetPlatform(options.platform);
    // Checks that a seed was given, not its value, so a seed of 0 is applied too.
    if (options.seed) {
        platform::Random::Seed(*options.seed);
    }
    platform::Screen::SetSize(options.screenWidth, options.screenHeight);
    if (options.safeArea) {
        platform::Screen::SetSafeArea(*options.safeArea);
    }
    platform::Browser::SetOpenForReal(!options.automation);
    // Either headless or automation sets this flag, while the browser setting above depends on
    // automation alone.
    platform::AudioPlayer::Instance().Configure({options.headless || options.automation});
    const Config& config = Config::Instance();
    // Each timeout falls back separately: with a connect timeout of 5 in the options and no stall
    // timeout, connect is 5 and stall comes from Config.
    platform::HttpClient::Instance().SetTimeouts(
        {options.connectTimeoutSeconds.value_or(config.connectTimeoutSeconds),
         options.stallTimeoutSeconds.value_or(config.stallTimeoutSeconds)});
}

// Reads headless, iconResource and iconCacheFolder from host, so main fills host before calling
// this.
platform::StartupPreload::Inputs PreloadInputs(const platform::LaunchOptions& options,
                                               const platform::AppHostOptions& host) {
    platform::StartupPreload::Inputs inputs;
    if (!host.headless) {
        inputs.iconFile = platform::Resources::Find(host.iconResource).value_or("");
        inputs.iconCacheFolder = host.iconCacheFolder;
    }
    // The same path that ConfigurePlatform passes to FontLibrary::RememberIn; change the two
    // together.
    inputs.fontMemoryFile = options.cacheDir / "fonts";
    if (!options.gallery) {
        for (const std::string& name : ApplicationSetup::FirstScreenPictures()) {
            // A name that Resources cannot find is left out, so the list may be shorter than the
            // one asked for.
            if (auto file = platform::Resources::Find(name)) {
                inputs.pictures.emplace_back(name, *file);
            }
        }
    }
    return inputs;
}

}  // namespace

int main(int argc, char** argv) {
    auto parsed = platform::CommandLine::Parse(argc, argv);
    if (auto exit = platform::CommandLine::EarlyExit(parsed)) {
        return *exit;
    }
    // Relies on EarlyExit having returned a code whenever parsing gave no options. The reference
    // points into parsed, which lives until main returns.
    const platform::LaunchOptions& options = *parsed.options;
    platform::Log::SetFile(options.logFile);
    // Before anything opens the stores: a second start with the return link only hands it on.
    if (platform::SingleInstance::Claim(options.dataDir, options.link) ==
        platform::SingleInstance::Start::HandedOver) {
        return 0;
    }
    ConfigurePlatform(options);
    platform::Log::Info("Assets from " + platform::Resources::AssetsDir().string());

    platform::AppHostOptions host;
    host.headless = options.headless;
    host.width = options.screenWidth;
    host.height = options.screenHeight;
    host.windowStateFile = options.windowStateFile;
    host.iconCacheFolder = options.cacheDir / "icons";
    // Reads and decodes while the window and its renderer are made; joined once they exist.
    platform::StartupPreload preload(PreloadInputs(options, host));

    platform::Engine engine(MakeClock(options));
    platform::SingleInstance::Install(engine);
    platform::UiSystem::Install(engine);
    platform::NetSystem::Install(engine);
    platform::IdleProbe::BindRequestsInFlight(
        [] { return platform::HttpClient::Instance().InFlight(); });

    if (!platform::AppHost::InitRendering(host, &preload)) {
        platform::Log::Error("The window could not be opened; try --headless");
        return 1;
    }
    // The pictures are moved out of the preload's result, so this loop can run only once. A
    // gallery run asked for none.
    for (auto& [name, picture] : preload.Wait().pictures) {
        platform::Sprite::Preload(name, std::move(picture));
    }
    platform::AppHost::Attach(engine);
    // The window loop must not doze while an answer is on its way.
    platform::AppHost::KeepAwakeWhile(
        [] { return platform::HttpClient::Instance().InFlight() > 0; });

    if (options.gallery) {
        platform::World::Instance().RegisterScene(0, [] { platform::BuildWidgetGallery(); });
        platform::World::Instance().LoadSceneNow(0);
    } else {
        ApplicationSetup::Prepare(engine, options.dataDir, options.automation);
        platform::World::Instance().LoadSceneNow(SceneIndex::kAuthorization);
    }

    // The code is kept in a variable so that Shutdown and Release run after either loop, before
    // main returns.
    int code = options.automation ? platform::AutomationDriver::Run(engine)
                                  : platform::AppHost::RunInteractive(engine, host);
    platform::AppHost::Shutdown();
    platform::SingleInstance::Release();
    return code;
}
