#pragma once

#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Weak.h"
#include "ui/MenuSlot.h"
#include "ui/UIState.h"

// What every scene and tab controller shares: the screens registered with it, each a state
// and the view it shows. When the controller starts it prepares every view under its canvas
// and fills its menu with the states, refusing (with an error) a state whose view never
// registered itself. Registration order is the order the menu keeps.
class SceneController : public platform::Component {
public:
    // Calls Instantiate() on every view under `canvas`, inactive ones included.
    static void InstantiateViews(platform::Object& canvas);

    // Builds the view of `State` under `parent` (its static Build), hidden until the state
    // is entered, and registers `State` to be made with the view's Instance.
    template <class State>
    typename State::ShownView& AddScreen(platform::Object& parent) {
        using View = typename State::ShownView;
        View& view = View::Build(parent);
        view.GetObject().SetActive(false);
        screens.push_back({typeid(State), []() -> std::shared_ptr<UIState> {
                               View* shown = View::Instance.Get();
                               return shown != nullptr ? std::make_shared<State>(shown) : nullptr;
                           }});
        return view;
    }
    bool HasScreens() const { return !screens.empty(); }

    platform::Weak<platform::Object> canvas;

protected:
    void OnDestroyed() override;

    // Prepares the views and builds the menu from the registered screens.
    void PrepareScreens();
    // The static menu of the concrete controller.
    virtual MenuSlot& Menu() = 0;

private:
    struct Screen {
        std::type_index state;
        std::function<std::shared_ptr<UIState>()> make;
    };
    std::vector<Screen> screens;
};
