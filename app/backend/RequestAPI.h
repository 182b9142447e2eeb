#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/BundleModel.h"
#include "backend/CallFailure.h"
#include "backend/CodeRequest.h"
#include "backend/EndpointCall.h"
#include "backend/LessonModel.h"
#include "backend/LoginRequest.h"
#include "backend/OrganizationModel.h"
#include "backend/PhoneRequest.h"
#include "backend/ProfileModel.h"
#include "backend/ProgressModel.h"
#include "backend/RegisterRequest.h"
#include "backend/RegisterResponse.h"
#include "backend/SectionModel.h"
#include "backend/Upload.h"
#include "backend/UploadInfo.h"
#include "platform/core/FrameTask.h"

namespace platform {
class Texture;
class WebRequest;
}  // namespace platform

// Every backend call, each a task the caller starts on a host of its choosing. A task
// sends its request, lets RequestIsOk classify the outcome (which shows any dialog), and
// calls its completion once with the result or the failure value. After a lost connection
// the dialog's retry runs the same call again on FrameTaskHost, so a completion may run a
// second time. A task whose host goes away while it waits never calls its completion.
// A new endpoint is one Call: how to build its request, what its answer is read into.
class RequestAPI {
public:
    using BoolCallback = std::function<void(bool)>;
    using RegisterCallback = std::function<void(RegisterResponse)>;
    using ProfileCallback = std::function<void(std::optional<ProfileModel>)>;
    using UploadCallback = std::function<void(std::optional<Upload>)>;
    using OrganizationsCallback =
        std::function<void(std::optional<std::vector<OrganizationModel>>)>;
    using SectionsCallback = std::function<void(std::optional<std::vector<SectionModel>>)>;
    using LessonsCallback = std::function<void(std::optional<std::vector<LessonModel>>)>;
    using ProgressCallback = std::function<void(std::optional<ProgressModel>)>;
    using BundlesCallback = std::function<void(std::optional<std::vector<BundleModel>>)>;

    // Account.
    static platform::FrameTask SendPhone(PhoneRequest body, BoolCallback callback);
    // Stores the token on success, before the completion runs.
    static platform::FrameTask VerifyCode(CodeRequest body, BoolCallback callback);
    static platform::FrameTask SendEmailAndPassword(LoginRequest body, BoolCallback callback);
    static platform::FrameTask SendRegisterModel(RegisterRequest body, RegisterCallback callback);
    static platform::FrameTask GetProfile(ProfileCallback callback);
    static platform::FrameTask UpdateProfile(ProfileModel profile, ProfileCallback callback);
    // `type` is the picked file's extension with its dot; it chooses JPEG (q75) or PNG.
    static platform::FrameTask UploadTexture(std::shared_ptr<platform::Texture> texture,
                                             std::string name, std::string type,
                                             UploadCallback callback);
    static platform::FrameTask AttachTexture(UploadInfo info, ProfileCallback callback);
    static platform::FrameTask DeleteAttachment(Upload info, ProfileCallback callback);
    static platform::FrameTask GetOrganizations(std::string str, OrganizationsCallback callback);
    static platform::FrameTask SendInviteCode(std::string code, ProfileCallback callback);

    // Content and progress.
    static platform::FrameTask GetAllSections(SectionsCallback callback, std::int32_t page);
    static platform::FrameTask GetLessonsBySectionId(LessonsCallback callback,
                                                     std::int64_t sectionId, std::int32_t page);
    static platform::FrameTask GetProgress(std::int64_t profileId, ProgressCallback callback);
    // Only classified: nobody is told how it went.
    static platform::FrameTask PutProgress(ProgressModel body);
    static platform::FrameTask BuyLesson(ProgressCallback callback, std::int64_t lessonId);
    static platform::FrameTask BuyPromt(std::uint32_t lessonId, std::string gameUid,
                                        BoolCallback callback);
    static platform::FrameTask GetBundles(BundlesCallback callback);

    // The encoding UploadTexture picks for an extension: exactly ".jpg", ".jpeg" and ".JPG"
    // give JPEG, anything else PNG.
    static bool IsJpegExtension(const std::string& type);
    // "image/" + the extension without its dots (".png" → "image/png").
    static std::string ImageContentType(const std::string& type);
    // The last failure the request frame reported: its response code (0: nothing arrived)
    // and whether it was an answer that could not be read. A completion reads it at once to
    // tell why its call failed.
    static CallFailure LastFailure();
    static long LastFailureCode();

    // The end of every generic error text, and the text of an answer that arrived but could
    // not be read (not JSON, cut short, of the wrong kind for the endpoint).
    static constexpr const char* kTechnicalProblems =
        "\n Возникли технические неполадки. Наша команда уже работает над решением проблемы";
    static std::string DataErrorMessage();

private:
    // Classifies a finished request: true for success (and for a body the platform could not
    // process); otherwise shows the dialog its status and error record call for, logs the
    // response text and returns false.
    static bool RequestIsOk(const platform::WebRequest& request,
                            std::function<void()> noConnectionAction);
    // An answer that came but could not be read: the data-error dialog, with a retry for a
    // request that only reads (asking again changes nothing on the server), and the log
    // line of every failure.
    static void ReportUnreadable(const platform::WebRequest& request, std::function<void()> retry);
    // Runs a retried call on the persistent task host, which outlives the caller's screen.
    static void StartOnPersistentHost(platform::FrameTask task);
    // One endpoint: its steps with RequestIsOk as the judge of a failure.
    template <class Value>
    static platform::FrameTask Call(EndpointCall::Steps<Value> steps);

    static inline CallFailure lastFailure;
};
