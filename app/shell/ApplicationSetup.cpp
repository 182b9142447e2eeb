/*
 * Wires the application's parts together before the first scene. Prepare installs the hooks
 * itself, then registers scene builders and pools, sets up analytics and leaves a callback for the
 * user's return from paying. The hooks and that callback run later and look up their targets at
 * that moment, because a screen or data object may not exist by then.
 */
#include "shell/ApplicationSetup.h"

#include <nlohmann/json.hpp>

#include "backend/Config.h"
#include "balance/BundlePool.h"
#include "balance/MoneyUI.h"
#include "content/CataloguePools.h"
#include "data/DataContainer.h"
#include "dialogs/DialogHooks.h"
#include "platform/analytics/AnalyticsEventsCommand.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/automation/AutomationDriver.h"
#include "platform/core/World.h"
#include "platform/instance/SingleInstance.h"
#include "platform/media/AudioCommand.h"
#include "platform/media/Browser.h"
#include "platform/media/PickCommand.h"
#include "platform/render/Fonts.h"
#include "platform/ui/Sprite.h"
#include "profile/ProfileUI.h"
#include "shell/AppRequestEnvironment.h"
#include "shell/AuthorizationScene.h"
#include "shell/MainScene.h"
#include "ui/SceneIndex.h"

namespace ApplicationSetup {

namespace {

// Shared by Prepare and FirstScreenPictures, so the picture listed for early decoding is the one
// the fonts use.
constexpr const char* kCoinPicture = "Images/coin";

void RegisterAutomationCommands() {
    platform::AutomationDriver::RegisterCommand(
        "opened_urls",
        [](const nlohmann::json&, nlohmann::json& answer) -> std::optional<std::string> {
            answer["urls"] = platform::Browser::OpenedUrls();
            return std::nullopt;
        });
    platform::AnalyticsEventsCommand::Register();
    platform::RegisterPickCommand();
    platform::RegisterAudioCommand();
}

}  // namespace

void InstallHooks() {
    RequestEnvironment::Install(std::make_shared<AppRequestEnvironment>());
    DialogHooks::profileChanged = [] {
        // Refreshes the screen even while it is hidden, unlike the return-link callback below.
        if (ProfileUI* screen = ProfileUI::Instance.Get()) {
            screen->Refresh();
        }
    };
}

void Prepare(platform::Engine& engine, const std::filesystem::path& dataDir, bool automation) {
    InstallHooks();
    platform::World& world = platform::World::Instance();
    world.RegisterScene(SceneIndex::kAuthorization, [] { AuthorizationScene::Build(); });
    world.RegisterScene(SceneIndex::kMain, [] { MainScene::Build(); });
    RegisterCataloguePools();
    RegisterBundlePool();
    // The coin that rich text shows as <sprite index=0> beside balances.
    if (auto coin = platform::Sprite::Load(kCoinPicture)) {
        // The index has to agree with the one written in the rich text tag. If the picture fails
        // to load, no sprite is set and startup goes on.
        platform::Fonts::Instance().SetSprite(0, coin->GetTexture());
    }

    const Config& config = Config::Instance();
    auto& analytics = platform::AnalyticsService::Instance();
    // The last argument is the inverse of devBuild: false for a development build, true otherwise.
    analytics.Configure(config.analyticsUrl, dataDir / "analytics.db", !config.devBuild);
    analytics.AttachTo(engine);

    // Back from paying: fetch the profile now, so the new balance shows without waiting for
    // the hourly refresh (before sign-in there is no profile to fetch).
    platform::SingleInstance::SetOnReturnLink([] {
        if (DataContainer* data = DataContainer::Instance.Get()) {
            data->UpdateProfile([] {
                // A hidden profile screen can be skipped, since ProfileUI::ShowUI refreshes all
                // its sections when it is next shown.
                if (ProfileUI* view = ProfileUI::Instance.Get();
                    view != nullptr && view->IsActiveAndEnabled()) {
                    view->Refresh();
                }
                // Outside the check above, so balances are redrawn whichever screen is open.
                MoneyUI::RefreshBalance();
            });
        }
    });

    // Without the flag, none of these commands is registered.
    if (automation) {
        RegisterAutomationCommands();
    }
}

std::vector<std::string> FirstScreenPictures() {
    return {"Images/logo", kCoinPicture};
}

}  // namespace ApplicationSetup
