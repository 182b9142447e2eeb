/*
 * Assembles backend requests without sending them. The four verb methods join the base URL and an
 * action path and pass through CreateWebRequest, which adds the JSON header, the token and the
 * body. Uploads take their own path, because their body is a multipart form and not JSON. Both
 * paths share the cached base URL and AddAuthorization.
 */
#include "backend/NetworkManager.h"

#include <filesystem>

#include "backend/Config.h"
#include "platform/store/CredentialStore.h"

std::optional<std::string> NetworkManager::baseUrl;

const std::string& NetworkManager::BaseUrl() {
    if (!baseUrl) {
        baseUrl = Config::BackendUrl();
    }
    return *baseUrl;
}

// Destroys the cached string, so a reference obtained earlier from BaseUrl() must not be used
// afterwards.
void NetworkManager::ResetBaseUrl() {
    baseUrl.reset();
}

platform::WebRequest NetworkManager::CreatePostRequest(const std::string& actionUrl,
                                                       const Body& body, bool token) {
    // The two parts are joined as they are, so actionUrl brings its own leading slash, as
    // "/uploads" does below. Only POST lets the caller leave the token out.
    return CreateWebRequest(BaseUrl() + actionUrl, "POST", body, token);
}

platform::WebRequest NetworkManager::CreatePutRequest(const std::string& actionUrl,
                                                      const Body& body) {
    return CreateWebRequest(BaseUrl() + actionUrl, "PUT", body, true);
}

platform::WebRequest NetworkManager::CreateGetRequest(const std::string& actionUrl,
                                                      const Body& body) {
    return CreateWebRequest(BaseUrl() + actionUrl, "GET", body, true);
}

platform::WebRequest NetworkManager::CreateDeleteRequest(const std::string& actionUrl,
                                                         const Body& body) {
    return CreateWebRequest(BaseUrl() + actionUrl, "DELETE", body, true);
}

void NetworkManager::AddAuthorization(platform::WebRequest& request) {
    // Sent even without a stored token ("Bearer " alone): the sign-in calls go out this way.
    request.SetRequestHeader(
        "Authorization", "Bearer " + platform::CredentialStore::Instance().GetString(tokenName));
}

platform::WebRequest NetworkManager::CreateWebRequest(const std::string& url,
                                                      const std::string& method, const Body& body,
                                                      bool token) {
    platform::WebRequest request(url, method);
    request.SetRequestHeader("Content-Type", "application/json");
    if (token) {
        AddAuthorization(request);
    }
    // Tests whether a body was given, not whether it has bytes: an empty Bytes still reaches
    // SetBody, std::nullopt does not.
    if (body) {
        request.SetBody(*body);
    }
    return request;
}

platform::WebRequest NetworkManager::CreateWebRequestUploadFile(Bytes data,
                                                                const std::string& nameFile,
                                                                const std::string& type) {
    platform::WebRequest request(BaseUrl() + "/uploads", "POST");
    request.AddFormField("Content-Type", "multipart/form-data");
    std::string fileName = std::filesystem::path(nameFile).filename().string();
    // filename() is empty for an empty name or one ending in a separator, such as "photos/"; the
    // part is then called "image".
    if (fileName.empty()) {
        fileName = "image";
    }
    request.AddFormFile("file", std::move(data), fileName, type);
    AddAuthorization(request);
    return request;
}
