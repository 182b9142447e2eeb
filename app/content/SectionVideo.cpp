#include "content/SectionVideo.h"

#include "content/ContentLabels.h"
#include "content/SectionVideoPlayback.h"
#include "dialogs/ModalUI.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/Bind.h"

void SectionVideo::Start(const SectionModel& model) {
    if (platform::Text* title = videoTitle.Get()) {
        title->SetText(model.title);
    }
    videoLink = model.videoLink;
    if (platform::Text* count = countText.Get()) {
        count->SetText(ContentLabels::LessonCount(model.lessonCount));
    }
    Bind(videoButton, [title = model.title, link = model.videoLink] {
        if (ModalUI* modal = ModalUI::Instance.Get()) {
            modal->VideoModalInit(
                title, kVideoDescription, [link] { PlaySectionVideo(link); }, "");
        }
    });
}
