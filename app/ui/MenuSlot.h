#pragma once

#include <memory>
#include <string>
#include <typeindex>

#include "ui/MenuManager.h"

// The static menu of a scene or tab controller (`HomeManagerUI::menuManager` and its twins):
// filled when the controller has prepared its screens, emptied with its scene. Navigating
// through an empty slot is the caller's mistake (a tab that was never opened, a completion
// that outlived its scene): it logs an error and changes nothing.
class MenuSlot {
public:
    explicit MenuSlot(std::string owner) : owner(std::move(owner)) {}

    MenuSlot& operator=(std::shared_ptr<MenuManager> built) {
        menu = std::move(built);
        return *this;
    }
    void Reset() { menu.reset(); }
    explicit operator bool() const { return menu != nullptr; }
    MenuManager* Get() const { return menu.get(); }
    // The slot's own operations, so `menuManager->GoToScreenOfType<T>()` reads as before.
    MenuSlot* operator->() { return this; }
    const MenuSlot* operator->() const { return this; }

    template <class T>
    void GoToScreenOfType(const StateParameters& parameters = NoParameters()) {
        GoToScreenOfType(std::type_index(typeid(T)), parameters);
    }
    void GoToScreenOfType(std::type_index type, const StateParameters& parameters);
    void GoToPreviousScreen();
    void ClearUndoStack();

    template <class T>
    bool IsCurrent() const {
        return menu != nullptr && menu->IsCurrent<T>();
    }
    // The switcher of a built menu, for inspection; none while the slot is empty.
    const StateSwitcher* Switcher() const { return menu ? &menu->Switcher() : nullptr; }

private:
    bool Usable(const char* what) const;

    std::string owner;
    std::shared_ptr<MenuManager> menu;
};
