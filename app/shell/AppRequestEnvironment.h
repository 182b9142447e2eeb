#pragma once

#include "backend/RequestEnvironment.h"

// The request frame's surroundings in the running application: failures shown by the modal
// host, retries run on the persistent task host, paths named after the held profile.
class AppRequestEnvironment : public RequestEnvironment {
public:
    // The label of the button that asks again after an answer that could not be read.
    static constexpr const char* kRetryText = "Повторить";

    void ShowError(const std::string& message, const std::string& responseText) override;
    void ShowErrorWithRetry(const std::string& message, const std::string& responseText,
                            std::function<void()> retry) override;
    void ShowNoConnection(std::function<void()> retry) override;
    bool StartRetry(platform::FrameTask task) override;
    std::int64_t CurrentProfileId() const override;
};
