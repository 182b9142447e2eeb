/*
 * Gives the home tab its two states, each wrapping its view's current instance, and names
 * HomeState, the second in the list, as the root.
 */
#include "shell/HomeManagerUI.h"

#include "content/HomeState.h"
#include "content/SectionState.h"

std::shared_ptr<MenuManager> HomeManagerUI::menuManager;

std::vector<std::shared_ptr<UIState>> HomeManagerUI::BuildStates() {
    return {std::make_shared<SectionState>(SectionUI::Instance.Get()),
            std::make_shared<HomeState>(HomeUI::Instance.Get())};
}

std::type_index HomeManagerUI::RootState() const {
    return typeid(HomeState);
}
