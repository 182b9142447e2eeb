#include "content/SectionVideoPlayback.h"

#include "content/VideoPlayerController.h"
#include "dialogs/ModalUI.h"

void PlaySectionVideo(const std::string& videoLink) {
    // A section without a video opens no black screen that cannot play: the dialog only closes.
    VideoPlayerController* player = VideoPlayerController::mainInstance.Get();
    if (player != nullptr && !videoLink.empty()) {
        player->Init(videoLink, true);
    }
    if (ModalUI* modal = ModalUI::Instance.Get()) {
        modal->HideUI();
    }
}
