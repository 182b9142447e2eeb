/*
 * Turns the registered screens into a menu. Preparing runs in two passes: every view is
 * instantiated, then each screen's maker builds a state around its view.
 */
#include "ui/SceneController.h"

#include "platform/core/Log.h"
#include "ui/IUIShowableHidable.h"

void SceneController::InstantiateViews(platform::Object& canvas) {
    // Collected first and called after the walk, so an Instantiate that adds objects cannot
    // disturb the traversal.
    std::vector<IUIShowableHidable*> views;
    canvas.VisitSubtree(
        [&views](const platform::Object& o) {
            for (const auto& c : o.Components()) {
                if (auto* view = dynamic_cast<IUIShowableHidable*>(c.get())) {
                    views.push_back(view);
                }
            }
        },
        true);
    for (IUIShowableHidable* view : views) {
        view->Instantiate();
    }
}

void SceneController::PrepareScreens() {
    // Must come before the makers run: a ScreenView sets its Instance in Instantiate, and a maker
    // returns null while that is empty.
    if (platform::Object* root = canvas.Get()) {
        InstantiateViews(*root);
    }
    std::vector<std::shared_ptr<UIState>> states;
    for (const Screen& screen : screens) {
        if (std::shared_ptr<UIState> state = screen.make()) {
            states.push_back(std::move(state));
        } else {
            platform::Log::Error(StateSwitcher::NameOf(screen.state) + " has no view under " +
                                 TypeName() + "'s canvas and is not registered");
        }
    }
    Menu() = std::make_shared<MenuManager>(states);
}

void SceneController::OnDestroyed() {
    // The states point at this scene's views; they go with the scene.
    Menu().Reset();
}
