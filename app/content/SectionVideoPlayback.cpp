#include "content/SectionVideoPlayback.h"

#include "dialogs/ModalUI.h"

void PlaySectionVideo(const std::string& videoLink) {
    (void)videoLink;
    if (ModalUI* modal = ModalUI::Instance.Get()) {
        modal->HideUI();
    }
}
