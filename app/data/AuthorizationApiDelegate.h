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
    // Stores the fetched profile, then runs `callback` (or `onSignedIn`); a fetch that
    // yields nothing runs `onFetchFailed`.
    void GetProfile(std::function<void()> callback = nullptr);

    // Where the sign-in flow goes on, installed by the start-up, since the screens that
    // follow live above this service: the main scene after a fetched profile with no
    // callback of its own, the phone sign-in screen after a failed fetch.
    std::function<void()> onSignedIn;
    std::function<void()> onFetchFailed;

protected:
    void OnCreated() override;
    void OnDestroyed() override;
};
