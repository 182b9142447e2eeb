#pragma once

#include <optional>
#include <string>

#include "auth/SendCodeUI.h"
#include "ui/UIState.h"

class SendCodeState : public ViewState<SendCodeUI> {
public:
    static constexpr const char* kWrongCode = "Неверный код!";

    // The number the code was sent to; shared by all instances, kept after leaving.
    static std::optional<std::string> phone;

    explicit SendCodeState(SendCodeUI* sendCodeUI);

protected:
    void Enter(const StateParameters& parameters) override;
    void Exit() override;

private:
    SendCodeUI* sendCodeUI;
    std::function<void()> onSendButtonPressed;
    platform::ListenerId sendId = 0;
};
