#include "shell/PersistentObjects.h"

#include "analytics/AnalyticsComponent.h"
#include "data/Profile.h"
#include "dialogs/ModalLayout.h"
#include "platform/core/Object.h"
#include "shell/AppMain.h"
#include "ui/AudioManager.h"
#include "ui/FrameTaskHost.h"

namespace PersistentObjects {

void EnsureBuilt() {
    if (FrameTaskHost::Instance) {
        return;
    }
    platform::Object& app = platform::Object::Create("AppMain");
    app.AddComponent<AppMain>();
    app.AddComponent<FrameTaskHost>();
    app.AddComponent<Profile>();
    app.MarkSurviveSceneLoads();
    // Its own object: a second analytics component removes the object it sits on.
    platform::Object& analytics = platform::Object::Create("Analytics");
    analytics.AddComponent<AnalyticsComponent>();
    analytics.MarkSurviveSceneLoads();
    // The music starts with the first scene and plays on across scene loads.
    AudioManager::CreateOn(platform::Object::Create("AudioManager"));
    BuildModalUI();
}

}  // namespace PersistentObjects
