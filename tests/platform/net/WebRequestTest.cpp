/*
 * Sends real HTTP requests over loopback and compares what the caller sees with what the server
 * received. In most tests Exchange starts a small task on the frame loop's host, the task waits on
 * Send, and frames are stepped until it resumes; then the request's result and the server's record
 * are read. HttpClient is a single instance shared by the tests, so its time-outs must be put back
 * after a change, and its in-flight count must return to zero even when a request is abandoned.
 * Stalled and hanging servers are imitated with sockets that never answer.
 */
#include "platform/net/WebRequest.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "platform/core/Object.h"
#include "platform/net/HttpClient.h"
#include "support/ClosingHttpServer.h"
#include "support/ScriptedHttpServer.h"
#include "support/engine/FrameLoop.h"

namespace {

// Holds references, so the request and the flag must outlive the task. The flag is set after the
// wait, and thus stays false when the task is destroyed while waiting.
platform::FrameTask SendTask(platform::WebRequest& request, bool& finished) {
    co_await request.Send();
    finished = true;
}

// Sends `request` from a task and steps frames until the task has resumed.
void Exchange(FrameLoop& loop, platform::WebRequest& request) {
    bool finished = false;
    loop.Host().StartTask(SendTask(request, finished));
    // A failed ASSERT leaves this helper and not the calling test, whose own checks still run.
    ASSERT_TRUE(loop.StepUntil([&] { return finished; }));
    EXPECT_TRUE(request.IsDone());
}

// A loopback port that takes connections into the kernel's queue and never answers. With
// `full`, the queue is filled first, so a further connection attempt is never completed.
class SilentListener {
public:
    explicit SilentListener(bool full) {
        listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        // The port stays zero from the initialisation, so the kernel picks a free one, and
        // getsockname reads back which.
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener, full ? 0 : 16);
        socklen_t length = sizeof address;
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        // Runs when `full` is set. The listener then has a backlog of 0, which still leaves a
        // little room in the queue, so several connections are made to fill it. They are
        // non-blocking because a connect that finds the queue full would otherwise hang the
        // constructor.
        for (int i = 0; full && i < 3; ++i) {
            const int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            ::connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address);
            // Kept open until the destructor, so that the queue stays full for as long as the
            // listener lives.
            fillers.push_back(filler);
        }
    }
    // A copy would close the same descriptors a second time, by when they might belong to
    // something else.
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;
    ~SilentListener() {
        for (int filler : fillers) {
            ::close(filler);
        }
        ::close(listener);
    }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port); }

private:
    int listener = -1;
    int port = 0;
    std::vector<int> fillers;
};

// Puts the client's time-outs back whatever the test did.
struct TimeoutsRestorer {
    // Saved when the object is created, so it has to be declared before the test's first
    // SetTimeouts. The destructor also runs when an ASSERT returns early.
    platform::HttpTimeouts saved = platform::HttpClient::Instance().Timeouts();
    ~TimeoutsRestorer() { platform::HttpClient::Instance().SetTimeouts(saved); }
};

}  // namespace

TEST(WebRequestTest, TextResponseArrivesWithStatusHeadersAndBody) {
    ScriptedHttpServer server;
    // The reply is scripted for the path alone; the request below adds a query, which must still
    // reach the server in the target.
    server.Script("/hello", {200, "Привет, мир", "text/plain; charset=utf-8", {{"X-Trace", "42"}}});
    FrameLoop loop;

    platform::WebRequest request(server.BaseUrl() + "/hello?a=1");
    // A request that has not been sent yet already reports InProgress, so this value does not mean
    // that a transfer is running.
    EXPECT_EQ(request.Result(), platform::RequestResult::InProgress);
    Exchange(loop, request);

    EXPECT_EQ(request.Result(), platform::RequestResult::Success);
    EXPECT_EQ(request.ResponseCode(), 200);
    EXPECT_EQ(request.Text(), "Привет, мир");
    EXPECT_EQ(request.Error(), "");
    // Response headers are found whatever the case of the name: the server sent X-Trace.
    EXPECT_EQ(request.ResponseHeader("x-trace"), "42");
    EXPECT_EQ(request.ResponseHeader("Content-Type"), "text/plain; charset=utf-8");
    EXPECT_EQ(server.Last().target, "/hello?a=1");
    EXPECT_EQ(platform::HttpClient::Instance().InFlight(), 0u);
}

TEST(WebRequestTest, EachMethodCarriesItsBody) {
    struct Case {
        const char* method;
        std::optional<std::string> body;
        std::string expectedBody;
    };
    // An absent body is not the same as an empty one: SetBody is then not called at all, and POST,
    // PUT and DELETE must still complete and arrive with nothing in them.
    const Case cases[] = {
        {"GET", std::nullopt, ""},    {"POST", std::string("{\"a\":1}"), "{\"a\":1}"},
        {"POST", std::nullopt, ""},   {"PUT", std::string("{\"b\":[1,2]}"), "{\"b\":[1,2]}"},
        {"PUT", std::nullopt, ""},    {"DELETE", std::string("[{\"id\":7}]"), "[{\"id\":7}]"},
        {"DELETE", std::nullopt, ""}, {"PATCH", std::string("x"), "x"},
    };
    ScriptedHttpServer server;
    FrameLoop loop;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + (c.body ? " with a body" : " without a body"));
        platform::WebRequest request(server.BaseUrl() + "/echo", c.method);
        request.SetRequestHeader("Content-Type", "application/json");
        if (c.body) {
            request.SetBody(*c.body);
        }
        Exchange(loop, request);
        EXPECT_EQ(request.Result(), platform::RequestResult::Success);
        const ScriptedHttpServer::Received received = server.Last();
        EXPECT_EQ(received.method, c.method);
        EXPECT_EQ(received.body, c.expectedBody);
        EXPECT_EQ(received.Header("Content-Type"), "application/json");
        // libcurl can announce a body with Expect: 100-continue and wait for the server's consent
        // before sending it. The header must not go out.
        EXPECT_FALSE(received.HasHeader("Expect"));
    }
}

TEST(WebRequestTest, HeadersAreReplacedByNameAndLineBreaksAreRefused) {
    ScriptedHttpServer server;
    FrameLoop loop;
    platform::WebRequest request(server.BaseUrl() + "/h");
    request.SetRequestHeader("X-One", "first");
    // The same name in another case replaces the value and does not add a second header.
    request.SetRequestHeader("x-one", "second");
    // Written out as it stands, this value would end its line and start a header of its own. The
    // header is refused as a whole and not trimmed, so reading it back gives nothing.
    request.SetRequestHeader("X-Evil", "a\r\nX-Injected: yes");
    request.SetRequestHeader("X-Bad\nName", "v");
    EXPECT_EQ(request.RequestHeader("X-ONE"), "second");
    EXPECT_EQ(request.RequestHeader("X-Evil"), std::nullopt);
    Exchange(loop, request);

    const ScriptedHttpServer::Received received = server.Last();
    EXPECT_EQ(received.headers.count("X-One"), 1u);
    EXPECT_EQ(received.Header("X-One"), "second");
    EXPECT_FALSE(received.HasHeader("X-Injected"));
    EXPECT_FALSE(received.HasHeader("X-Evil"));
}

TEST(WebRequestTest, StatusesOfFourHundredAndAboveAreProtocolErrors) {
    struct Case {
        int status;
        platform::RequestResult result;
        std::string error;
    };
    // 399 and 400 are the two sides of the boundary. For an error status the error text is the
    // full status line, and for the others it is empty.
    const Case cases[] = {
        {200, platform::RequestResult::Success, ""},
        {201, platform::RequestResult::Success, ""},
        {399, platform::RequestResult::Success, ""},
        {400, platform::RequestResult::ProtocolError, "HTTP/1.1 400 Bad Request"},
        {404, platform::RequestResult::ProtocolError, "HTTP/1.1 404 Not Found"},
        {500, platform::RequestResult::ProtocolError, "HTTP/1.1 500 Internal Server Error"},
        {502, platform::RequestResult::ProtocolError, "HTTP/1.1 502 Bad Gateway"},
    };
    ScriptedHttpServer server;
    FrameLoop loop;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        server.Script("/status", {c.status, "{\"title\":\"x\"}"});
        platform::WebRequest request(server.BaseUrl() + "/status");
        Exchange(loop, request);
        EXPECT_EQ(request.Result(), c.result);
        EXPECT_EQ(request.ResponseCode(), c.status);
        EXPECT_EQ(request.Error(), c.error);
        // The error body stays readable: the backend's error records arrive this way.
        EXPECT_EQ(request.Text(), "{\"title\":\"x\"}");
    }
}

TEST(WebRequestTest, NothingListeningIsAConnectionErrorWithCodeZero) {
    FrameLoop loop;
    platform::WebRequest request(
        "http://127.0.0.1:" + std::to_string(ScriptedHttpServer::UnusedPort()) + "/x");
    Exchange(loop, request);
    // No response arrived, so there is no status to report and the code stays 0. That sets this
    // failure apart from an error status such as 404, which is a ProtocolError with its code.
    EXPECT_EQ(request.Result(), platform::RequestResult::ConnectionError);
    EXPECT_EQ(request.ResponseCode(), 0);
    EXPECT_FALSE(request.Error().empty());
    EXPECT_EQ(request.Text(), "");
}

TEST(WebRequestTest, MalformedUrlFailsWithoutHanging) {
    FrameLoop loop;
    // An empty URL, a scheme that is not served and text that is no URL. Failing early must still
    // resume the waiting task, or Exchange would give up on it.
    for (const std::string& url :
         {std::string(), std::string("ftp://127.0.0.1/x"), std::string("not a url")}) {
        SCOPED_TRACE(url);
        platform::WebRequest request(url);
        Exchange(loop, request);
        EXPECT_EQ(request.Result(), platform::RequestResult::ConnectionError);
        EXPECT_EQ(request.ResponseCode(), 0);
    }
}

TEST(WebRequestTest, MultipartFormSendsFieldsAndFileInOrder) {
    ScriptedHttpServer server;
    FrameLoop loop;
    // The zero byte would cut the data short if it were handled as a C string. The closing 0x0D
    // 0x0A looks like the line break that stands before a multipart boundary and must still count
    // as content.
    const platform::WebRequest::Bytes data = {0x89, 'P', 'N', 'G', 0x00, 0xFF, 0x0D, 0x0A};
    platform::WebRequest request(server.BaseUrl() + "/uploads", "POST");
    // A form field that happens to be called Content-Type. It travels as an ordinary part and must
    // not replace the request's real header, which carries the boundary.
    request.AddFormField("Content-Type", "multipart/form-data");
    request.AddFormFile("file", data, "photo.png", "image/png");
    Exchange(loop, request);

    const ScriptedHttpServer::Received received = server.Last();
    EXPECT_EQ(received.method, "POST");
    // rfind with position 0 asks whether the text starts with this prefix; the boundary after it
    // is not fixed, so it is not compared.
    EXPECT_EQ(received.Header("Content-Type").rfind("multipart/form-data; boundary=", 0), 0u);
    ASSERT_EQ(received.parts.size(), 2u);
    EXPECT_EQ(received.parts[0].name, "Content-Type");
    EXPECT_EQ(received.parts[0].fileName, "");
    EXPECT_EQ(received.parts[0].content, "multipart/form-data");
    EXPECT_EQ(received.parts[1].name, "file");
    EXPECT_EQ(received.parts[1].fileName, "photo.png");
    EXPECT_EQ(received.parts[1].contentType, "image/png");
    EXPECT_EQ(received.parts[1].content, std::string(data.begin(), data.end()));
}

TEST(WebRequestTest, BodyProcessorTakesTheBodyOrEndsWithDataProcessingError) {
    struct Case {
        const char* name;
        int status;
        std::string body;
        platform::RequestResult result;
        bool processed;
    };
    // `processed` tells a refused body from one that was never offered. The 404 carries the same
    // "42" that succeeds with 200, so the status alone keeps it from the processor.
    const Case cases[] = {
        {"a body the processor takes", 200, "42", platform::RequestResult::Success, true},
        {"a body it refuses", 200, "oops", platform::RequestResult::DataProcessingError, true},
        {"an error status never reaches it", 404, "42", platform::RequestResult::ProtocolError,
         false},
    };
    ScriptedHttpServer server;
    FrameLoop loop;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.Script("/value", {c.status, c.body, "text/plain"});
        platform::WebRequest request(server.BaseUrl() + "/value");
        bool processed = false;
        request.ProcessBodyWith([&processed](std::string& body) -> std::optional<std::string> {
            processed = true;
            if (body != "42") {
                return std::string("not the answer");
            }
            // The processor gets the body by reference and may replace it. Text then returns the
            // replacement, "taken", and not the "42" that arrived.
            body = "taken";
            return std::nullopt;
        });
        Exchange(loop, request);
        EXPECT_EQ(request.Result(), c.result);
        EXPECT_EQ(processed, c.processed);
        if (c.result == platform::RequestResult::Success) {
            EXPECT_EQ(request.Text(), "taken");
        }
        if (c.result == platform::RequestResult::DataProcessingError) {
            EXPECT_EQ(request.Error(), "not the answer");
        }
    }
}

TEST(WebRequestTest, RequestAbandonedWithItsTaskLeavesTheClientWorking) {
    ScriptedHttpServer server;
    server.Script("/slow", {200, "late", "text/plain", {}, 0.5});
    FrameLoop loop;

    bool finished = false;
    auto abandoned = std::make_unique<platform::WebRequest>(server.BaseUrl() + "/slow");
    loop.Host().StartTask(SendTask(*abandoned, finished));
    // Enough frames to hand the transfer to the client, with the answer still outstanding, as the
    // two counts below show.
    loop.StepFrames(3);
    EXPECT_EQ(platform::HttpClient::Instance().InFlight(), 1u);
    EXPECT_EQ(loop.Engine().Tasks().TasksWaitingOnRequests(), 1u);

    // The host goes away: its task dies, then the request it was sending.
    loop.Host().GetObject().SetActive(false);
    // The task must be gone by now, because its coroutine refers to this request. Destroying the
    // request leaves no transfer in the client, and the frames stepped afterwards must not resume
    // anything.
    abandoned.reset();
    EXPECT_EQ(platform::HttpClient::Instance().InFlight(), 0u);
    EXPECT_EQ(loop.Engine().Tasks().TasksWaitingOnRequests(), 0u);
    loop.StepFrames(3);
    EXPECT_FALSE(finished);

    // Exchange starts its task on this same host, so the host is switched on again first.
    loop.Host().GetObject().SetActive(true);
    platform::WebRequest next(server.BaseUrl() + "/fast");
    Exchange(loop, next);
    EXPECT_EQ(next.Result(), platform::RequestResult::Success);
}

TEST(WebRequestTest, DestroyingTheRequestInsideItsTaskRemovesTheTransfer) {
    ScriptedHttpServer server;
    server.Script("/slow", {200, "late", "text/plain", {}, 0.5});
    FrameLoop loop;
    bool finished = false;
    // Here the request lives inside the coroutine, so destroying the task destroys the request
    // too. The URL is taken by value because the caller's temporary string is gone when the task
    // runs on in later frames.
    const auto task = [](std::string url, bool& done) -> platform::FrameTask {
        platform::WebRequest request(url);
        co_await request.Send();
        done = true;
    };
    loop.Host().StartTask(task(server.BaseUrl() + "/slow", finished));
    loop.StepFrames(2);
    EXPECT_EQ(platform::HttpClient::Instance().InFlight(), 1u);
    // The count falls from 1 to 0 without another frame: the transfer is removed by the request's
    // destruction and not at the next step.
    loop.Host().StopAllTasks();
    EXPECT_EQ(platform::HttpClient::Instance().InFlight(), 0u);
    loop.StepFrames(2);
    EXPECT_FALSE(finished);
}

TEST(WebRequestTest, SequentialRequestsReuseTheConnection) {
    ScriptedHttpServer server;
    ScriptedHttpServer::Reply reply;
    reply.keepAlive = true;
    server.SetDefault(reply);
    FrameLoop loop;
    for (int i = 0; i < 3; ++i) {
        platform::WebRequest request(server.BaseUrl() + "/again");
        Exchange(loop, request);
        EXPECT_EQ(request.Result(), platform::RequestResult::Success);
    }
    const std::vector<ScriptedHttpServer::Received> requests = server.Requests();
    // Must hold before the three entries are indexed below.
    ASSERT_EQ(requests.size(), 3u);
    // The client's port identifies the connection, as a new connection would normally come from
    // another port.
    EXPECT_EQ(requests[0].remotePort, requests[1].remotePort);
    EXPECT_EQ(requests[1].remotePort, requests[2].remotePort);
}

// The server reads the POST and hangs up. libcurl takes that, on a kept-alive connection, for a
// connection that died idle and sends the POST again; marked never-resend, it goes out once.
TEST(WebRequestTest, NeverResendPostReachesAServerThatHangsUpOnce) {
    struct Case {
        bool neverResend;
        std::size_t postsReceived;
    };
    // The second number is how often the POST must arrive: twice by default, the original and
    // libcurl's repeat, and once when it is marked never-resend.
    for (const Case& c : {Case{false, 2}, Case{true, 1}}) {
        SCOPED_TRACE(c.neverResend ? "never resend" : "default");
        ClosingHttpServer server;
        FrameLoop loop;
        // Leaves a kept-alive connection behind for the POST to reuse. On a fresh connection the
        // hang-up would not be taken for an idle one that had died, and the default case would not
        // show a repeat.
        platform::WebRequest warm(server.BaseUrl() + "/warm");
        Exchange(loop, warm);
        ASSERT_EQ(warm.Result(), platform::RequestResult::Success);

        platform::WebRequest buy(server.BaseUrl() + "/buy", "POST");
        buy.SetBody(std::string("{}"));
        buy.SetNeverResend(c.neverResend);
        Exchange(loop, buy);
        // The caller sees the same failure in both cases, so the server's record is what tells
        // them apart.
        EXPECT_EQ(buy.Result(), platform::RequestResult::ConnectionError);
        EXPECT_EQ(buy.ResponseCode(), 0);

        std::size_t posts = 0;
        for (const std::string& request : server.Requests()) {
            posts += request == "POST /buy" ? 1 : 0;
        }
        EXPECT_EQ(posts, c.postsReceived);
    }
}

TEST(WebRequestTest, ConfiguredTimeoutsEndAStalledAnswerAndAnUnansweredConnect) {
    struct Case {
        const char* name;
        bool queueFull;
        platform::HttpTimeouts timeouts;
        std::size_t bodyBytes;
    };
    // Bytes sent at the start must not keep a silent answer alive past the time-out.
    const Case cases[] = {
        {"answer to a GET stalls", false, {30, 1}, 0},
        {"answer to a POST stalls", false, {30, 1}, 4000},
        {"connect hangs", true, {1, 30}, 0},
    };
    TimeoutsRestorer restore;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SilentListener server(c.queueFull);
        platform::HttpClient::Instance().SetTimeouts(c.timeouts);
        FrameLoop loop;
        platform::WebRequest request(server.BaseUrl() + "/slow", c.bodyBytes > 0 ? "POST" : "GET");
        if (c.bodyBytes > 0) {
            request.SetBody(std::string(c.bodyBytes, 'x'));
        }
        const auto start = std::chrono::steady_clock::now();
        Exchange(loop, request);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(request.Result(), platform::RequestResult::ConnectionError);
        EXPECT_EQ(request.ResponseCode(), 0);
        // The lower bound shows that the request waited for its limit and did not fail at once.
        // The upper one leaves room for a slow machine yet stays far below 30.
        EXPECT_GE(seconds, 0.9);
        EXPECT_LT(seconds, 2.5);
    }
}

TEST(WebRequestTest, UnusableTimeoutsKeepTheOnesInForce) {
    TimeoutsRestorer restore;
    platform::HttpClient& client = platform::HttpClient::Instance();
    client.SetTimeouts({2, 3});
    // Zero, negative, not-a-number and infinite values are refused, so after both calls the pair 2
    // and 3 is still in force.
    client.SetTimeouts({0, -1});
    client.SetTimeouts({std::nan(""), std::numeric_limits<double>::infinity()});
    EXPECT_EQ(client.Timeouts(), (platform::HttpTimeouts{2, 3}));
    // The connect limit keeps fractions, 0.25 seconds becoming 250 milliseconds. The stall limit
    // is in whole seconds, and 0.2 becomes 1 and not 0.
    client.SetTimeouts({0.25, 0.2});
    EXPECT_EQ(client.ConnectTimeoutMs(), 250);
    EXPECT_EQ(client.StallSeconds(), 1);
    // Usable but huge values are accepted and capped: the stall limit stops at 3600 seconds.
    client.SetTimeouts({1e9, 1e9});
    EXPECT_EQ(client.StallSeconds(), 3600);
}
