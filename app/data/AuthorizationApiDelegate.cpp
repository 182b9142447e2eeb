/*
 * Runs the sign-in requests as tasks of this component and passes each caller's callback on to the
 * request. The profile fetch does more: it stores the result in the shared profile holder first
 * and then continues the sign-in flow.
 */
#include "data/AuthorizationApiDelegate.h"

#include "backend/RequestAPI.h"
#include "data/Profile.h"

platform::Weak<AuthorizationApiDelegate> AuthorizationApiDelegate::Instance;

void AuthorizationApiDelegate::OnCreated() {
    Instance = this;
}

void AuthorizationApiDelegate::OnDestroyed() {
    // An older instance destroyed after a newer one has registered must leave the newer one in
    // place.
    if (Instance.Get() == this || !Instance) {
        Instance = nullptr;
    }
}

void AuthorizationApiDelegate::SendPhone(const PhoneRequest& body,
                                         std::function<void(bool)> callback) {
    StartTask(RequestAPI::SendPhone(body, std::move(callback)));
}

void AuthorizationApiDelegate::VerifyCode(const CodeRequest& body,
                                          std::function<void(bool)> callback) {
    StartTask(RequestAPI::VerifyCode(body, std::move(callback)));
}

void AuthorizationApiDelegate::SendEmailAndPassword(const LoginRequest& body,
                                                    std::function<void(bool)> callback) {
    StartTask(RequestAPI::SendEmailAndPassword(body, std::move(callback)));
}

void AuthorizationApiDelegate::SendRegisterModel(
    const RegisterRequest& body, std::function<void(const RegisterResponse&)> callback) {
    StartTask(RequestAPI::SendRegisterModel(body, std::move(callback)));
}

void AuthorizationApiDelegate::GetProfile(std::function<void()> callback) {
    // The answer may arrive after this component is gone. A weak reference then skips the two
    // hooks, while the profile is still stored and the caller's callback still runs.
    platform::Weak<AuthorizationApiDelegate> self(this);
    StartTask(RequestAPI::GetProfile([self, callback](std::optional<ProfileModel> profile) {
        AuthorizationApiDelegate* api = self.Get();
        if (!profile) {
            if (api != nullptr && api->onFetchFailed) {
                api->onFetchFailed();
            }
            // On failure the caller's callback is not run; only the failure hook reports it.
            return;
        }
        if (Profile* holder = Profile::Instance.Get()) {
            holder->profile = std::move(*profile);
        }
        if (callback) {
            // A callback given by the caller replaces the sign-in hook, so the two do not both
            // run.
            callback();
        } else if (api != nullptr && api->onSignedIn) {
            api->onSignedIn();
        }
    }));
}
