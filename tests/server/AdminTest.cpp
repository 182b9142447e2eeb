/*
 * Tests the server's admin side and its edges: scripted faults, the request log, reset, analytics
 * storage, size limits and ranged media. Faults are queued by a POST and consumed by later
 * matching requests, so the order of calls within a test decides which request meets which fault.
 * Most checks go through the fixture's HTTP client. Truncated answers are read through a plain
 * socket instead, because the client reports them as failed and gives no bytes to compare.
 */
#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "MediaGenerator.h"
#include "ServerFixture.h"

namespace {

class AdminTest : public ServerFixture {
protected:
    // Sends one request on a fresh connection and reads until the server closes it.
    std::string RawExchange(const std::string& request) {
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(server->Port()));
        inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
        std::string answer;
        // A failed connection or a partial write leaves the answer empty, which the caller notices
        // when it finds no header end.
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            write(fd, request.data(), request.size()) == static_cast<ssize_t>(request.size())) {
            char buffer[4096];
            // A read of 0 means the server closed the connection and a negative one means an
            // error, and both end the loop. The request must therefore ask for the connection to
            // be closed, or the loop could wait on a kept-alive one.
            for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;) {
                answer.append(buffer, static_cast<std::size_t>(got));
            }
        }
        close(fd);
        return answer;
    }
};

TEST_F(AdminTest, ScriptedFaultsAnswerTheNextMatchingRequests) {
    std::string token = SignInByPhone("+79165550001");
    // The fault is given without a query string yet must match requests that carry one. It serves
    // two requests and is then used up, so the third gets the real answer.
    auto added = Send("POST", "/__admin/faults",
                      {{"method", "GET"},
                       {"path", "/api/v1/sections"},
                       {"times", 2},
                       {"status", 502},
                       {"body", "<html>bad gateway</html>"},
                       {"contentType", "text/html"}});
    ASSERT_EQ(added->status, 200);
    for (int i = 0; i < 2; ++i) {
        auto faulted = Get("/api/v1/sections?sort=positionIndex,asc&page=0", token);
        ASSERT_TRUE(faulted);
        EXPECT_EQ(faulted->status, 502);
        EXPECT_EQ(faulted->body, "<html>bad gateway</html>");
        EXPECT_EQ(faulted->get_header_value("Content-Type"), "text/html");
    }
    EXPECT_EQ(Get("/api/v1/sections?sort=positionIndex,asc&page=0", token)->status, 200);

    // With no count given, a fault applies once: the next request is dropped and the one after it
    // succeeds.
    Send("POST", "/__admin/faults", {{"path", "/api/v1/bundles"}, {"drop", true}});
    auto dropped = Get("/api/v1/bundles", token);
    EXPECT_FALSE(dropped) << "the connection closes without an answer";
    EXPECT_EQ(Get("/api/v1/bundles", token)->status, 200);

    Send("POST", "/__admin/faults", {{"path", "/api/v1/bundles"}, {"delayMs", 300}});
    // The clock starts after the fault is queued, so only the delayed request is measured.
    auto start = std::chrono::steady_clock::now();
    auto delayed = Get("/api/v1/bundles", token);
    EXPECT_EQ(delayed->status, 200) << "a delay alone keeps the real answer";
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));

    // Bad fault descriptions are refused when posted: a path without a leading slash, a negative
    // cut, and a stall of 2^30 ms, which is about twelve days.
    EXPECT_EQ(Send("POST", "/__admin/faults", {{"path", "no-slash"}})->status, 400);
    EXPECT_EQ(Send("POST", "/__admin/faults", {{"path", "/x"}, {"truncateAt", -1}})->status, 400);
    EXPECT_EQ(Send("POST", "/__admin/faults", {{"path", "/x"}, {"stallMs", 1 << 30}})->status, 400);
}

TEST_F(AdminTest, FaultsCutAnswersShortAfterAnnouncingTheirLength) {
    std::string token = SignInByPhone("+79165550004");
    // The full answer is taken before any fault is queued and serves as the reference for both
    // length and content. The size check makes sure that a cut at 12 bytes really shortens it.
    std::string whole = Get("/api/v1/bundles", token)->body;
    ASSERT_GT(whole.size(), 40u);
    const std::string request =
        "GET /api/v1/bundles HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer " + token +
        "\r\nConnection: close\r\n\r\n";
    // One truncation: the fault to post, less its path, and the bytes expected after the headers.
    struct Case {
        const char* name;
        Json fault;
        std::string body;
    };
    // A cut applies to the real answer or to a scripted one. The scripted body [{"id":1}] has 10
    // bytes, so a cut at 5 leaves [{"id while the header still announces 10. A cut at 0 sends
    // headers alone.
    const Case cases[] = {
        {"the real answer", {{"truncateAt", 12}}, whole.substr(0, 12)},
        {"a scripted answer",
         {{"truncateAt", 5}, {"status", 200}, {"body", "[{\"id\":1}]"}},
         "[{\"id"},
        {"headers only", {{"truncateAt", 0}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json fault = c.fault;
        fault["path"] = "/api/v1/bundles";
        ASSERT_EQ(Send("POST", "/__admin/faults", fault)->status, 200);
        std::string answer = RawExchange(request);
        auto split = answer.find("\r\n\r\n");
        ASSERT_NE(split, std::string::npos) << answer;
        // The announced length is that of the uncut body: the scripted one if the fault has a
        // body, otherwise the real answer.
        std::size_t announced =
            c.fault.contains("body") ? c.fault["body"].get<std::string>().size() : whole.size();
        EXPECT_NE(answer.find("Content-Length: " + std::to_string(announced)), std::string::npos)
            << answer;
        // The four skipped characters are the blank line that ends the headers. The assertion
        // above guarantees that the position is valid.
        EXPECT_EQ(answer.substr(split + 4), c.body);
    }

    Send("POST", "/__admin/faults",
         {{"path", "/api/v1/bundles"}, {"truncateAt", 3}, {"stallMs", 300}});
    auto start = std::chrono::steady_clock::now();
    // Three bytes arrive and the rest never does, so the client returns no result. The stall must
    // hold that failure back for at least 300 ms.
    EXPECT_FALSE(Get("/api/v1/bundles", token)) << "a client sees a broken answer";
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
    EXPECT_EQ(Get("/api/v1/bundles", token)->body, whole);
}

TEST_F(AdminTest, RequestLogMasksSecrets) {
    // Remembers where the log stands so that the later query returns this test's requests. The
    // bound is inclusive: the first entry returned has exactly this index.
    std::int64_t since = Body(Get("/__admin/requests"))["next"];
    std::string token = SignInByPhone("+79165550002");
    Send("POST", "/api/v1/authenticate",
         {{"username", "demo@medlearn.local"}, {"password", "hunter22"}});
    Get("/api/v1/bundles", token);
    Json log = Body(Get("/__admin/requests?since=" + std::to_string(since)));
    // The whole log is searched as text, so a secret would be found wherever it was recorded, in a
    // header, a body or a path.
    std::string text = JsonText::Dump(log);
    EXPECT_EQ(text.find(token), std::string::npos);
    EXPECT_EQ(text.find("hunter22"), std::string::npos);
    // The password attempt and the bundle request make two entries, and the SMS sign-in supplies
    // the rest.
    ASSERT_GE(log["requests"].size(), 4u);
    const Json& last = log["requests"].back();
    EXPECT_EQ(last["method"], "GET");
    EXPECT_EQ(last["path"], "/api/v1/bundles");
    EXPECT_EQ(last["headers"]["Authorization"], "Bearer ***");
    EXPECT_EQ(log["requests"][0]["index"], since);
}

TEST_F(AdminTest, ResetRestoresTheSeededState) {
    std::string token = SignInByPhone("+79165550003");
    Json seeded = Body(Get("/__admin/profiles?phone=%2B79990000001"));
    ASSERT_EQ(seeded["status"], "ACTIVE");
    // Changes the seeded balance first, so that equality after the reset shows the value was
    // really restored.
    Send("PATCH", "/__admin/profiles/" + std::to_string(seeded["id"].get<std::int64_t>()),
         {{"balance", 1}});
    ASSERT_EQ(Send("POST", "/__admin/reset", nullptr)->status, 200);
    Json reseeded = Body(Get("/__admin/profiles?phone=%2B79990000001"));
    // Seeded document photos get new random names too.
    for (Json* profile : {&seeded, &reseeded}) {
        // The random path is removed from both copies, so the remaining fields, ids included, can
        // be compared as a whole.
        ASSERT_EQ((*profile)["uploads"].size(), 1u);
        (*profile)["uploads"][0].erase("path");
    }
    EXPECT_EQ(reseeded, seeded);
    // The token belonged to a user the reset removed, so it no longer authenticates and the answer
    // is 401.
    EXPECT_EQ(Get("/api/v1/profiles/current", token)->status, 401) << "users made since are gone";
    EXPECT_EQ(Get("/__admin/profiles?phone=%2B79165550003")->status, 404);
}

TEST_F(AdminTest, AnalyticsBatchesAreStoredInOrder) {
    Json event = {{"name", "view_lesson"},
                  {"params", {{"lessonId", 301}}},
                  {"time", "2024-05-01T10:00:00Z"},
                  {"app",
                   {{"version", "0.1.0"},
                    {"platform", "linux"},
                    {"installMode", "dev"},
                    {"reachability", "wifi"}}}};
    Json second = event;
    second["name"] = "leave_lesson";
    auto stored = Send("POST", "/analytics/batch", {{"events", {event, second}}});
    ASSERT_EQ(stored->status, 200);
    EXPECT_EQ(Body(stored), Json({{"stored", 2}}));
    Send("POST", "/analytics/batch", {{"events", {event}}});
    // An event without a name is refused and must leave nothing behind: the stored total stays at
    // 2 + 1 = 3.
    EXPECT_EQ(
        Send("POST", "/analytics/batch", {{"events", {{{"params", Json::object()}}}}})->status,
        400);

    Json events = Body(Get("/__admin/events"))["events"];
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]["name"], "view_lesson");
    EXPECT_EQ(events[1]["name"], "leave_lesson");
    // Events sent together share a batch number, and the next accepted batch gets the following
    // one.
    EXPECT_EQ(events[0]["batch"], events[1]["batch"]);
    EXPECT_EQ(events[2]["batch"], events[0]["batch"].get<int>() + 1);
    EXPECT_EQ(events[0]["app"]["platform"], "linux");
}

TEST_F(AdminTest, OversizedBodiesAndUnknownPathsGetProblemBodies) {
    // The user name alone is 70 * 1024 = 71680 bytes, enough to pass the body limit. The refusal
    // must still carry a problem body that names the path.
    auto large = Send("POST", "/api/v1/authenticate", {{"username", std::string(70 * 1024, 'a')}});
    ASSERT_TRUE(large);
    EXPECT_EQ(large->status, 413);
    EXPECT_EQ(Body(large)["path"], "/api/v1/authenticate");
    auto missing = Get("/api/v1/nothing-here");
    EXPECT_EQ(missing->status, 404);
    EXPECT_EQ(Body(missing)["status"], 404);
}

TEST_F(AdminTest, VideoIsServedInRanges) {
    std::filesystem::create_directories(dataDir / "media" / "video");
    std::string content(1000, '\0');
    for (std::size_t i = 0; i < content.size(); ++i) {
        // The pattern repeats only after 251 bytes, so a range that starts a few bytes off would
        // not match the expected slice.
        content[i] = static_cast<char>(i % 251);
    }
    MediaGenerator::Write(dataDir / "media" / "video" / "demo.mp4", content);
    // Both ends of a byte range are inclusive, so 100-199 is 100 bytes, equal to substr(100, 100).
    auto part = Client().Get("/media/video/demo.mp4", httplib::Headers{{"Range", "bytes=100-199"}});
    ASSERT_TRUE(part);
    EXPECT_EQ(part->status, 206);
    EXPECT_EQ(part->get_header_value("Content-Range"), "bytes 100-199/1000");
    EXPECT_EQ(part->get_header_value("Accept-Ranges"), "bytes");
    EXPECT_EQ(part->body, content.substr(100, 100));
    auto whole = Client().Get("/media/video/demo.mp4");
    EXPECT_EQ(whole->status, 200);
    EXPECT_EQ(whole->body, content);
    // The database lies beside the media directory, and a path that climbs out to it must answer
    // 404.
    EXPECT_EQ(Client().Get("/media/../medlearn.db")->status, 404);

    // Only files come in ranges: a problem body or an API answer goes whole, readable.
    for (const char* path : {"/media/video/missing.mp4", "/api/v1/bundles", "/nothing-here"}) {
        // Bytes 10 to 40 of a JSON body would not parse, so reading "status" from it shows that
        // the range was ignored. The bundle request carries no token and so yields a problem body
        // too.
        auto whole = Client().Get(path, httplib::Headers{{"Range", "bytes=10-40"}});
        ASSERT_TRUE(whole);
        EXPECT_NE(whole->status, 206) << path;
        EXPECT_TRUE(Body(whole).contains("status")) << path << ": " << whole->body;
    }
}

}  // namespace
