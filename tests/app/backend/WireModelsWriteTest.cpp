/*
 * Checks the exact text of records sent to the backend. Models are built in code, turned into
 * ordered JSON by ToJson and dumped to a string, so key order, number format and empty fields all
 * count in the comparison. SampleProfile supplies a filled profile, a new one on each call, so a
 * test may change its own. Further tests pass text through FromJson and ToJson to show that
 * nothing is lost, and check that clones share no data with their source.
 */
#include <string>

#include <gtest/gtest.h>

#include "backend/CodeRequest.h"
#include "backend/FileType.h"
#include "backend/LoginRequest.h"
#include "backend/PhoneRequest.h"
#include "backend/ProfileModel.h"
#include "backend/ProfileModelNonEntryOrganizationId.h"
#include "backend/ProgressModel.h"
#include "backend/RegisterRequest.h"
#include "backend/UploadInfo.h"
#include "platform/text/Json.h"

namespace {

// Gives each profile field a value other than its default, so a field dropped in writing or
// reading shows up. The upload sets just id and path; its other fields are expected in the output
// as empty strings. billingAccountId needs more than 32 bits, and id is 2^53 + 1, which a double
// can't hold exactly.
ProfileModel SampleProfile() {
    ProfileModel profile;
    profile.activated = true;
    profile.authorities = {"ROLE_USER"};
    profile.email = "m@x.ru";
    profile.fullName = "Мария";
    profile.id = 9007199254740993;
    profile.balance = 0.1f;
    profile.billingAccountId = 12345678901;
    profile.login = "m";
    profile.logoUrl = "https://h/m.jpg";
    profile.organizationId = 5;
    profile.entryOrganizationId = 6;
    profile.organizationTitle = "Аптека";
    profile.phoneNumber = "+79161234567";
    profile.specialization = "Провизор";
    profile.status = "ACTIVE";
    Upload upload;
    upload.id = 77;
    upload.path = "https://h/u.jpg";
    profile.uploads = {upload};
    return profile;
}

TEST(WireModelsWriteTest, SentRecordsWriteEveryFieldInOrder) {
    const struct {
        const char* name;
        nlohmann::ordered_json json;
        const char* expected;
    } cases[] = {
        {"PhoneRequest", PhoneRequest("+79161234567").ToJson(),
         R"({"phoneNumber":"+79161234567"})"},
        {"CodeRequest", CodeRequest("1234", "+79161234567").ToJson(),
         R"({"authCode":"1234","phoneNumber":"+79161234567","rememberMe":true})"},
        {"LoginRequest", LoginRequest("a@b.ru", "secret").ToJson(),
         R"({"username":"a@b.ru","password":"secret","rememberMe":true})"},
        {"RegisterRequest", RegisterRequest("a@b.ru", "+79161234567", "secret").ToJson(),
         R"({"email":"a@b.ru","phoneNumber":"+79161234567","password":"secret"})"},
        {"UploadInfo LOGO", UploadInfo(9007199254740993, FileType::LOGO).ToJson(),
         R"({"uploadId":9007199254740993,"fileType":"LOGO"})"},
        {"UploadInfo ATTACHMENT", UploadInfo(3, FileType::ATTACHMENT).ToJson(),
         R"({"uploadId":3,"fileType":"ATTACHMENT"})"},
        {"ProfileModel", SampleProfile().ToJson(),
         R"({"activated":true,"authorities":["ROLE_USER"],"email":"m@x.ru","fullName":"Мария",)"
         R"("id":9007199254740993,"balance":0.1,"billingAccountId":12345678901,"login":"m",)"
         R"("logoUrl":"https://h/m.jpg","organizationId":5,"entryOrganizationId":6,)"
         R"("organizationTitle":"Аптека","phoneNumber":"+79161234567","specialization":"Провизор",)"
         R"("status":"ACTIVE","uploads":[{"id":77,"createDate":"","metaExtension":"",)"
         R"("metaName":"","metaSize":"","path":"https://h/u.jpg"}]})"},
        {"ProfileModelNonEntryOrganizationId",
         ProfileModelNonEntryOrganizationId(SampleProfile()).ToJson(),
         R"({"activated":true,"authorities":["ROLE_USER"],"email":"m@x.ru","fullName":"Мария",)"
         R"("id":9007199254740993,"balance":0.1,"billingAccountId":12345678901,"login":"m",)"
         R"("logoUrl":"https://h/m.jpg","organizationTitle":"Аптека",)"
         R"("phoneNumber":"+79161234567","specialization":"Провизор","status":"ACTIVE",)"
         R"("uploads":[{"id":77,"createDate":"","metaExtension":"","metaName":"","metaSize":"",)"
         R"("path":"https://h/u.jpg"}]})"},
        {"empty ProfileModel", ProfileModel().ToJson(),
         R"({"activated":false,"authorities":[],"email":"","fullName":"","id":0,"balance":0.0,)"
         R"("billingAccountId":0,"login":"","logoUrl":"","organizationId":0,)"
         R"("entryOrganizationId":0,"organizationTitle":"","phoneNumber":"","specialization":"",)"
         R"("status":"","uploads":[]})"},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(platform::Json::Dump(testCase.json), testCase.expected) << testCase.name;
    }
}

TEST(WireModelsWriteTest, ProfileWithoutEntryOrganizationSendsNoOrganizationKey) {
    ProfileModel profile = SampleProfile();
    profile.entryOrganizationId = 0;
    // The sample's organizationId is still 5 here, so its key is left out whatever the value.
    const nlohmann::ordered_json body = ProfileModelNonEntryOrganizationId(profile).ToJson();
    EXPECT_FALSE(body.contains("organizationId"));
    EXPECT_FALSE(body.contains("entryOrganizationId"));
    // The full profile writes 16 keys; less the two organization ids, 14 remain. The count also
    // catches another key going missing.
    EXPECT_EQ(body.size(), 14u);
}

TEST(WireModelsWriteTest, ProfileRoundTripsThroughItsOwnText) {
    const ProfileModel original = SampleProfile();
    const ProfileModel read = ProfileModel::FromJson(
        platform::Json::Parse(platform::Json::Dump(original.ToJson())).value());
    // Comparing dumps covers all written fields at once. id and balance are checked directly as
    // well, because a loss inside ToJson would alter both dumps alike.
    EXPECT_EQ(platform::Json::Dump(read.ToJson()), platform::Json::Dump(original.ToJson()));
    EXPECT_EQ(read.id, 9007199254740993);
    EXPECT_EQ(read.balance, 0.1f);
}

// The lists hold both ends of int64. The text has no spaces and follows the key order of ToJson,
// since it is compared with the dump character by character; the empty finishedGames must come
// back as [].
TEST(WireModelsWriteTest, ProgressIdsAbove2To53RoundTripExactly) {
    const std::string text =
        R"({"profileId":9007199254740993,"availableLessons":[9223372036854775807,1],)"
        R"("finishedLessons":[-9223372036854775808],"availableGames":["u-1","u-2"],)"
        R"("finishedGames":[]})";
    const ProgressModel progress = ProgressModel::FromJson(platform::Json::Parse(text).value());
    EXPECT_EQ(progress.profileId, 9007199254740993);
    EXPECT_EQ(progress.availableLessons.at(0), 9223372036854775807);
    EXPECT_EQ(platform::Json::Dump(progress.ToJson()), text);
}

// The clone has a string replaced, one list emptied and another extended. If it shared storage
// with the source, the source would lose its name or its one entry per list.
TEST(WireModelsWriteTest, ClonesAreIndependentCopies) {
    const ProfileModel profile = SampleProfile();
    ProfileModel clone = profile.Clone();
    clone.fullName = "Другое имя";
    clone.uploads.clear();
    clone.authorities.push_back("ROLE_ADMIN");
    EXPECT_EQ(profile.fullName, "Мария");
    EXPECT_EQ(profile.uploads.size(), 1u);
    EXPECT_EQ(profile.authorities.size(), 1u);

    const ProfileModelNonEntryOrganizationId body(profile);
    ProfileModelNonEntryOrganizationId bodyClone = body.Clone();
    bodyClone.status = "PENDING_USER_CORRECTIONS";
    EXPECT_EQ(body.status, "ACTIVE");
    EXPECT_EQ(platform::Json::Dump(body.Clone().ToJson()), platform::Json::Dump(body.ToJson()));
}

}  // namespace
