/*
 * Forwards navigation to the menu in the slot, after Usable has checked that there is one.
 */
#include "ui/MenuSlot.h"

#include "platform/core/Log.h"

bool MenuSlot::Usable(const char* what) const {
    if (menu) {
        return true;
    }
    platform::Log::Error(std::string(what) + " through " + owner +
                         ".menuManager, which its controller has not built");
    return false;
}

void MenuSlot::GoToScreenOfType(std::type_index type, const StateParameters& parameters) {
    // The temporary string behind c_str() lives until this condition is evaluated, so Usable may
    // read the pointer but must not keep it.
    if (Usable(("A switch to " + StateSwitcher::NameOf(type)).c_str())) {
        menu->GoToScreenOfType(type, parameters);
    }
}

void MenuSlot::GoToPreviousScreen() {
    if (Usable("A step back")) {
        menu->GoToPreviousScreen();
    }
}

void MenuSlot::ClearUndoStack() {
    if (Usable("Clearing the history")) {
        menu->ClearUndoStack();
    }
}
