#pragma once

#include <functional>

#include "backend/CodeRequest.h"
#include "backend/LoginRequest.h"
#include "backend/PhoneRequest.h"
#include "backend/RegisterRequest.h"
#include "backend/RegisterResponse.h"
#include "platform/core/Component.h"
#include "platform/core/Weak.h"

// The authorization scene's host of the sign-in calls; it also fetches the profile after
// a sign-in or at start-up with a stored token.
class AuthorizationApiDelegate : public platform::Component {
public:
    static platform::Weak<AuthorizationApiDelegate> Instance;

    std::string TypeName() const override { return "AuthorizationApiDelegate"; }

    void SendPhone(const PhoneRequest& body, std::function<void(bool)> callback);
    void VerifyCode(const CodeRequest& body, std::function<void(bool)> callback);
    void SendEmailAndPassword(const LoginRequest& body, std::function<void(bool)> callback);
    void SendRegisterModel(const RegisterRequest& body,
                           std::function<void(const RegisterResponse&)> callback);
    // Stores the fetched profile, then runs `callback` (or the default routing into the
    // main scene); a fetch that yields nothing returns to the phone sign-in screen.
    void GetProfile(std::function<void()> callback = nullptr);

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    void DefaultCallback();
};
