#include "content/SectionVideoPlayback.h"

#include "content/VideoPlayerController.h"
#include "dialogs/ModalUI.h"

void PlaySectionVideo(const std::string& videoLink) {
    if (VideoPlayerController* player = VideoPlayerController::mainInstance.Get()) {
        player->Init(videoLink, true);
    }
    if (ModalUI* modal = ModalUI::Instance.Get()) {
        modal->HideUI();
    }
}
