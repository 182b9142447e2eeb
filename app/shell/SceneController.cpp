/*
 * Gathers the views of a subtree first and instantiates them afterwards, in the order found.
 */
#include "shell/SceneController.h"

#include "platform/core/Object.h"
#include "shell/IUIShowableHidable.h"

void SceneController::InstantiateViews(platform::Object& canvas) {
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
    // Kept out of the walk so that an Instantiate() that adds objects or components cannot disturb
    // the iteration.
    for (IUIShowableHidable* view : views) {
        view->Instantiate();
    }
}
