#include "shell/AuthorizationScene.h"

#include <initializer_list>

#include "auth/LoginUI.h"
#include "auth/LoginUsingEmailUI.h"
#include "auth/RegisterUsingEmailUI.h"
#include "auth/SendCodeUI.h"
#include "auth/SendPromoUI.h"
#include "data/AuthorizationApiDelegate.h"
#include "platform/core/Object.h"
#include "platform/ui/UiFactory.h"
#include "shell/AuthorizationManagerUI.h"
#include "shell/LoaderUI.h"
#include "shell/PersistentObjects.h"
#include "shell/SafeAreaFitter.h"

namespace AuthorizationScene {

void Build() {
    PersistentObjects::EnsureBuilt();

    platform::Object& canvas = platform::UiFactory::Canvas("AuthCanvas", 0);
    auto& controller = canvas.AddComponent<AuthorizationManagerUI>();
    canvas.AddComponent<AuthorizationApiDelegate>();
    platform::Object& safeArea = platform::UiFactory::Node(canvas, "SafeArea");
    safeArea.AddComponent<SafeAreaFitter>();
    // Built hidden: the controller shows the first screen once it has prepared them all.
    for (UIShowableHidable* view : std::initializer_list<UIShowableHidable*>{
             &LoginUI::Build(safeArea), &SendCodeUI::Build(safeArea),
             &LoginUsingEmailUI::Build(safeArea), &RegisterUsingEmailUI::Build(safeArea),
             &SendPromoUI::Build(safeArea), &LoaderUI::Build(safeArea)}) {
        view->GetObject().SetActive(false);
    }
    controller.canvas = &canvas;
}

}  // namespace AuthorizationScene
