/*
 * Fills the section's video block and sets its button to open a dialog, from which the video is
 * played.
 */
#include "content/SectionVideo.h"

#include "content/ContentLabels.h"
#include "content/SectionVideoPlayback.h"
#include "dialogs/ModalUI.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/Bind.h"
#include "ui/HeldParts.h"

void SectionVideo::Start(const SectionModel& model) {
    HeldParts::SetText(videoTitle, model.title);
    videoLink = model.videoLink;
    if (platform::Text* count = countText.Get()) {
        count->SetText(ContentLabels::LessonCount(model.lessonCount));
    }
    // Title and link are captured by copy, because the tap can come after the model passed to
    // Start is gone.
    Bind(videoButton, [title = model.title, link = model.videoLink] {
        if (ModalUI* modal = ModalUI::Instance.Get()) {
            modal->VideoModalInit(
                title, kVideoDescription, [link] { PlaySectionVideo(link); }, "");
        }
    });
}
