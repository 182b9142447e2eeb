/*
 * Turns each backend endpoint into a frame task. An endpoint method fills in steps (build, read,
 * complete, and for registration failed) and hands them to Call, which adds a retry and passes
 * them to EndpointCall::Run with two judges. RequestIsOk judges a finished request and picks its
 * dialog through Classify, while ReportUnreadable deals with an answer that arrived but could not
 * be read. Both overwrite the one static lastFailure, so its value lasts only until the next
 * reported failure. Dialogs and retries go through the current RequestEnvironment, which is looked
 * up at each use and may be null.
 */
#include "backend/RequestAPI.h"

#include <nlohmann/json.hpp>

#include "backend/EndpointCall.h"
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

// What a failed response leads to.
struct Classification {
    // NoDialog leaves the telling to the caller, and NoConnection brings up a dialog that can run
    // the call again. The message is filled in for ErrorDialog alone.
    enum class Kind { ErrorDialog, NoDialog, NoConnection };
    Kind kind = Kind::ErrorDialog;
    std::string message;
};

// Text that does not parse and JSON that is not an object, such as [], both give nullopt. Nothing
// is logged here, because callers have a fallback for a missing record.
std::optional<ErrorModel> ReadErrorRecord(const std::string& text) {
    const std::optional<nlohmann::json> parsed = platform::Json::Parse(text);
    if (!parsed || !parsed->is_object()) {
        return std::nullopt;
    }
    return ErrorModel::FromJson(*parsed);
}

// Picks the outcome from the status code first. Only 404 and 400 look into the error record; the
// other codes need nothing but their number, so a 500 becomes "Ошибка 500" followed by
// kTechnicalProblems. Code 0 means that no response arrived.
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
            return {Kind::ErrorDialog, std::string("Ошибка 404") + RequestAPI::kTechnicalProblems};
        case 400:
            // The phone request's own path comes first: it never reaches the later rows.
            if (error.path == "/api/v1/authenticate/sms/request") {
                return {Kind::ErrorDialog, "Неправильно набран номер"};
            }
            // These failures belong to a form field, and RegisterErrors turns the same body into
            // entries the form can show, so a dialog would report them twice. The two message
            // tests apply whatever the path is, so another endpoint answering with them raises no
            // dialog either.
            if (error.path == "/api/v1/register" || error.message == "error.emailexists" ||
                error.message == "error.user.phoneNumberAlreadyUsed") {
                return {Kind::NoDialog, {}};
            }
            // Searched as a substring, so text around the phrase does not matter, unlike the exact
            // comparisons above.
            if (error.title.find("insufficient funds on balance!") != std::string::npos) {
                return {Kind::ErrorDialog, "На балансе не достаточно средств"};
            }
            return {Kind::ErrorDialog, std::string("Ошибка 400") + RequestAPI::kTechnicalProblems};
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
            return {Kind::ErrorDialog, "Ошибка " + number + RequestAPI::kTechnicalProblems};
    }
}

// The test lets a caller pass no callback: invoking an empty std::function would throw
// std::bad_function_call.
template <class Callback, class Value>
void Complete(const Callback& callback, Value&& value) {
    if (callback) {
        callback(std::forward<Value>(value));
    }
}

// A record from the response text; none when the text is not a JSON object.
template <class Record>
std::optional<Record> ReadRecord(const std::string& text) {
    // A failure here yields nullopt and a log warning only; dialogs are left to the judges that
    // Call sets up.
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
    // The text passes through FixJson before it is read, a step that ReadRecord does not have.
    std::optional<std::vector<Record>> records =
        JsonHelper::FromJson<Record>(JsonHelper::FixJson(text));
    if (!records) {
        platform::Log::Warning("A backend response could not be read as an array");
    }
    return records;
}

// Gives ReadRecord the signature of a read step, so that RecordOf<Upload> can be named directly
// where the steps are filled in.
template <class Record>
std::optional<Record> RecordOf(const platform::WebRequest& request) {
    return ReadRecord<Record>(request.Text());
}

// The counterpart of RecordOf for endpoints that answer with a list. An empty list is still a
// result and differs from nullopt.
template <class Record>
std::optional<std::vector<Record>> ArrayOf(const platform::WebRequest& request) {
    return ReadArray<Record>(request.Text());
}

// An upload whose picture did not encode: nothing is sent, and the caller hears so once the
// task runs.
platform::FrameTask UnencodablePicture(std::function<void(std::optional<Upload>)> callback) {
    // The callback is a by-value parameter so that the coroutine frame owns it. A reference could
    // dangle by the time the task runs.
    platform::Log::Error("error request: the picture could not be encoded for upload");
    Complete(callback, std::nullopt);
    co_return;
}

// Calls whose answer means only that they went through.
bool Accepted(const platform::WebRequest&) {
    return true;
}

// The token goes only to the credential store; an unreadable answer stores nothing, and
// neither does one whose token is missing or not a string (read as empty): an empty token
// would replace a good one and sign every later request out.
bool StoreToken(const platform::WebRequest& request) {
    const std::optional<TokenResponse> token = ReadRecord<TokenResponse>(request.Text());
    if (!token || token->id_token.empty()) {
        return false;
    }
    platform::CredentialStore::Instance().SetString(NetworkManager::tokenName, token->id_token);
    return true;
}

// Flattens an error record into one list: each field error becomes Size or NotValid, then a taken
// phone number or email adds a Busy entry. A "Size" error on "password" with errorKey
// "emailexists" gives two entries, password/Size and email/Busy. A body that is no record gives an
// empty list, so an empty list does not prove success.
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
    // The errorKey values carry no "error." prefix, while Classify tests the message field, where
    // the same conditions do have it. The two sets of strings have to be kept in step.
    if (error->errorKey == "user.phoneNumberAlreadyUsed") {
        errors.emplace_back("phoneNumber", FieldClientError::ErrorType::Busy);
    }
    if (error->errorKey == "emailexists") {
        errors.emplace_back("email", FieldClientError::ErrorType::Busy);
    }
    return errors;
}

// Falls back to 0 when no environment is current, so callers get a number in every case.
std::int64_t CurrentProfileId() {
    const RequestEnvironment* environment = RequestEnvironment::Current();
    return environment != nullptr ? environment->CurrentProfileId() : 0;
}

// Called from inside build steps, so the id is looked up when a request is built, and again on a
// retry. The rest must bring its own leading slash: id 7 with "/uploads" gives
// "/profiles/7/uploads".
std::string ProfilePath(const std::string& rest) {
    return "/profiles/" + std::to_string(CurrentProfileId()) + rest;
}

// Wraps one record as a JSON array with a single element, the form the uploads requests send:
// {"id":5} becomes [{"id":5}].
NetworkManager::Bytes ArrayBody(const nlohmann::ordered_json& record) {
    // Appending into the buffer rather than "[" + std::string&& also avoids GCC 12's
    // false -Wrestrict on basic_string::insert at -O3.
    const std::string text = platform::Json::Dump(record);
    NetworkManager::Bytes body;
    // The extra 2 bytes are the brackets, so the appends below never reallocate.
    body.reserve(text.size() + 2);
    body.push_back('[');
    body.insert(body.end(), text.begin(), text.end());
    body.push_back(']');
    return body;
}

}  // namespace

// Success returns early and leaves lastFailure as it was, so an old failure stays readable after a
// good call. It is therefore meaningful only to a completion that was just told of a failure. The
// cut-short test has to come before Classify, which has no row for a success status.
bool RequestAPI::RequestIsOk(const platform::WebRequest& request,
                             std::function<void()> noConnectionAction) {
    if (!EndpointCall::Failed(request)) {
        return true;
    }
    if (EndpointCall::CutShort(request)) {
        // The status said success but the body broke off: no status row describes that, and
        // "Ошибка 200" would tell the user nothing. It is an answer that cannot be read.
        ReportUnreadable(request,
                         request.Method() == "GET" ? std::move(noConnectionAction) : nullptr);
        return false;
    }
    const std::string& text = request.Text();
    // Recorded before any dialog and regardless of whether an environment exists, so the
    // completion can read the cause even where nothing was shown.
    lastFailure = {.code = request.ResponseCode(), .unreadable = false};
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
                // The retry is moved only here or in the cut-short branch above, which returns at
                // once, so it is never used after the move.
                environment->ShowNoConnection(std::move(noConnectionAction));
            }
            break;
        case Classification::Kind::NoDialog:
            break;
    }
    // Warns only when a dialog was due and had nowhere to appear; a NoDialog outcome loses nothing
    // without an environment.
    if (environment == nullptr && classification.kind != Classification::Kind::NoDialog) {
        platform::Log::Warning("No dialog host to show a failed request");
    }
    platform::Log::Error("error request: " + text);
    return false;
}

void RequestAPI::ReportUnreadable(const platform::WebRequest& request,
                                  std::function<void()> retry) {
    const std::string& text = request.Text();
    // The code alone cannot describe this failure, since it may well be 200. The unreadable flag
    // is what sets it apart from a failure by status.
    lastFailure = {.code = request.ResponseCode(), .unreadable = true};
    if (RequestEnvironment* environment = RequestEnvironment::Current()) {
        // A nullptr passed as the retry becomes an empty std::function, which tests false and
        // selects the dialog without a retry.
        if (retry) {
            environment->ShowErrorWithRetry(DataErrorMessage(), text, std::move(retry));
        } else {
            environment->ShowError(DataErrorMessage(), text);
        }
    } else {
        platform::Log::Warning("No dialog host to show a failed request");
    }
    platform::Log::Error("error request: " + text);
}

CallFailure RequestAPI::LastFailure() {
    return lastFailure;
}

long RequestAPI::LastFailureCode() {
    return lastFailure.code;
}

std::string RequestAPI::DataErrorMessage() {
    return std::string("Ошибка данных") + kTechnicalProblems;
}

// The environment is looked up when the retry starts, not when the call was first made, as it may
// have changed in between. Without one, or when StartRetry returns false, the only trace is the
// warning.
void RequestAPI::StartOnPersistentHost(platform::FrameTask task) {
    RequestEnvironment* environment = RequestEnvironment::Current();
    if (environment == nullptr || !environment->StartRetry(std::move(task))) {
        platform::Log::Warning("No persistent task host: the retry was not started");
    }
}

// The comparison is case-sensitive and needs the dot: "jpg" and ".Jpg" both count as not JPEG.
bool RequestAPI::IsJpegExtension(const std::string& type) {
    return type == ".jpg" || type == ".jpeg" || type == ".JPG";
}

// Dots are first turned into spaces and the leading spaces then cut: ".png" becomes " png", then
// "png", and the result is "image/png".
std::string RequestAPI::ImageContentType(const std::string& type) {
    std::string subtype = type;
    for (char& c : subtype) {
        if (c == '.') {
            c = ' ';
        }
    }
    // An empty type or one made of dots alone has no other character to find, so the whole string
    // is erased and "image/" remains.
    const std::size_t first = subtype.find_first_not_of(' ');
    subtype.erase(0, first == std::string::npos ? subtype.size() : first);
    return "image/" + subtype;
}

// Account endpoints.

platform::FrameTask RequestAPI::SendPhone(PhoneRequest body, BoolCallback callback) {
    // The body is captured by copy, here and in the endpoints below, because a retry may build the
    // request again long after the caller's own objects are gone.
    return Call<bool>({
        .build =
            [body] {
                return NetworkManager::CreatePostRequest("/authenticate/sms/request", body, true);
            },
        .read = Accepted,
        .complete = std::move(callback),
    });
}

// StoreToken is the read step, so saving the token and producing the bool are one act. An answer
// without a usable token reaches the caller as false even though the status was a success.
platform::FrameTask RequestAPI::VerifyCode(CodeRequest body, BoolCallback callback) {
    return Call<bool>({
        .build =
            [body] {
                return NetworkManager::CreatePostRequest("/authenticate/sms/validate", body, true);
            },
        .read = StoreToken,
        .complete = std::move(callback),
    });
}

platform::FrameTask RequestAPI::SendEmailAndPassword(LoginRequest body, BoolCallback callback) {
    return Call<bool>({
        .build = [body] { return NetworkManager::CreatePostRequest("/authenticate", body, true); },
        .read = StoreToken,
        .complete = std::move(callback),
    });
}

// The one endpoint with a failed step, because its failure value carries details from the
// response. A 400 from this path raises no dialog and leaves the field errors to the callback,
// whereas a 500 both shows a dialog and delivers isOk false.
platform::FrameTask RequestAPI::SendRegisterModel(RegisterRequest body, RegisterCallback callback) {
    return Call<RegisterResponse>({
        .build = [body] { return NetworkManager::CreatePostRequest("/register", body, true); },
        .read = [](const platform::WebRequest&) { return RegisterResponse(true, {}); },
        .failed =
            [](const platform::WebRequest& request) {
                return RegisterResponse(false, RegisterErrors(request.Text()));
            },
        .complete = std::move(callback),
    });
}

platform::FrameTask RequestAPI::GetProfile(ProfileCallback callback) {
    return Call<std::optional<ProfileModel>>({
        .build = [] { return NetworkManager::CreateGetRequest("/profiles/current"); },
        .read = RecordOf<ProfileModel>,
        .complete = std::move(callback),
    });
}

// The choice of record is made inside the build step from the captured copy, so a retry sends the
// same shape. An entryOrganizationId of 12 sends the full profile, and 0 sends the reduced one.
platform::FrameTask RequestAPI::UpdateProfile(ProfileModel profile, ProfileCallback callback) {
    return Call<std::optional<ProfileModel>>({
        .build =
            [profile] {
                // Without an entry organization neither organization id may reach the
                // backend.
                return profile.entryOrganizationId != 0
                           ? NetworkManager::CreatePutRequest("/profiles", profile)
                           : NetworkManager::CreatePutRequest(
                                 "/profiles", ProfileModelNonEntryOrganizationId(profile));
            },
        .read = RecordOf<ProfileModel>,
        .complete = std::move(callback),
    });
}

// This is an ordinary function, not a coroutine, so the picture is encoded during the call itself,
// before the task is started. Retries reuse the encoded bytes and need the texture no more.
platform::FrameTask RequestAPI::UploadTexture(std::shared_ptr<platform::Texture> texture,
                                              std::string name, std::string type,
                                              UploadCallback callback) {
    std::optional<std::vector<std::uint8_t>> bytes;
    // A null texture leaves bytes empty and so takes the same path as a picture that failed to
    // encode.
    if (texture) {
        bytes = IsJpegExtension(type) ? texture->EncodeJpeg(75) : texture->EncodePng();
    }
    if (!bytes) {
        return UnencodablePicture(std::move(callback));
    }
    return Call<std::optional<Upload>>({
        .build =
            [picture = std::move(*bytes), name, contentType = ImageContentType(type)] {
                // The captured bytes are passed on without being moved out, since a later build of
                // the same call needs them again.
                return NetworkManager::CreateWebRequestUploadFile(picture, name, contentType);
            },
        .read = RecordOf<Upload>,
        .complete = std::move(callback),
    });
}

// Links an uploaded file to the current profile, and the answer is read as the whole profile.
platform::FrameTask RequestAPI::AttachTexture(UploadInfo info, ProfileCallback callback) {
    return Call<std::optional<ProfileModel>>({
        .build =
            [info] {
                // Created without a body, because the payload is an array and not a single record;
                // SetBody then supplies the finished bytes.
                platform::WebRequest request =
                    NetworkManager::CreatePostRequest(ProfilePath("/uploads"), std::nullopt, true);
                request.SetBody(ArrayBody(info.ToJson()));
                return request;
            },
        .read = RecordOf<ProfileModel>,
        .complete = std::move(callback),
    });
}

// The upload to remove is named in the request body, not in the path, so the DELETE has to carry
// the same one-element array that attaching uses.
platform::FrameTask RequestAPI::DeleteAttachment(Upload info, ProfileCallback callback) {
    return Call<std::optional<ProfileModel>>({
        .build =
            [info] {
                platform::WebRequest request =
                    NetworkManager::CreateDeleteRequest(ProfilePath("/uploads"));
                request.SetBody(ArrayBody(info.ToJson()));
                return request;
            },
        .read = RecordOf<ProfileModel>,
        .complete = std::move(callback),
    });
}

platform::FrameTask RequestAPI::GetOrganizations(std::string str, OrganizationsCallback callback) {
    return Call<std::optional<std::vector<OrganizationModel>>>({
        .build =
            [str] {
                std::string path = "/organizations?type.equals=ORGANIZATION";
                // An empty search adds no title filter, so the request asks for organizations by
                // type alone.
                if (!str.empty()) {
                    // Typed text has to be encoded: a raw "&" in it would end the title filter and
                    // start another parameter.
                    path += "&title.contains=" + platform::UrlEncoding::EncodeQueryValue(str);
                }
                return NetworkManager::CreateGetRequest(path);
            },
        .read = ArrayOf<OrganizationModel>,
        .complete = std::move(callback),
    });
}

// The code becomes part of the path, so it is encoded as a segment; a "/" inside it would
// otherwise split it into two.
platform::FrameTask RequestAPI::SendInviteCode(std::string code, ProfileCallback callback) {
    return Call<std::optional<ProfileModel>>({
        .build =
            [code] {
                // Spends or grants coins: never resent on a connection that died after it.
                platform::WebRequest request = NetworkManager::CreatePostRequest(
                    ProfilePath("/organizations/" + platform::UrlEncoding::EncodePathSegment(code)),
                    std::nullopt, true);
                request.SetNeverResend();
                return request;
            },
        .read = RecordOf<ProfileModel>,
        .complete = std::move(callback),
    });
}

// Content and progress endpoints. The sort value keeps its comma unescaped: the backend
// reads "positionIndex,asc" as field and direction.

platform::FrameTask RequestAPI::GetAllSections(SectionsCallback callback, std::int32_t page) {
    // Asks for one page per call and sends the number as given, so stepping through the pages is
    // up to the caller.
    return Call<std::optional<std::vector<SectionModel>>>({
        .build =
            [page] {
                return NetworkManager::CreateGetRequest("/sections?sort=positionIndex,asc&page=" +
                                                        std::to_string(page));
            },
        .read = ArrayOf<SectionModel>,
        .complete = std::move(callback),
    });
}

platform::FrameTask RequestAPI::GetLessonsBySectionId(LessonsCallback callback,
                                                      std::int64_t sectionId, std::int32_t page) {
    // Section 4 and page 0 give "/lessons?sectionId.equals=4&sort=positionIndex,asc&page=0". Both
    // values are numbers and need no encoding.
    return Call<std::optional<std::vector<LessonModel>>>({
        .build =
            [sectionId, page] {
                return NetworkManager::CreateGetRequest(
                    "/lessons?sectionId.equals=" + std::to_string(sectionId) +
                    "&sort=positionIndex,asc&page=" + std::to_string(page));
            },
        .read = ArrayOf<LessonModel>,
        .complete = std::move(callback),
    });
}

// Takes the profile id as an argument instead of using ProfilePath, so a retry asks for the same
// profile even if the current one has changed since.
platform::FrameTask RequestAPI::GetProgress(std::int64_t profileId, ProgressCallback callback) {
    return Call<std::optional<ProgressModel>>({
        .build =
            [profileId] {
                return NetworkManager::CreateGetRequest("/profiles/" + std::to_string(profileId) +
                                                        "/progress");
            },
        .read = RecordOf<ProgressModel>,
        .complete = std::move(callback),
    });
}

// The path id comes from the body's own profileId, which keeps the address and the content on the
// same profile. With no complete step, a failure shows only in the dialog, the log and
// lastFailure.
platform::FrameTask RequestAPI::PutProgress(ProgressModel body) {
    return Call<bool>({
        .build =
            [body] {
                return NetworkManager::CreatePutRequest(
                    "/profiles/" + std::to_string(body.profileId) + "/progress", body);
            },
        .read = Accepted,
    });
}

// The answer is read as the whole progress record, so the caller gets the updated lists and not
// just the bought lesson.
platform::FrameTask RequestAPI::BuyLesson(ProgressCallback callback, std::int64_t lessonId) {
    return Call<std::optional<ProgressModel>>({
        .build =
            [lessonId] {
                // Spends or grants coins: never resent on a connection that died after it.
                platform::WebRequest request = NetworkManager::CreatePostRequest(
                    ProfilePath("/available-lessons/" + std::to_string(lessonId)), std::nullopt,
                    true);
                request.SetNeverResend();
                return request;
            },
        .read = RecordOf<ProgressModel>,
        .complete = std::move(callback),
    });
}

// The game id is free text and is encoded as a path segment, while the lesson id is a plain
// number. Lesson 3 and game "ab" give a path ending in "/available-lessons/3/games/ab/prompt". The
// answer's body is not read; the callback learns only whether the call went through.
platform::FrameTask RequestAPI::BuyPromt(std::uint32_t lessonId, std::string gameUid,
                                         BoolCallback callback) {
    return Call<bool>({
        .build =
            [lessonId, gameUid] {
                // Spends or grants coins: never resent on a connection that died after it.
                platform::WebRequest request = NetworkManager::CreatePostRequest(
                    ProfilePath("/available-lessons/" + std::to_string(lessonId) + "/games/" +
                                platform::UrlEncoding::EncodePathSegment(gameUid) + "/prompt"),
                    std::nullopt, true);
                request.SetNeverResend();
                return request;
            },
        .read = Accepted,
        .complete = std::move(callback),
    });
}

platform::FrameTask RequestAPI::GetBundles(BundlesCallback callback) {
    return Call<std::optional<std::vector<BundleModel>>>({
        .build = [] { return NetworkManager::CreateGetRequest("/bundles"); },
        .read = ArrayOf<BundleModel>,
        .complete = std::move(callback),
    });
}

// The common path of the endpoints above. The template is defined in this source file, so it can
// be instantiated only from here. The retry holds its own copy of the steps, because the parameter
// is gone once Call returns, and it goes through Call again, so a retried call that fails can
// itself be retried.
template <class Value>
platform::FrameTask RequestAPI::Call(EndpointCall::Steps<Value> steps) {
    // A retry runs the whole call again, request building included.
    auto retry = [steps] { StartOnPersistentHost(Call(steps)); };
    return EndpointCall::Run(steps, EndpointCall::Judge{
                                        .accepted =
                                            [retry](const platform::WebRequest& request) {
                                                // The retry is handed over for every method, and
                                                // RequestIsOk decides whether the failure at hand
                                                // offers it.
                                                return RequestIsOk(request, retry);
                                            },
                                        .unreadable =
                                            [retry](const platform::WebRequest& request) {
                                                // An unreadable answer means the server did respond,
                                                // so a POST may already have taken effect and
                                                // repeating it could apply it twice.
                                                ReportUnreadable(request,
                                                                 request.Method() == "GET"
                                                                     ? std::function<void()>(retry)
                                                                     : nullptr);
                                            },
                                    });
}
