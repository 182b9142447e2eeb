#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/WebRequest.h"
#include "platform/text/Json.h"
#include "ui/StoreKeys.h"

// Builds the backend's requests: base URL, JSON content type and bearer token. Each
// returns a request configured but not sent; the caller sends and awaits it.
class NetworkManager {
public:
    // The CredentialStore key of the sign-in token.
    static constexpr const char* tokenName = StoreKeys::kToken;

    using Bytes = std::vector<std::uint8_t>;
    // Raw bytes sent unchanged, or no body.
    using Body = std::optional<Bytes>;

    static platform::WebRequest CreatePostRequest(const std::string& actionUrl, const Body& body,
                                                  bool token);
    static platform::WebRequest CreatePutRequest(const std::string& actionUrl, const Body& body);
    static platform::WebRequest CreateGetRequest(const std::string& actionUrl,
                                                 const Body& body = std::nullopt);
    static platform::WebRequest CreateDeleteRequest(const std::string& actionUrl,
                                                    const Body& body = std::nullopt);

    // A record is written as JSON (its ToJson, fields in declaration order), UTF-8, no BOM.
    template <class Record>
    requires requires(const Record& r) { r.ToJson(); }
    static platform::WebRequest CreatePostRequest(const std::string& actionUrl, const Record& body,
                                                  bool token) {
        return CreatePostRequest(actionUrl, JsonBody(body), token);
    }
    template <class Record>
    requires requires(const Record& r) { r.ToJson(); }
    static platform::WebRequest CreatePutRequest(const std::string& actionUrl, const Record& body) {
        return CreatePutRequest(actionUrl, JsonBody(body));
    }

    // A multipart POST to "/uploads": the text field "Content-Type" = "multipart/form-data",
    // then the file part "file" carrying `data`, labelled with the base name of `nameFile`
    // (never a folder of the user's disk) and `type`.
    static platform::WebRequest CreateWebRequestUploadFile(Bytes data, const std::string& nameFile,
                                                           const std::string& type);

    // The backend base URL, read from Config on first use and kept for the run.
    static const std::string& BaseUrl();
    // Reads Config's backend URL again (tests that start their own server).
    static void ResetBaseUrl();

    template <class Record>
    static Bytes JsonBody(const Record& record) {
        const std::string text = platform::Json::Dump(record.ToJson());
        return Bytes(text.begin(), text.end());
    }

private:
    static platform::WebRequest CreateWebRequest(const std::string& url, const std::string& method,
                                                 const Body& body, bool token);
    static void AddAuthorization(platform::WebRequest& request);

    static std::optional<std::string> baseUrl;
};
