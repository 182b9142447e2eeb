#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/FrameTask.h"

// What the request frame needs from the application around it: the dialogs a failed call
// shows, the host a retried call runs on, and the profile whose paths the endpoints name.
// The start-up installs the application's own; until then a failure shows nothing.
class RequestEnvironment {
public:
    virtual ~RequestEnvironment() = default;

    // The error dialog of a failed call; `responseText` is its technical detail.
    virtual void ShowError(const std::string& message, const std::string& responseText) = 0;
    // The error dialog with a button that closes it and runs `retry`; without one of its own
    // an environment shows the plain error dialog.
    virtual void ShowErrorWithRetry(const std::string& message, const std::string& responseText,
                                    std::function<void()> retry) {
        (void)retry;
        ShowError(message, responseText);
    }
    // The no-connection dialog, whose retry button runs `retry`.
    virtual void ShowNoConnection(std::function<void()> retry) = 0;
    // Starts a retried call where it outlives the screen that started the first attempt;
    // false when there is nowhere to run it.
    virtual bool StartRetry(platform::FrameTask task) = 0;
    // The id of the held profile; 0 before one is held.
    virtual std::int64_t CurrentProfileId() const = 0;

    static void Install(std::shared_ptr<RequestEnvironment> environment);
    // The installed environment; none before the start-up installed one.
    static RequestEnvironment* Current();
};
