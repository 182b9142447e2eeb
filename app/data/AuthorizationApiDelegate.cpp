#include "data/AuthorizationApiDelegate.h"

#include "auth/LoginState.h"
#include "auth/PostSignInRouting.h"
#include "backend/RequestAPI.h"
#include "data/Profile.h"
#include "shell/AuthorizationManagerUI.h"

platform::Weak<AuthorizationApiDelegate> AuthorizationApiDelegate::Instance;

void AuthorizationApiDelegate::OnCreated() {
    Instance = this;
}

void AuthorizationApiDelegate::OnDestroyed() {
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
    platform::Weak<AuthorizationApiDelegate> self(this);
    StartTask(RequestAPI::GetProfile([self, callback](std::optional<ProfileModel> profile) {
        if (!profile) {
            if (auto menu = AuthorizationManagerUI::menuManager) {
                menu->GoToScreenOfType<LoginState>();
            }
            return;
        }
        if (Profile* holder = Profile::Instance.Get()) {
            holder->profile = std::move(*profile);
        }
        if (callback) {
            callback();
        } else if (AuthorizationApiDelegate* api = self.Get()) {
            api->DefaultCallback();
        }
    }));
}

void AuthorizationApiDelegate::DefaultCallback() {
    PostSignInRouting::EnterMainScene();
}
