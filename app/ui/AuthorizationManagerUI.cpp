/*
 * Prepares the screens on the first frame, then calls onPrepared if one was set.
 */
#include "ui/AuthorizationManagerUI.h"

void AuthorizationManagerUI::OnFirstFrame() {
    PrepareScreens();
    if (onPrepared) {
        onPrepared();
    }
}
