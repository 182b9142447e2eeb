#include "backend/RequestAPI.h"

#include <nlohmann/json.hpp>

#include "backend/ErrorModel.h"
#include "backend/JsonHelper.h"
#include "backend/NetworkManager.h"
#include "backend/ProfileModelNonEntryOrganizationId.h"
#include "backend/RequestEnvironment.h"
#include "backend/TokenResponse.h"
#include "platform/core/Log.h"
#include "platform/net/WebRequest.h"
#include "platform/render/Texture.h"
#include "platform/store/CredentialStore.h"
#include "platform/text/Json.h"
#include "platform/text/UrlEncoding.h"

namespace {

constexpr const char* kTechnicalProblems =
    "\n Возникли технические неполадки. Наша команда уже работает над решением проблемы";

// What a failed response leads to.
struct Classification {
    enum class Kind { ErrorDialog, NoDialog, NoConnection };
    Kind kind = Kind::ErrorDialog;
    std::string message;
};

std::optional<ErrorModel> ReadErrorRecord(const std::string& text) {
    const std::optional<nlohmann::json> parsed = platform::Json::Parse(text);
    if (!parsed || !parsed->is_object()) {
        return std::nullopt;
    }
    return ErrorModel::FromJson(*parsed);
}

Classification Classify(long code, const std::string& responseText) {
    // A body that is no error record is taken as one with no fields, so only the generic
    // message of its code can apply.
    const ErrorModel error = ReadErrorRecord(responseText).value_or(ErrorModel{});
    const std::string number = std::to_string(code);
    using Kind = Classification::Kind;
    switch (code) {
        case 404:
            if (error.title == "Organization not found") {
                return {Kind::ErrorDialog, "Такая организации не найдена"};
            }
            return {Kind::ErrorDialog, std::string("Ошибка 404") + kTechnicalProblems};
        case 400:
            // The phone request's own path comes first: it never reaches the later rows.
            if (error.path == "/api/v1/authenticate/sms/request") {
                return {Kind::ErrorDialog, "Неправильно набран номер"};
            }
            if (error.path == "/api/v1/register" || error.message == "error.emailexists" ||
                error.message == "error.user.phoneNumberAlreadyUsed") {
                return {Kind::NoDialog, {}};
            }
            if (error.title.find("insufficient funds on balance!") != std::string::npos) {
                return {Kind::ErrorDialog, "На балансе не достаточно средств"};
            }
            return {Kind::ErrorDialog, std::string("Ошибка 400") + kTechnicalProblems};
        case 401:
            return {Kind::ErrorDialog, "Ошибка " + number + "\n Пожалуйста, авторизуйтесь"};
        case 403:
            return {Kind::ErrorDialog, "Ошибка " + number + "\n Нет доступа"};
        case 413:
            return {Kind::ErrorDialog, "Ошибка " + number + "\n Слишком большой файл"};
        case 429:
            return {Kind::ErrorDialog, "Ошибка " + number + "\n Повторите попытку через 2 минуты"};
        case 0:
            return {Kind::NoConnection, {}};
        default:
            return {Kind::ErrorDialog, "Ошибка " + number + kTechnicalProblems};
    }
}

template <class Callback, class Value>
void Complete(const Callback& callback, Value&& value) {
    if (callback) {
        callback(std::forward<Value>(value));
    }
}

// A record from the response text; none when the text is not a JSON object.
template <class Record>
std::optional<Record> ReadRecord(const std::string& text) {
    const std::optional<nlohmann::json> parsed = platform::Json::Parse(text);
    if (!parsed || !parsed->is_object()) {
        platform::Log::Warning("A backend response could not be read as a record");
        return std::nullopt;
    }
    return Record::FromJson(*parsed);
}

// A top-level JSON array of records; none when the text is not an array.
template <class Record>
std::optional<std::vector<Record>> ReadArray(const std::string& text) {
    std::optional<std::vector<Record>> records =
        JsonHelper::FromJson<Record>(JsonHelper::FixJson(text));
    if (!records) {
        platform::Log::Warning("A backend response could not be read as an array");
    }
    return records;
}

// The token goes only to the credential store; an unreadable answer stores nothing.
bool StoreToken(const std::string& responseText) {
    const std::optional<TokenResponse> token = ReadRecord<TokenResponse>(responseText);
    if (!token) {
        return false;
    }
    platform::CredentialStore::Instance().SetString(NetworkManager::tokenName, token->id_token);
    return true;
}

std::vector<FieldClientError> RegisterErrors(const std::string& responseText) {
    std::vector<FieldClientError> errors;
    const std::optional<ErrorModel> error = ReadErrorRecord(responseText);
    if (!error) {
        return errors;
    }
    for (const FieldError& field : error->fieldErrors) {
        errors.emplace_back(field.field, field.message == "Size"
                                             ? FieldClientError::ErrorType::Size
                                             : FieldClientError::ErrorType::NotValid);
    }
    if (error->errorKey == "user.phoneNumberAlreadyUsed") {
        errors.emplace_back("phoneNumber", FieldClientError::ErrorType::Busy);
    }
    if (error->errorKey == "emailexists") {
        errors.emplace_back("email", FieldClientError::ErrorType::Busy);
    }
    return errors;
}

std::int64_t CurrentProfileId() {
    const RequestEnvironment* environment = RequestEnvironment::Current();
    return environment != nullptr ? environment->CurrentProfileId() : 0;
}

std::string ProfilePath(const std::string& rest) {
    return "/profiles/" + std::to_string(CurrentProfileId()) + rest;
}

NetworkManager::Bytes ArrayBody(const nlohmann::ordered_json& record) {
    // Appending into the buffer rather than "[" + std::string&& also avoids GCC 12's
    // false -Wrestrict on basic_string::insert at -O3.
    const std::string text = platform::Json::Dump(record);
    NetworkManager::Bytes body;
    body.reserve(text.size() + 2);
    body.push_back('[');
    body.insert(body.end(), text.begin(), text.end());
    body.push_back(']');
    return body;
}

}  // namespace

bool RequestAPI::RequestIsOk(const platform::WebRequest& request,
                             std::function<void()> noConnectionAction) {
    const platform::RequestResult result = request.Result();
    if (result != platform::RequestResult::ConnectionError &&
        result != platform::RequestResult::ProtocolError) {
        return true;
    }
    const std::string& text = request.Text();
    lastFailureCode = request.ResponseCode();
    const Classification classification = Classify(request.ResponseCode(), text);
    RequestEnvironment* environment = RequestEnvironment::Current();
    switch (classification.kind) {
        case Classification::Kind::ErrorDialog:
            if (environment != nullptr) {
                environment->ShowError(classification.message, text);
            }
            break;
        case Classification::Kind::NoConnection:
            if (environment != nullptr) {
                environment->ShowNoConnection(std::move(noConnectionAction));
            }
            break;
        case Classification::Kind::NoDialog:
            break;
    }
    if (environment == nullptr && classification.kind != Classification::Kind::NoDialog) {
        platform::Log::Warning("No dialog host to show a failed request");
    }
    platform::Log::Error("error request: " + text);
    return false;
}

long RequestAPI::LastFailureCode() {
    return lastFailureCode;
}

void RequestAPI::StartOnPersistentHost(platform::FrameTask task) {
    RequestEnvironment* environment = RequestEnvironment::Current();
    if (environment == nullptr || !environment->StartRetry(std::move(task))) {
        platform::Log::Warning("No persistent task host: the retry was not started");
    }
}

bool RequestAPI::IsJpegExtension(const std::string& type) {
    return type == ".jpg" || type == ".jpeg" || type == ".JPG";
}

std::string RequestAPI::ImageContentType(const std::string& type) {
    std::string subtype = type;
    for (char& c : subtype) {
        if (c == '.') {
            c = ' ';
        }
    }
    const std::size_t first = subtype.find_first_not_of(' ');
    subtype.erase(0, first == std::string::npos ? subtype.size() : first);
    return "image/" + subtype;
}

// Account endpoints.

platform::FrameTask RequestAPI::SendPhone(PhoneRequest body, BoolCallback callback) {
    platform::WebRequest request =
        NetworkManager::CreatePostRequest("/authenticate/sms/request", body, true);
    co_await request.Send();
    const bool ok = RequestIsOk(
        request, [body, callback] { StartOnPersistentHost(SendPhone(body, callback)); });
    Complete(callback, ok);
}

platform::FrameTask RequestAPI::VerifyCode(CodeRequest body, BoolCallback callback) {
    platform::WebRequest request =
        NetworkManager::CreatePostRequest("/authenticate/sms/validate", body, true);
    co_await request.Send();
    if (!RequestIsOk(request,
                     [body, callback] { StartOnPersistentHost(VerifyCode(body, callback)); })) {
        Complete(callback, false);
        co_return;
    }
    Complete(callback, StoreToken(request.Text()));
}

platform::FrameTask RequestAPI::SendEmailAndPassword(LoginRequest body, BoolCallback callback) {
    platform::WebRequest request = NetworkManager::CreatePostRequest("/authenticate", body, true);
    co_await request.Send();
    if (!RequestIsOk(request, [body, callback] {
            StartOnPersistentHost(SendEmailAndPassword(body, callback));
        })) {
        Complete(callback, false);
        co_return;
    }
    Complete(callback, StoreToken(request.Text()));
}

platform::FrameTask RequestAPI::SendRegisterModel(RegisterRequest body, RegisterCallback callback) {
    platform::WebRequest request = NetworkManager::CreatePostRequest("/register", body, true);
    co_await request.Send();
    if (!RequestIsOk(request, [body, callback] {
            StartOnPersistentHost(SendRegisterModel(body, callback));
        })) {
        Complete(callback, RegisterResponse(false, RegisterErrors(request.Text())));
        co_return;
    }
    Complete(callback, RegisterResponse(true, {}));
}

platform::FrameTask RequestAPI::GetProfile(ProfileCallback callback) {
    platform::WebRequest request = NetworkManager::CreateGetRequest("/profiles/current");
    co_await request.Send();
    if (!RequestIsOk(request, [callback] { StartOnPersistentHost(GetProfile(callback)); })) {
        Complete(callback, std::nullopt);
        co_return;
    }
    Complete(callback, ReadRecord<ProfileModel>(request.Text()));
}

platform::FrameTask RequestAPI::UpdateProfile(ProfileModel profile, ProfileCallback callback) {
    // Without an entry organization neither organization id may reach the backend.
    platform::WebRequest request =
        profile.entryOrganizationId != 0
            ? NetworkManager::CreatePutRequest("/profiles", profile)
            : NetworkManager::CreatePutRequest("/profiles",
                                               ProfileModelNonEntryOrganizationId(profile));
    co_await request.Send();
    if (!RequestIsOk(request, [profile, callback] {
            StartOnPersistentHost(UpdateProfile(profile, callback));
        })) {
        Complete(callback, std::nullopt);
        co_return;
    }
    Complete(callback, ReadRecord<ProfileModel>(request.Text()));
}

platform::FrameTask RequestAPI::UploadTexture(std::shared_ptr<platform::Texture> texture,
                                              std::string name, std::string type,
                                              UploadCallback callback) {
    std::optional<std::vector<std::uint8_t>> bytes;
    if (texture) {
        bytes = IsJpegExtension(type) ? texture->EncodeJpeg(75) : texture->EncodePng();
    }
    if (!bytes) {
        platform::Log::Error("error request: the picture could not be encoded for upload");
        Complete(callback, std::nullopt);
        co_return;
    }
    platform::WebRequest request =
        NetworkManager::CreateWebRequestUploadFile(std::move(*bytes), name, ImageContentType(type));
    co_await request.Send();
    if (!RequestIsOk(request, [texture, name, type, callback] {
            StartOnPersistentHost(UploadTexture(texture, name, type, callback));
        })) {
        Complete(callback, std::nullopt);
        co_return;
    }
    Complete(callback, ReadRecord<Upload>(request.Text()));
}

platform::FrameTask RequestAPI::AttachTexture(UploadInfo info, ProfileCallback callback) {
    platform::WebRequest request =
        NetworkManager::CreatePostRequest(ProfilePath("/uploads"), std::nullopt, true);
    request.SetBody(ArrayBody(info.ToJson()));
    co_await request.Send();
    if (!RequestIsOk(request,
                     [info, callback] { StartOnPersistentHost(AttachTexture(info, callback)); })) {
        Complete(callback, std::nullopt);
        co_return;
    }
    Complete(callback, ReadRecord<ProfileModel>(request.Text()));
}

platform::FrameTask RequestAPI::DeleteAttachment(Upload info, ProfileCallback callback) {
    platform::WebRequest request = NetworkManager::CreateDeleteRequest(ProfilePath("/uploads"));
    request.SetBody(ArrayBody(info.ToJson()));
    co_await request.Send();
    if (!RequestIsOk(request, [info, callback] {
            StartOnPersistentHost(DeleteAttachment(info, callback));
        })) {
        Complete(callback, std::nullopt);
        co_return;
    }
    Complete(callback, ReadRecord<ProfileModel>(request.Text()));
}

platform::FrameTask RequestAPI::GetOrganizations(std::string str, OrganizationsCallback callback) {
    std::string path = "/organizations?type.equals=ORGANIZATION";
    if (!str.empty()) {
        path += "&title.contains=" + platform::UrlEncoding::EncodeQueryValue(str);
    }
    platform::WebRequest request = NetworkManager::CreateGetRequest(path);
    co_await request.Send();
    if (!RequestIsOk(request,
                     [str, callback] { StartOnPersistentHost(GetOrganizations(str, callback)); })) {
        Complete(callback, std::nullopt);
        co_return;
    }
    Complete(callback, ReadArray<OrganizationModel>(request.Text()));
}

platform::FrameTask RequestAPI::SendInviteCode(std::string code, ProfileCallback callback) {
    platform::WebRequest request = NetworkManager::CreatePostRequest(
        ProfilePath("/organizations/" + platform::UrlEncoding::EncodePathSegment(code)),
        std::nullopt, true);
    co_await request.Send();
    if (!RequestIsOk(request,
                     [code, callback] { StartOnPersistentHost(SendInviteCode(code, callback)); })) {
        Complete(callback, std::nullopt);
        co_return;
    }
    Complete(callback, ReadRecord<ProfileModel>(request.Text()));
}

// Content and progress endpoints. The sort value keeps its comma unescaped: the backend
// reads "positionIndex,asc" as field and direction.

platform::FrameTask RequestAPI::GetAllSections(SectionsCallback callback, std::int32_t page) {
    platform::WebRequest request = NetworkManager::CreateGetRequest(
        "/sections?sort=positionIndex,asc&page=" + std::to_string(page));
    co_await request.Send();
    if (!RequestIsOk(request,
                     [callback, page] { StartOnPersistentHost(GetAllSections(callback, page)); })) {
        Complete(callback, std::nullopt);
        co_return;
    }
    Complete(callback, ReadArray<SectionModel>(request.Text()));
}

platform::FrameTask RequestAPI::GetLessonsBySectionId(LessonsCallback callback,
                                                      std::int64_t sectionId, std::int32_t page) {
    platform::WebRequest request =
        NetworkManager::CreateGetRequest("/lessons?sectionId.equals=" + std::to_string(sectionId) +
                                         "&sort=positionIndex,asc&page=" + std::to_string(page));
    co_await request.Send();
    if (!RequestIsOk(request, [callback, sectionId, page] {
            StartOnPersistentHost(GetLessonsBySectionId(callback, sectionId, page));
        })) {
        Complete(callback, std::nullopt);
        co_return;
    }
    Complete(callback, ReadArray<LessonModel>(request.Text()));
}

platform::FrameTask RequestAPI::GetProgress(std::int64_t profileId, ProgressCallback callback) {
    platform::WebRequest request =
        NetworkManager::CreateGetRequest("/profiles/" + std::to_string(profileId) + "/progress");
    co_await request.Send();
    if (!RequestIsOk(request, [profileId, callback] {
            StartOnPersistentHost(GetProgress(profileId, callback));
        })) {
        Complete(callback, std::nullopt);
        co_return;
    }
    Complete(callback, ReadRecord<ProgressModel>(request.Text()));
}

platform::FrameTask RequestAPI::PutProgress(ProgressModel body) {
    platform::WebRequest request = NetworkManager::CreatePutRequest(
        "/profiles/" + std::to_string(body.profileId) + "/progress", body);
    co_await request.Send();
    RequestIsOk(request, [body] { StartOnPersistentHost(PutProgress(body)); });
}

platform::FrameTask RequestAPI::BuyLesson(ProgressCallback callback, std::int64_t lessonId) {
    platform::WebRequest request = NetworkManager::CreatePostRequest(
        ProfilePath("/available-lessons/" + std::to_string(lessonId)), std::nullopt, true);
    co_await request.Send();
    if (!RequestIsOk(request, [callback, lessonId] {
            StartOnPersistentHost(BuyLesson(callback, lessonId));
        })) {
        Complete(callback, std::nullopt);
        co_return;
    }
    Complete(callback, ReadRecord<ProgressModel>(request.Text()));
}

platform::FrameTask RequestAPI::BuyPromt(std::uint32_t lessonId, std::string gameUid,
                                         BoolCallback callback) {
    platform::WebRequest request = NetworkManager::CreatePostRequest(
        ProfilePath("/available-lessons/" + std::to_string(lessonId) + "/games/" +
                    platform::UrlEncoding::EncodePathSegment(gameUid) + "/prompt"),
        std::nullopt, true);
    co_await request.Send();
    const bool ok = RequestIsOk(request, [lessonId, gameUid, callback] {
        StartOnPersistentHost(BuyPromt(lessonId, gameUid, callback));
    });
    Complete(callback, ok);
}

platform::FrameTask RequestAPI::GetBundles(BundlesCallback callback) {
    platform::WebRequest request = NetworkManager::CreateGetRequest("/bundles");
    co_await request.Send();
    if (!RequestIsOk(request, [callback] { StartOnPersistentHost(GetBundles(callback)); })) {
        Complete(callback, std::nullopt);
        co_return;
    }
    Complete(callback, ReadArray<BundleModel>(request.Text()));
}
