#include "FuzzWireModels.h"

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "backend/AnswerModel.h"
#include "backend/BundleModel.h"
#include "backend/Config.h"
#include "backend/ErrorModel.h"
#include "backend/FieldError.h"
#include "backend/GameModel.h"
#include "backend/ImageModel.h"
#include "backend/JsonHelper.h"
#include "backend/LessonModel.h"
#include "backend/LevelModel.h"
#include "backend/Logo.h"
#include "backend/OrganizationModel.h"
#include "backend/ProfileModel.h"
#include "backend/ProgressModel.h"
#include "backend/SectionModel.h"
#include "backend/TokenResponse.h"
#include "backend/Upload.h"
#include "platform/text/Json.h"

namespace {

// The application sends back what it read (a profile it edits, progress it reports), so a record
// read from its own text must write that text again.
template <class Record>
void CheckRoundTrip(const nlohmann::json& json) {
    const std::string written = platform::Json::Dump(Record::FromJson(json).ToJson());
    const std::optional<nlohmann::json> reread = platform::Json::Parse(written);
    FuzzCheck(reread && reread->is_object(), "a written record is a JSON object");
    FuzzCheck(platform::Json::Dump(Record::FromJson(*reread).ToJson()) == written,
              "a written record reads back as itself");
}

// The array endpoints wrap the body before reading it; a body that is an array must read as
// one record per element, whatever the elements are.
template <class Record>
void CheckArrayEndpoint(const std::string& text, const std::optional<nlohmann::json>& parsed) {
    const std::optional<std::vector<Record>> records =
        JsonHelper::FromJson<Record>(JsonHelper::FixJson(text));
    if (parsed && parsed->is_array()) {
        FuzzCheck(records.has_value(), "an array body reads as records");
        FuzzCheck(records->size() == parsed->size(), "an array body keeps every element");
    }
}

}  // namespace

int FuzzWireModels(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::optional<nlohmann::json> parsed = platform::Json::Parse(text);

    CheckArrayEndpoint<OrganizationModel>(text, parsed);
    CheckArrayEndpoint<SectionModel>(text, parsed);
    CheckArrayEndpoint<LessonModel>(text, parsed);
    CheckArrayEndpoint<BundleModel>(text, parsed);
    Config::FromJson(text);

    if (!parsed) {
        return 0;
    }
    // Records are read from any value: a nested part of the wrong type reads as empty.
    AnswerModel::FromJson(*parsed);
    BundleModel::FromJson(*parsed);
    ErrorModel::FromJson(*parsed);
    FieldError::FromJson(*parsed);
    GameModel::FromJson(*parsed);
    ImageModel::FromJson(*parsed);
    LessonModel::FromJson(*parsed);
    LevelModel::FromJson(*parsed);
    Logo::FromJson(*parsed);
    OrganizationModel::FromJson(*parsed);
    SectionModel::FromJson(*parsed);
    TokenResponse::FromJson(*parsed);
    CheckRoundTrip<ProfileModel>(*parsed);
    CheckRoundTrip<ProgressModel>(*parsed);
    CheckRoundTrip<Upload>(*parsed);
    return 0;
}
