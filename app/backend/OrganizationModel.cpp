/*
 * Reads one organization from JSON: plain fields by key, the picture through Logo::FromJson and
 * the files through Upload::FromJson. The id and the bonus are 64-bit, and type is kept as
 * received, without a check against OrganizationType.
 */
#include "backend/OrganizationModel.h"

#include <nlohmann/json.hpp>

#include "platform/text/JsonReader.h"

OrganizationModel OrganizationModel::FromJson(const nlohmann::json& json) {
    const platform::JsonReader reader(json);
    OrganizationModel result;
    result.defaultSpecialization = reader.String("defaultSpecialization");
    result.email = reader.String("email");
    result.id = reader.Int64("id");
    result.inviteBonusAmount = reader.Int64("inviteBonusAmount");
    result.inviteCode = reader.String("inviteCode");
    result.logo = Logo::FromJson(reader.Object("logo"));
    result.phone = reader.String("phone");
    result.title = reader.String("title");
    result.type = reader.String("type");
    result.uploads = reader.Array<Upload>("uploads", &Upload::FromJson);
    return result;
}
