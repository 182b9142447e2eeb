/*
 * Connects the request code to the application's dialogs, task host and held profile. It keeps no
 * state: each method looks up the instance it needs when called and has an answer for its absence.
 * Without a dialog host a failure is only logged, without a task host a retry is refused, and
 * without a profile the id is 0.
 */
#include "shell/AppRequestEnvironment.h"

#include <optional>

#include "data/Profile.h"
#include "dialogs/ModalUI.h"
#include "platform/core/Log.h"
#include "ui/FrameTaskHost.h"

void AppRequestEnvironment::ShowError(const std::string& message, const std::string& responseText) {
    if (ModalUI* modal = ModalUI::Instance.Get()) {
        // The last two arguments, which ShowErrorWithRetry fills with an action and its label,
        // stay empty here.
        modal->ErrorModalInit(message, responseText, nullptr, std::nullopt);
    } else {
        platform::Log::Warning("No dialog host to show a failed request");
    }
}

void AppRequestEnvironment::ShowErrorWithRetry(const std::string& message,
                                               const std::string& responseText,
                                               std::function<void()> retry) {
    ModalUI* modal = ModalUI::Instance.Get();
    if (modal == nullptr) {
        platform::Log::Warning("No dialog host to show a failed request");
        // The retry is dropped without being run, so the request is not repeated.
        return;
    }
    // The action button leaves the dialog open by itself; asking again closes it first, as
    // the no-connection dialog's retry does.
    modal->ErrorModalInit(
        message, responseText,
        [retry = std::move(retry)] {
            // The press comes later than this call, so the host is looked up again rather than
            // captured. It is hidden before retry() runs, so that a dialog raised by the retry
            // itself is not closed.
            if (ModalUI* host = ModalUI::Instance.Get()) {
                host->HideUI();
            }
            retry();
        },
        std::string(kRetryText));
}

void AppRequestEnvironment::ShowNoConnection(std::function<void()> retry) {
    if (ModalUI* modal = ModalUI::Instance.Get()) {
        modal->NoConnectionModalInit(std::move(retry));
    } else {
        platform::Log::Warning("No dialog host to show a failed request");
    }
}

bool AppRequestEnvironment::StartRetry(platform::FrameTask task) {
    FrameTaskHost* host = FrameTaskHost::Instance.Get();
    if (host == nullptr) {
        // The task was taken by value, so it is destroyed on this return and the caller cannot
        // start it elsewhere.
        return false;
    }
    host->StartTask(std::move(task));
    return true;
}

std::int64_t AppRequestEnvironment::CurrentProfileId() const {
    const Profile* profile = Profile::Instance.Get();
    return profile != nullptr ? profile->Id() : 0;
}
