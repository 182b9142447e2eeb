/*
 * Switches a tab button between two looks by showing or hiding its circle and tinting its icon.
 */
#include "ui/ButtonTap.h"

#include "platform/core/Object.h"
#include "platform/ui/Image.h"

void ButtonTap::OnCreated() {
    platform::Object& self = GetObject();
    cercle = self.Child(0);
    // The second child may be absent; the icon then stays empty and only the circle changes.
    if (platform::Object* second = self.Child(1)) {
        icon = second->GetComponent<platform::Image>();
    }
    // Puts both parts in a known state, whatever they were set to before.
    UnSelected();
}

void ButtonTap::Selected() {
    if (platform::Object* c = cercle.Get()) {
        c->SetActive(true);
    }
    if (platform::Image* i = icon.Get()) {
        i->color = selectable;
    }
}

void ButtonTap::UnSelected() {
    if (platform::Object* c = cercle.Get()) {
        c->SetActive(false);
    }
    if (platform::Image* i = icon.Get()) {
        i->color = defoultColor;
    }
}
