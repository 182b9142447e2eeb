/*
 * Checks the wire format of the RequestAPI endpoints and how their answers are read. Each test
 * goes through Exchange, which pairs a scripted server with an app: Run starts one task and waits,
 * and the test then inspects the last request received or the value its completion stored.
 * Requests run one at a time, which is what makes the server's last request the one under test.
 * Where an answer does not fit the endpoint or is a failure, the test announces the expected error
 * log first.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>

#include "backend/NetworkManager.h"
#include "backend/RequestAPI.h"
#include "platform/render/Texture.h"
#include "platform/store/CredentialStore.h"
#include "platform/text/UrlEncoding.h"
#include "support/ScriptedHttpServer.h"
#include "support/app/AppTestHarness.h"
#include "support/engine/LoggedErrors.h"

namespace {

// The server is declared before the app, so it is built first, when the constructor needs its
// address, and destroyed last, after the app that talks to it.
struct Exchange {
    ScriptedHttpServer server;
    AppTestHarness app;

    Exchange() {
        app.UseBackend(server.BaseUrl());
        // The paths under /profiles/15/ in these tests get their number from here, not from an
        // argument of the call.
        app.SetProfileId(15);
    }

    // Starts the task that `make` builds with a completion that sets `done`, and waits for it.
    void Run(const std::function<platform::FrameTask(std::function<void()>)>& make) {
        bool done = false;
        // The server is reused from call to call, so arrival is judged by growth over this count,
        // not by the count being non-zero.
        const std::size_t before = server.Count();
        app.Start(make([&done] { done = true; }));
        // Either sign ends the wait, because PutProgress takes no completion and its arrival is
        // all there is to see. Run does not insist that done was set: tests that need a result
        // check the value their own completion stored.
        ASSERT_TRUE(app.StepUntil([&] { return done || server.Count() > before; }));
        // Tasks without a completion are done once the server has answered.
        app.StepUntil([&] { return done; }, 0.3);
    }
};

nlohmann::json BodyJson(const ScriptedHttpServer::Received& received) {
    // The last argument turns exceptions off. Malformed text then gives a discarded value, which
    // is neither object nor array, so the caller's type check fails instead of the test throwing.
    return nlohmann::json::parse(received.body, nullptr, false);
}

}  // namespace

TEST(RequestEndpointsTest, EveryEndpointUsesItsMethodAndPath) {
    // The one scripted answer is not every endpoint's kind; those it does not fit report it.
    LoggedErrors::Expect("error request: ");
    struct Case {
        const char* name;
        // Builds the task only when called, around the plain done callback that Run supplies. Each
        // row adapts that callback to the result type its endpoint delivers, which lets one table
        // hold them all.
        std::function<platform::FrameTask(std::function<void()>)> make;
        const char* method;
        std::string target;
    };
    ProgressModel progress;
    // Deliberately different from the signed-in profile 15: PutProgress must take the id in its
    // path from the record, so 77 has to turn up there.
    progress.profileId = 77;
    Upload upload;
    upload.id = 3;
    // Targets are compared as raw text, query order and encoding included. The progress row uses
    // 5000000000, which is above 4294967296; cut to 32 bits it would arrive as 705032704 and fail
    // the comparison.
    const Case cases[] = {
        {"SendPhone",
         [](auto done) {
             return RequestAPI::SendPhone(PhoneRequest("+7"), [done](bool) { done(); });
         },
         "POST", "/api/v1/authenticate/sms/request"},
        {"VerifyCode",
         [](auto done) {
             return RequestAPI::VerifyCode(CodeRequest("1234", "+7"), [done](bool) { done(); });
         },
         "POST", "/api/v1/authenticate/sms/validate"},
        {"SendEmailAndPassword",
         [](auto done) {
             return RequestAPI::SendEmailAndPassword(LoginRequest("a@b.ru", "pw"),
                                                     [done](bool) { done(); });
         },
         "POST", "/api/v1/authenticate"},
        {"SendRegisterModel",
         [](auto done) {
             return RequestAPI::SendRegisterModel(RegisterRequest("a@b.ru", "+7", "pw"),
                                                  [done](RegisterResponse) { done(); });
         },
         "POST", "/api/v1/register"},
        {"GetProfile", [](auto done) { return RequestAPI::GetProfile([done](auto) { done(); }); },
         "GET", "/api/v1/profiles/current"},
        {"UpdateProfile",
         [](auto done) {
             return RequestAPI::UpdateProfile(ProfileModel(), [done](auto) { done(); });
         },
         "PUT", "/api/v1/profiles"},
        {"UploadTexture",
         [](auto done) {
             return RequestAPI::UploadTexture(platform::Texture::Blank(2, 2), "a.png", ".png",
                                              [done](auto) { done(); });
         },
         "POST", "/api/v1/uploads"},
        {"AttachTexture",
         [](auto done) {
             return RequestAPI::AttachTexture(UploadInfo(57, FileType::LOGO),
                                              [done](auto) { done(); });
         },
         "POST", "/api/v1/profiles/15/uploads"},
        {"DeleteAttachment",
         [upload](auto done) {
             // The upload goes in the body, so its id 3 does not appear in the path, which names
             // only the profile.
             return RequestAPI::DeleteAttachment(upload, [done](auto) { done(); });
         },
         "DELETE", "/api/v1/profiles/15/uploads"},
        {"GetOrganizations without text",
         [](auto done) { return RequestAPI::GetOrganizations("", [done](auto) { done(); }); },
         "GET", "/api/v1/organizations?type.equals=ORGANIZATION"},
        {"GetOrganizations with text",
         [](auto done) {
             // The text holds blanks, an "&" and Cyrillic letters. The title parameter is added
             // only when there is text; the row above, with an empty one, sends the type filter
             // alone.
             return RequestAPI::GetOrganizations("Аптека & Ко", [done](auto) { done(); });
         },
         "GET",
         "/api/v1/organizations?type.equals=ORGANIZATION&title.contains=" +
             platform::UrlEncoding::EncodeQueryValue("Аптека & Ко")},
        {"SendInviteCode",
         [](auto done) {
             // The code is a path segment, so its blank, slash and question mark must be escaped
             // as %20, %2F and %3F. Left raw, the slash would start a new segment and the question
             // mark a query.
             return RequestAPI::SendInviteCode("PROMO 1/2?", [done](auto) { done(); });
         },
         "POST", "/api/v1/profiles/15/organizations/PROMO%201%2F2%3F"},
        {"GetAllSections",
         [](auto done) { return RequestAPI::GetAllSections([done](auto) { done(); }, 0); }, "GET",
         "/api/v1/sections?sort=positionIndex,asc&page=0"},
        {"GetLessonsBySectionId",
         [](auto done) {
             // The completion comes first here, then the section and then the page: 12 ends up in
             // sectionId.equals and 3 in page.
             return RequestAPI::GetLessonsBySectionId([done](auto) { done(); }, 12, 3);
         },
         "GET", "/api/v1/lessons?sectionId.equals=12&sort=positionIndex,asc&page=3"},
        {"GetProgress above 2^32",
         [](auto done) { return RequestAPI::GetProgress(5000000000LL, [done](auto) { done(); }); },
         "GET", "/api/v1/profiles/5000000000/progress"},
        {"PutProgress from the record's own id",
         [progress](auto) { return RequestAPI::PutProgress(progress); }, "PUT",
         "/api/v1/profiles/77/progress"},
        {"BuyLesson", [](auto done) { return RequestAPI::BuyLesson([done](auto) { done(); }, 9); },
         "POST", "/api/v1/profiles/15/available-lessons/9"},
        {"BuyPromt",
         [](auto done) {
             // The lesson number and the game's text id both go into the path, in that order,
             // between the profile and the closing "prompt".
             return RequestAPI::BuyPromt(7, "1b4e28ba-2fa1-11d2-883f-0016d3cca427",
                                         [done](bool) { done(); });
         },
         "POST",
         "/api/v1/profiles/15/available-lessons/7/games/1b4e28ba-2fa1-11d2-883f-0016d3cca427/"
         "prompt"},
        {"GetBundles", [](auto done) { return RequestAPI::GetBundles([done](auto) { done(); }); },
         "GET", "/api/v1/bundles"},
    };
    // One exchange serves the whole table, so the rows also show that a request leaves nothing
    // behind that would alter the next one.
    Exchange exchange;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exchange.Run(c.make);
        const ScriptedHttpServer::Received received = exchange.server.Last();
        EXPECT_EQ(received.method, c.method);
        EXPECT_EQ(received.target, c.target);
    }
}

TEST(RequestEndpointsTest, EncodedSearchAndCodeArriveIntact) {
    // The one scripted answer is not every endpoint's kind; those it does not fit report it.
    LoggedErrors::Expect("error request: ");
    Exchange exchange;
    exchange.Run([](auto done) {
        return RequestAPI::GetOrganizations("Аптека & Ко=1", [done](auto) { done(); });
    });
    const ScriptedHttpServer::Received search = exchange.server.Last();
    // Still exactly two parameters: the blank, "&" and "=" stayed inside the value.
    EXPECT_EQ(search.params.size(), 2u);
    // Here the server's decoded values are compared, while the table of endpoints compares the raw
    // target. Together they show that the encoding is both present and reversible.
    EXPECT_EQ(search.params.find("type.equals")->second, "ORGANIZATION");
    EXPECT_EQ(search.params.find("title.contains")->second, "Аптека & Ко=1");

    // The slashes around the dots are the point: as raw text they would form a parent-folder step
    // and lead out of the organizations path.
    exchange.Run(
        [](auto done) { return RequestAPI::SendInviteCode("код/../x", [done](auto) { done(); }); });
    EXPECT_EQ(exchange.server.Last().target,
              "/api/v1/profiles/15/organizations/" +
                  platform::UrlEncoding::EncodePathSegment("код/../x"));
    // The expected target above is built with the same encoder, so this looks at the raw text
    // independently of it.
    EXPECT_EQ(exchange.server.Last().target.find("/../"), std::string::npos);
}

TEST(RequestEndpointsTest, EveryRequestCarriesJsonTypeAndBearer) {
    // The one scripted answer is not every endpoint's kind; those it does not fit report it.
    LoggedErrors::Expect("error request: ");
    Exchange exchange;
    // A GET and a DELETE stand for the requests without and with a JSON body. Both must carry the
    // same two headers.
    const auto get = [](auto done) { return RequestAPI::GetBundles([done](auto) { done(); }); };
    const auto remove = [](auto done) {
        return RequestAPI::DeleteAttachment(Upload(), [done](auto) { done(); });
    };

    // Before any sign-in the header is "Bearer " with nothing behind it, and still sent.
    for (const auto& make : {std::function<platform::FrameTask(std::function<void()>)>(get),
                             std::function<platform::FrameTask(std::function<void()>)>(remove)}) {
        exchange.Run(make);
        const ScriptedHttpServer::Received received = exchange.server.Last();
        SCOPED_TRACE(received.method);
        EXPECT_EQ(received.Header("Content-Type"), "application/json");
        // HTTP drops a field value's trailing blank on receipt, so the server reads "Bearer".
        ASSERT_TRUE(received.HasHeader("Authorization"));
        EXPECT_EQ(received.Header("Authorization"), "Bearer");
    }

    // What is sent is exactly "Bearer " with nothing behind it.
    EXPECT_EQ(NetworkManager::CreateGetRequest("/bundles").RequestHeader("Authorization"),
              "Bearer ");
    // Reads the header from the built request, with no server involved.
    EXPECT_EQ(NetworkManager::CreateDeleteRequest("/x").RequestHeader("Content-Type"),
              "application/json");

    // The token is stored after the app has been set up and used, so the next request has to pick
    // it up from the store when it is built.
    platform::CredentialStore::Instance().SetString("token", "eyJ.token.sig");
    exchange.Run(get);
    EXPECT_EQ(exchange.server.Last().Header("Authorization"), "Bearer eyJ.token.sig");
    exchange.Run([](auto done) {
        return RequestAPI::UploadTexture(platform::Texture::Blank(1, 1), "p.png", ".png",
                                         [done](auto) { done(); });
    });
    EXPECT_EQ(exchange.server.Last().Header("Authorization"), "Bearer eyJ.token.sig");
    // Only the start is compared, because a multipart content type goes on with a boundary. The
    // upload replaces the JSON type but keeps the bearer header.
    EXPECT_EQ(exchange.server.Last().Header("Content-Type").rfind("multipart/form-data", 0), 0u);
}

TEST(RequestEndpointsTest, ProfileUpdateSendsOrganizationIdsOnlyWithAnEntryOrganization) {
    Exchange exchange;
    // With entry 5 both organization keys are sent. With 0 both are left out, even though
    // organizationId is still 8, so the entry organization alone decides for the two.
    for (const std::int64_t entry : {std::int64_t{5}, std::int64_t{0}}) {
        SCOPED_TRACE(entry);
        ProfileModel profile;
        profile.id = 15;
        profile.fullName = "Иван";
        profile.organizationId = 8;
        profile.entryOrganizationId = entry;
        exchange.Run([profile](auto done) {
            return RequestAPI::UpdateProfile(profile, [done](auto) { done(); });
        });
        const nlohmann::json body = BodyJson(exchange.server.Last());
        ASSERT_TRUE(body.is_object());
        EXPECT_EQ(body.contains("organizationId"), entry != 0);
        EXPECT_EQ(body.contains("entryOrganizationId"), entry != 0);
        // value() with a default turns a missing key into an ordinary mismatch rather than an
        // exception.
        EXPECT_EQ(body.value("fullName", ""), "Иван");
        EXPECT_EQ(body.value("id", 0), 15);
        EXPECT_EQ(exchange.server.Last().Header("Content-Type"), "application/json");
    }
}

TEST(RequestEndpointsTest, AttachAndDeleteSendOneRecordInsideBrackets) {
    Exchange exchange;
    exchange.Run([](auto done) {
        return RequestAPI::AttachTexture(UploadInfo(57, FileType::ATTACHMENT),
                                         [done](auto) { done(); });
    });
    // The whole text is compared, so the order of the keys, the absence of blanks and the file
    // type written as a name are all fixed here.
    EXPECT_EQ(exchange.server.Last().body, R"([{"uploadId":57,"fileType":"ATTACHMENT"}])");

    Upload upload;
    // Above 2147483647, so an id squeezed into a signed 32-bit number anywhere on the way would
    // not come back equal.
    upload.id = 4000000000LL;
    upload.createDate = "2024-05-01T10:00:00Z";
    upload.metaExtension = "jpg";
    upload.metaName = "passport.jpg";
    upload.metaSize = "12345";
    upload.path = "http://127.0.0.1/media/uploads/1.jpg";
    exchange.Run([upload](auto done) {
        return RequestAPI::DeleteAttachment(upload, [done](auto) { done(); });
    });
    const ScriptedHttpServer::Received removal = exchange.server.Last();
    EXPECT_EQ(removal.method, "DELETE");
    EXPECT_EQ(removal.Header("Content-Type"), "application/json");
    // The brackets are checked on the raw body, so they must be its very first and last
    // characters.
    EXPECT_EQ(removal.body.front(), '[');
    EXPECT_EQ(removal.body.back(), ']');
    const nlohmann::json body = BodyJson(removal);
    ASSERT_TRUE(body.is_array());
    ASSERT_EQ(body.size(), 1u);
    // Six keys: the id and the five text fields filled in above. A field added to what is sent for
    // an Upload would change this count.
    EXPECT_EQ(body[0].size(), 6u);
    EXPECT_EQ(body[0]["id"].get<std::int64_t>(), 4000000000LL);
    EXPECT_EQ(body[0]["metaName"], "passport.jpg");
    EXPECT_EQ(body[0]["path"], upload.path);
}

TEST(RequestEndpointsTest, UploadEncodesByTheExactExtension) {
    struct Case {
        std::string type;
        // True when the bytes must be JPEG, false when they must be PNG.
        bool jpeg;
        std::string contentType;
    };
    // Two separate rules meet here. The encoding goes by an exact match, where .jpg, .jpeg and
    // .JPG give JPEG and the rest PNG. The content type is "image/" plus the extension without its
    // dot, case kept, so ".JPG" gives image/JPG and an empty extension gives just "image/".
    const Case cases[] = {
        {".jpg", true, "image/jpg"},    {".jpeg", true, "image/jpeg"}, {".JPG", true, "image/JPG"},
        {".JPEG", false, "image/JPEG"}, {".Jpg", false, "image/Jpg"},  {".png", false, "image/png"},
        {"", false, "image/"},
    };
    Exchange exchange;
    exchange.server.Script("/api/v1/uploads",
                           {200, R"({"id":57,"metaName":"x","path":"http://h/x"})"});
    // Width and height differ, so a swap of the two would show in the decoded width.
    const std::shared_ptr<platform::Texture> texture = platform::Texture::Blank(4, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE("type '" + c.type + "'");
        std::optional<Upload> stored;
        exchange.Run([&](auto done) {
            // A full path is passed in on purpose, so that the file name check below has folders
            // to find missing.
            return RequestAPI::UploadTexture(texture, "/home/user/Pictures/photo" + c.type, c.type,
                                             [done, &stored](std::optional<Upload> u) {
                                                 stored = u;
                                                 done();
                                             });
        });
        const ScriptedHttpServer::Received received = exchange.server.Last();
        // The form has a plain field named Content-Type ahead of the file, and the order of the
        // two parts is part of the check.
        ASSERT_EQ(received.parts.size(), 2u);
        EXPECT_EQ(received.parts[0].name, "Content-Type");
        EXPECT_EQ(received.parts[0].content, "multipart/form-data");
        const ScriptedHttpServer::FilePart& file = received.parts[1];
        EXPECT_EQ(file.name, "file");
        // The base name only: no folder of the user's disk leaves the device.
        EXPECT_EQ(file.fileName, "photo" + c.type);
        EXPECT_EQ(file.contentType, c.contentType);
        // The signature checks below read the first four bytes, so a shorter file has to stop the
        // test here.
        ASSERT_GE(file.content.size(), 4u);
        // JPEG data starts with the bytes FF D8. The casts are needed because a plain char may be
        // signed, and FF would then compare as -1.
        const bool isJpeg = static_cast<unsigned char>(file.content[0]) == 0xFF &&
                            static_cast<unsigned char>(file.content[1]) == 0xD8;
        // PNG data has the letters PNG right after its first byte, hence the offset of 1.
        const bool isPng = file.content.compare(1, 3, "PNG") == 0;
        EXPECT_EQ(isJpeg, c.jpeg);
        EXPECT_EQ(isPng, !c.jpeg);
        // Decoding the bytes again shows that the part holds a whole picture and not just a
        // matching signature.
        const std::shared_ptr<platform::Texture> decoded =
            platform::Texture::FromEncoded(file.content);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->Width(), 4);
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(stored->id, 57);
    }
}

TEST(RequestEndpointsTest, ResponsesAreReadIntoTheirRecords) {
    Exchange exchange;
    // The four answers are scripted up front by path, and each call below picks up its own.
    exchange.server.Script("/api/v1/bundles", {200, "[]"});
    exchange.server.Script(
        "/api/v1/sections",
        {200,
         R"([{"id":1,"title":"Фармакология","lessonCount":3},{"id":2,"title":"Первая помощь"}])"});
    exchange.server.Script(
        "/api/v1/profiles/15/progress",
        {200, R"({"profileId":15,"availableLessons":[1,2],"finishedGames":["g"]})"});
    exchange.server.Script("/api/v1/profiles/15/available-lessons/7/games/g/prompt", {200, ""});

    std::optional<std::vector<BundleModel>> bundles;
    exchange.Run([&](auto done) {
        // The result is captured by reference to outlive the call, and done by copy, since the
        // completion runs later, from a frame step. The value is stored before done is called, so
        // it is there when Run stops waiting.
        return RequestAPI::GetBundles([&bundles, done](auto b) {
            bundles = b;
            done();
        });
    });
    ASSERT_TRUE(bundles.has_value());  // an empty page is a success
    EXPECT_TRUE(bundles->empty());

    std::optional<std::vector<SectionModel>> sections;
    exchange.Run([&](auto done) {
        return RequestAPI::GetAllSections(
            [&sections, done](auto s) {
                sections = s;
                done();
            },
            0);
    });
    ASSERT_TRUE(sections.has_value());
    ASSERT_EQ(sections->size(), 2u);
    EXPECT_EQ((*sections)[0].title, "Фармакология");
    // The second section has no lessonCount in its answer and is still read as a record.
    EXPECT_EQ((*sections)[1].id, 2u);

    std::optional<ProgressModel> progress;
    exchange.Run([&](auto done) {
        return RequestAPI::GetProgress(15, [&progress, done](auto p) {
            progress = p;
            done();
        });
    });
    ASSERT_TRUE(progress.has_value());
    // The ids must keep the order in which the server sent them, since vectors are compared item
    // by item.
    EXPECT_EQ(progress->availableLessons, (std::vector<std::int64_t>{1, 2}));
    EXPECT_EQ(progress->finishedGames, (std::vector<std::string>{"g"}));

    std::optional<bool> bought;
    exchange.Run([&](auto done) {
        return RequestAPI::BuyPromt(7, "g", [&bought, done](bool ok) {
            bought = ok;
            done();
        });
    });
    // The scripted answer is a 200 with an empty body: a purchase is confirmed by its status, with
    // no record to read.
    EXPECT_EQ(bought, true);
    // The request's own body is empty as well, so the path carries all that the backend learns
    // about the purchase.
    EXPECT_EQ(exchange.server.Last().body, "");
}

TEST(RequestEndpointsTest, FailuresGiveEachEndpointsFailureValue) {
    LoggedErrors::Expect("error request: ");
    Exchange exchange;
    exchange.server.SetDefault({500, "{}"});
    // The outer optional tells whether the completion ran, the inner one is the result it got.
    // With a single level, a completion that never came would look the same as a reported failure.
    std::optional<std::optional<std::vector<LessonModel>>> lessons;
    exchange.Run([&](auto done) {
        return RequestAPI::GetLessonsBySectionId(
            [&lessons, done](auto l) {
                lessons = l;
                done();
            },
            1, 0);
    });
    ASSERT_TRUE(lessons.has_value());
    // A failed page is nullopt, not an empty list, so a caller can tell "no lessons" from "could
    // not load".
    EXPECT_FALSE(lessons->has_value());

    std::optional<bool> bought;
    exchange.Run([&](auto done) {
        return RequestAPI::BuyPromt(1, "g", [&bought, done](bool ok) {
            bought = ok;
            done();
        });
    });
    // Endpoints that report a bool give false. An outcome never set would fail here too, as an
    // empty optional does not equal false.
    EXPECT_EQ(bought, false);
}
