/*
 * Follows a profile through editing, document upload, moderation and access by a stranger.
 * UploadFile sends a picture and returns the server's description of it, whose id and path the
 * tests then use to attach, fetch or delete it. Results are mostly confirmed by reading the
 * profile again, not just from the response. AutoApprovalTest reuses the helpers with other server
 * options.
 */
#include "ServerFixture.h"

namespace {

// The PNG signature followed by filler, 108 bytes in all. This isn't a decodable image, so the
// tests rely on the server recognising a type by its first bytes.
const std::string kPng = std::string("\x89PNG\r\n\x1A\n", 8) + std::string(100, 'x');

class ProfilesTest : public ServerFixture {
protected:
    // A small limit lets the refusal test work with a few kilobytes.
    void Configure(ServerOptions& options) override { options.uploadLimitBytes = 4096; }

    Json UploadFile(const std::string& token, const std::string& content, int expectedStatus) {
        // The first part is a plain form field that happens to be called Content-Type; the server
        // must pass over it and take the part named "file". That part is labelled as JPEG on
        // purpose, while most callers send PNG bytes.
        httplib::MultipartFormDataItems items = {
            {"Content-Type", "multipart/form-data", "", ""},
            {"file", content, "images.jpeg", "image/jpeg"},
        };
        auto result = Client().Post("/api/v1/uploads",
                                    httplib::Headers{{"Authorization", "Bearer " + token}}, items);
        EXPECT_TRUE(result);
        // Without a response there is nothing to read, so the caller gets a null value after the
        // failure has been recorded.
        if (!result) {
            return Json();
        }
        EXPECT_EQ(result->status, expectedStatus) << result->body;
        return Body(result);
    }
};

TEST_F(ProfilesTest, UpdateChangesOnlyTheEditableFields) {
    std::string token = SignInByPhone("+79161110001");
    Json profile = Profile(token);
    Json edited = profile;
    edited["fullName"] = "Ольга Сергеевна";
    edited["specialization"] = "Медсестра";
    // From here on the fields belong to the server. The request must still succeed, with these
    // values ignored rather than refused.
    edited["balance"] = 999999;
    edited["billingAccountId"] = 1;
    edited["status"] = "ACTIVE";
    edited["phoneNumber"] = "+70000000000";
    auto result = Send("PUT", "/api/v1/profiles", edited, token);
    ASSERT_EQ(result->status, 200);
    Json stored = Profile(token);
    EXPECT_EQ(stored["fullName"], "Ольга Сергеевна");
    EXPECT_EQ(stored["specialization"], "Медсестра");
    for (const char* kept : {"balance", "billingAccountId", "status", "phoneNumber", "id"}) {
        EXPECT_EQ(stored[kept], profile[kept]) << kept;
    }
    // The response must equal what a later read returns, so a client can keep it as the new state.
    EXPECT_EQ(Body(result), stored);
}

TEST_F(ProfilesTest, ModerationNeedsUploadsAndAModerator) {
    std::string token = SignInByPhone("+79161110002");
    Json profile = Profile(token);
    profile["status"] = "PENDING_MODERATION";
    // The status alone isn't enough: with no document attached the change is refused and the old
    // status stays.
    auto early = Send("PUT", "/api/v1/profiles", profile, token);
    EXPECT_EQ(early->status, 400) << "no document yet";
    EXPECT_EQ(Profile(token)["status"], "PENDING_USER_CORRECTIONS");

    Json upload = UploadFile(token, kPng, 201);
    EXPECT_EQ(upload["metaExtension"], "png") << "told by content, not by the label";
    std::string path = "/api/v1/profiles/" + std::to_string(profile["id"].get<std::int64_t>());
    // Uploading and attaching are separate steps; the upload joins the profile only through this
    // request.
    auto attached =
        Send("POST", path + "/uploads",
             Json::array({{{"uploadId", upload["id"]}, {"fileType", "ATTACHMENT"}}}), token);
    ASSERT_EQ(attached->status, 200);
    ASSERT_EQ(Body(attached)["uploads"].size(), 1u);
    EXPECT_EQ(Body(attached)["uploads"][0], upload);

    // The same body as the refused attempt, now accepted because a document is attached.
    auto submitted = Send("PUT", "/api/v1/profiles", profile, token);
    ASSERT_EQ(submitted->status, 200);
    EXPECT_EQ(Body(submitted)["status"], "PENDING_MODERATION");

    // Only the admin path makes the profile active here; the user's own edits can't, as the test
    // above shows.
    auto decided =
        Send("PATCH", "/__admin/profiles/" + std::to_string(profile["id"].get<std::int64_t>()),
             {{"status", "ACTIVE"}});
    ASSERT_EQ(decided->status, 200);
    EXPECT_EQ(Profile(token)["status"], "ACTIVE");
}

TEST_F(ProfilesTest, UploadsAreServedAttachedAsLogoAndRemoved) {
    std::string token = SignInByPhone("+79161110003");
    std::int64_t id = Profile(token)["id"];
    Json upload = UploadFile(token, kPng, 201);
    std::string url = upload["path"];
    ASSERT_EQ(url.rfind(baseUrl + "/media/uploads/", 0), 0u) << url;
    auto served = Client().Get(url.substr(baseUrl.size()).c_str());
    ASSERT_TRUE(served);
    EXPECT_EQ(served->body, kPng);
    EXPECT_EQ(served->get_header_value("Content-Type"), "image/png");

    std::string path = "/api/v1/profiles/" + std::to_string(id) + "/uploads";
    Json withLogo = Body(Send(
        "POST", path, Json::array({{{"uploadId", upload["id"]}, {"fileType", "LOGO"}}}), token));
    // As a logo the upload sets logoUrl and stays out of the document list.
    EXPECT_EQ(withLogo["logoUrl"], url);
    EXPECT_TRUE(withLogo["uploads"].empty());

    // The same upload is now attached as a document, which gives the DELETE below something to
    // remove.
    Send("POST", path, Json::array({{{"uploadId", upload["id"]}, {"fileType", "ATTACHMENT"}}}),
         token);
    // Deletion takes the whole upload objects, in the form in which the server returned them.
    auto removed = Send("DELETE", path, Json::array({upload}), token);
    ASSERT_EQ(removed->status, 200);
    EXPECT_TRUE(Body(removed)["uploads"].empty());
}

TEST_F(ProfilesTest, UploadRefusals) {
    std::string token = SignInByPhone("+79161110004");
    // 108 + 5000 = 5108 bytes, over the limit of 4096.
    Json tooLarge = UploadFile(token, kPng + std::string(5000, 'y'), 413);
    EXPECT_EQ(tooLarge["status"], 413);
    EXPECT_EQ(tooLarge["path"], "/api/v1/uploads");
    // Within the limit, but the content has no picture signature, and the JPEG label doesn't help.
    UploadFile(token, "plain text, not a picture", 400);

    // Far over the bound: refused by the HTTP layer before the body is read.
    httplib::MultipartFormDataItems huge = {
        {"file", std::string(200 * 1024, 'z'), "a.jpeg", "image/jpeg"}};
    auto refused = Client().Post("/api/v1/uploads",
                                 httplib::Headers{{"Authorization", "Bearer " + token}}, huge);
    ASSERT_TRUE(refused);
    // Even this early refusal must carry the usual JSON error with the path.
    EXPECT_EQ(refused->status, 413);
    EXPECT_EQ(Body(refused)["path"], "/api/v1/uploads");
}

TEST_F(ProfilesTest, AnotherUsersProfilePathsAreForbidden) {
    std::string alice = SignInByPhone("+79161110005");
    std::string bob = SignInByPhone("+79161110006");
    std::int64_t bobId = Profile(bob)["id"];
    Json bobUpload = UploadFile(bob, kPng, 201);
    std::string bobPath = "/api/v1/profiles/" + std::to_string(bobId);

    // Each request would be addressed to Bob's profile while carrying Alice's token. The upload
    // cases use Bob's real upload, so a refusal can't come from a missing file.
    struct Case {
        std::string method;
        std::string path;
        Json body;
    };
    const std::vector<Case> cases = {
        {"GET", bobPath + "/progress", nullptr},
        {"PUT", bobPath + "/progress", {{"profileId", bobId}}},
        {"POST", bobPath + "/uploads",
         Json::array({{{"uploadId", bobUpload["id"]}, {"fileType", "LOGO"}}})},
        {"DELETE", bobPath + "/uploads", Json::array({bobUpload})},
        {"POST", bobPath + "/organizations/WELCOME100", nullptr},
        {"POST", bobPath + "/available-lessons/304", nullptr},
        {"PUT", "/api/v1/profiles", {{"id", bobId}, {"fullName", "Взлом"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method + " " + c.path);
        auto result =
            c.method == "GET" ? Get(c.path, alice) : Send(c.method, c.path, c.body, alice);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 403);
        EXPECT_EQ(Body(result)["path"], c.path);
    }
    // Alice cannot attach Bob's upload to her own profile either.
    std::string alicePath =
        "/api/v1/profiles/" + std::to_string(Profile(alice)["id"].get<std::int64_t>());
    // Here the profile is Alice's own, so the path is allowed and the refusal comes from the
    // upload: she gets 404, as if it didn't exist.
    auto stolen =
        Send("POST", alicePath + "/uploads",
             Json::array({{{"uploadId", bobUpload["id"]}, {"fileType", "ATTACHMENT"}}}), alice);
    EXPECT_EQ(stolen->status, 404);
    // The refusals must also have had no effect: the name is still empty, and neither the promo
    // code nor the lesson purchase moved the balance from 200.
    Json bobNow = Profile(bob);
    EXPECT_EQ(bobNow["fullName"], "");
    EXPECT_EQ(bobNow["balance"], 200.0);
}

class AutoApprovalTest : public ProfilesTest {
protected:
    // Replaces the parent's Configure, so the small upload limit doesn't apply here. With a delay
    // of 0 seconds approval is due as soon as the profile is submitted.
    void Configure(ServerOptions& options) override { options.autoApproveSeconds = 0; }
};

TEST_F(AutoApprovalTest, PendingProfileTurnsActiveAfterTheDelay) {
    std::string token = SignInByPhone("+79161110007");
    Json profile = Profile(token);
    Json upload = UploadFile(token, kPng, 201);
    Send("POST",
         "/api/v1/profiles/" + std::to_string(profile["id"].get<std::int64_t>()) + "/uploads",
         Json::array({{{"uploadId", upload["id"]}, {"fileType", "ATTACHMENT"}}}), token);
    profile["status"] = "PENDING_MODERATION";
    ASSERT_EQ(Send("PUT", "/api/v1/profiles", profile, token)->status, 200);
    // No admin request was sent in between; the delay alone brings the profile to ACTIVE by the
    // time it is read.
    EXPECT_EQ(Profile(token)["status"], "ACTIVE");
}

}  // namespace
