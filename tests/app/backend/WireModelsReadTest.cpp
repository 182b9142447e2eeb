/*
 * Checks how JSON answers from the backend become model records. Each test parses a literal text
 * through Parsed, hands the result to a model's FromJson and compares fields. The texts cover full
 * records, missing keys, wrong types, unknown keys and numbers at the edge of their range. Reading
 * is lenient: a value that can't be used leaves the default in its field, and the other fields are
 * still filled in. The tests share no state and can run in any order.
 */
#include <string>

#include <gtest/gtest.h>

#include "backend/BundleModel.h"
#include "backend/ErrorModel.h"
#include "backend/LessonModel.h"
#include "backend/OrganizationModel.h"
#include "backend/ProfileModel.h"
#include "backend/ProgressModel.h"
#include "backend/SectionModel.h"
#include "backend/TokenResponse.h"
#include "platform/text/Json.h"

namespace {

// The parse result is taken without a check, so the text must be valid JSON. The text null counts
// as valid: the lesson checks below need it to arrive as a JSON null, not as a failed parse.
nlohmann::json Parsed(const char* text) {
    return platform::Json::Parse(text).value();
}

TEST(WireModelsReadTest, TokenResponseIgnoresOtherKeys) {
    // ID_TOKEN holds a different value, so a lookup that ignored case could pick up x instead.
    const TokenResponse token = TokenResponse::FromJson(
        Parsed(R"({"expires": 3600, "id_token": "eyJ.a.b", "ID_TOKEN": "x"})"));
    EXPECT_EQ(token.id_token, "eyJ.a.b");
}

TEST(WireModelsReadTest, ErrorModelKeepsANumericStatusAsText) {
    const ErrorModel error = ErrorModel::FromJson(Parsed(R"({
        "entityName": "userManagement", "errorKey": "emailexists", "type": "https://x/problem",
        "title": "Email is already in use!", "status": 400, "message": "error.emailexists",
        "path": "/api/v1/register",
        "fieldErrors": [{"objectName": "user", "field": "password", "message": "Size"}]
    })"));
    EXPECT_EQ(error.status, "400");
    EXPECT_EQ(error.errorKey, "emailexists");
    EXPECT_EQ(error.path, "/api/v1/register");
    EXPECT_EQ(error.title, "Email is already in use!");
    EXPECT_EQ(error.message, "error.emailexists");
    // Asserted before element 0 is used, since indexing an empty vector is undefined.
    ASSERT_EQ(error.fieldErrors.size(), 1u);
    EXPECT_EQ(error.fieldErrors[0].objectName, "user");
    EXPECT_EQ(error.fieldErrors[0].field, "password");
    EXPECT_EQ(error.fieldErrors[0].message, "Size");

    EXPECT_EQ(ErrorModel::FromJson(Parsed(R"({"status": "404"})")).status, "404");
}

TEST(WireModelsReadTest, ProfileWithoutUploadsReadsAnEmptyList) {
    const ProfileModel profile = ProfileModel::FromJson(Parsed(R"({
        "id": 9007199254740993, "fullName": "Иванова Мария", "balance": 149.5,
        "authorities": ["ROLE_USER"], "status": "PENDING_MODERATION", "entryOrganizationId": 0
    })"));
    EXPECT_TRUE(profile.uploads.empty());
    // The id is 2^53 + 1. Read through a double it would become 9007199254740992, so the number
    // has to stay an integer all the way.
    EXPECT_EQ(profile.id, 9007199254740993);
    EXPECT_EQ(profile.fullName, "Иванова Мария");
    EXPECT_EQ(profile.balance, 149.5f);
    EXPECT_EQ(profile.authorities, std::vector<std::string>{"ROLE_USER"});
    EXPECT_EQ(profile.status, "PENDING_MODERATION");
    EXPECT_EQ(profile.organizationTitle, "");
    EXPECT_FALSE(profile.activated);
}

// Text isn't parsed into numbers (id stays 0, not 12), a fraction isn't truncated
// (billingAccountId is 0, not 1), and true isn't taken as 1. An uploads object isn't read as a
// list of one. Text fields do accept numbers: login turns 77 into text, while null or an array
// leaves them empty.
TEST(WireModelsReadTest, ValuesOfTheWrongTypeLeaveDefaults) {
    const ProfileModel profile = ProfileModel::FromJson(Parsed(R"({
        "activated": "yes", "authorities": "ROLE_USER", "email": null, "id": "12",
        "balance": "5", "billingAccountId": 1.5, "uploads": {"id": 1}, "fullName": ["a"],
        "organizationId": true, "login": 77
    })"));
    EXPECT_FALSE(profile.activated);
    EXPECT_TRUE(profile.authorities.empty());
    EXPECT_EQ(profile.email, "");
    EXPECT_EQ(profile.id, 0);
    EXPECT_EQ(profile.balance, 0.0f);
    EXPECT_EQ(profile.billingAccountId, 0);
    EXPECT_TRUE(profile.uploads.empty());
    EXPECT_EQ(profile.fullName, "");
    EXPECT_EQ(profile.organizationId, 0);
    EXPECT_EQ(profile.login, "77");

    // A section id above uint32 or below zero is out of range, not wrapped.
    for (const char* text : {R"({"id": -1})", R"({"id": 4294967296})", R"({"id": "1"})"}) {
        // Wrapped into uint32, -1 would show up as 4294967295.
        EXPECT_EQ(SectionModel::FromJson(Parsed(text)).id, 0u) << text;
    }
    // Text that is not an object reads as a record of defaults.
    for (const char* text : {"[]", "null", "\"text\"", "3"}) {
        const LessonModel lesson = LessonModel::FromJson(Parsed(text));
        EXPECT_EQ(lesson.id, 0u) << text;
        EXPECT_TRUE(lesson.games.empty()) << text;
        EXPECT_EQ(lesson.logo.path, "") << text;
    }
}

// The two games fill different parts of the same level type: BALDA gives plain strings in answers,
// QUIZ gives records in correctAnswers and wrongAnswers. Lists that a level leaves out must read
// as empty.
TEST(WireModelsReadTest, LessonReadsItsNestedGamesLevelsAndAnswers) {
    const LessonModel lesson = LessonModel::FromJson(Parsed(R"({
        "id": 4000000000, "title": "Антибиотики", "body": "<p>План</p>", "description": "Кратко",
        "videoLink": "", "positionIndex": 2, "nextLessonId": 12, "sectionId": 3, "price": 49.99,
        "sectionTitle": "Фармакология", "logo": {"id": "abc", "path": "https://h/l.png"},
        "games": [
            {"gameType": "BALDA", "answerTimeInSeconds": 60, "uuid": "u-1",
             "levels": [{"goal": "Найдите слова", "answers": ["ТАБЛЕТКА", "СИРОП"]}]},
            {"gameType": "QUIZ", "uuid": "u-2", "levels": [{
                "goal": "Выберите", "question": "q",
                "correctAnswers": [{"value": "Да", "image": {"id": 5, "path": "https://h/i.png",
                                    "metaSize": 1024, "createDate": "2024-01-01T00:00:00Z"}}],
                "wrongAnswers": [{"value": "Нет"}, {"value": "Может быть", "image": null}]
            }]}
        ],
        "unknown": {"nested": [1, 2, 3]}
    })"));
    // 4000000000 is above the int32 limit of 2147483647 but fits uint32, so a signed 32-bit step
    // on the way would spoil it.
    EXPECT_EQ(lesson.id, 4000000000u);
    EXPECT_EQ(lesson.title, "Антибиотики");
    EXPECT_EQ(lesson.sectionId, 3);
    // The price has to be held as a double; a float widened for this comparison would differ from
    // 49.99.
    EXPECT_EQ(lesson.price, 49.99);
    EXPECT_EQ(lesson.logo.path, "https://h/l.png");
    ASSERT_EQ(lesson.games.size(), 2u);
    EXPECT_EQ(lesson.games[0].gameType, "BALDA");
    EXPECT_EQ(lesson.games[0].answerTimeInSeconds, 60);
    ASSERT_EQ(lesson.games[0].levels.size(), 1u);
    EXPECT_EQ(lesson.games[0].levels[0].answers, (std::vector<std::string>{"ТАБЛЕТКА", "СИРОП"}));
    EXPECT_TRUE(lesson.games[0].levels[0].correctAnswers.empty());
    // at(0) throws on an empty list, so a missing level fails the test instead of reading past the
    // end.
    const LevelModel& quiz = lesson.games[1].levels.at(0);
    EXPECT_EQ(lesson.games[1].answerTimeInSeconds, 0);
    ASSERT_EQ(quiz.correctAnswers.size(), 1u);
    EXPECT_EQ(quiz.correctAnswers[0].image.id, 5u);
    EXPECT_EQ(quiz.correctAnswers[0].image.path, "https://h/i.png");
    EXPECT_EQ(quiz.correctAnswers[0].image.metaSize, 1024);
    EXPECT_EQ(quiz.correctAnswers[0].image.createDate, "2024-01-01T00:00:00Z");
    ASSERT_EQ(quiz.wrongAnswers.size(), 2u);
    EXPECT_EQ(quiz.wrongAnswers[1].value, "Может быть");
    // An image of null reads like an absent one, as a record of defaults.
    EXPECT_EQ(quiz.wrongAnswers[1].image.path, "");
    EXPECT_TRUE(quiz.answers.empty());
}

TEST(WireModelsReadTest, SmallRecordsReadEveryField) {
    const SectionModel section = SectionModel::FromJson(Parsed(R"({
        "id": 7, "title": "Кардиология", "videoLink": "https://v", "positionIndex": 1,
        "nextSectionId": 9007199254740995, "lessonCount": 12, "logo": {"path": "p", "metaName": "n",
        "metaSize": "12", "metaExtension": "png", "createDate": "2024"}
    })"));
    EXPECT_EQ(section.id, 7u);
    EXPECT_EQ(section.nextSectionId, 9007199254740995);
    EXPECT_EQ(section.lessonCount, 12);
    EXPECT_EQ(section.logo.metaSize, "12");
    EXPECT_EQ(section.logo.metaExtension, "png");

    const BundleModel bundle = BundleModel::FromJson(
        Parsed(R"({"id": 3, "price": 149.5, "coinCount": 100, "available": true})"));
    EXPECT_EQ(bundle.id, 3u);
    EXPECT_EQ(bundle.price, 149.5f);
    EXPECT_EQ(bundle.coinCount, 100);
    EXPECT_TRUE(bundle.available);

    const OrganizationModel organization = OrganizationModel::FromJson(Parsed(R"({
        "id": 9223372036854775807, "inviteBonusAmount": 50, "inviteCode": "CLINIC-1",
        "title": "Городская аптека", "type": "ORGANIZATION",
        "uploads": [{"id": 1, "path": "a"}, {"id": 2, "metaSize": 2048}]
    })"));
    // The largest int64. As a double it would round up to 2^63, which no longer fits.
    EXPECT_EQ(organization.id, 9223372036854775807);
    EXPECT_EQ(organization.inviteCode, "CLINIC-1");
    EXPECT_EQ(organization.type, "ORGANIZATION");
    EXPECT_EQ(organization.logo.path, "");
    ASSERT_EQ(organization.uploads.size(), 2u);
    // Uploads hold metaSize as text, so the number 2048 is converted, whereas the answer image
    // above holds it as a number.
    EXPECT_EQ(organization.uploads[1].metaSize, "2048");
}

}  // namespace
