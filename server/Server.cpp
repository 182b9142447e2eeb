/*
 * Builds the services, connects them to HTTP routes and runs the listener on a thread of its own.
 * Start() calls Open(), which creates the services in dependency order and registers the routes
 * once, and then binds the port. A request passes through the router, then for most profile and
 * catalogue routes through Signed() or Own(), and ends in a service method. The router's use of
 * one shared mutex serialises the services, apart from media files. Stop() ends the listener and
 * waits for the background threads.
 */
#include "Server.h"

#include <chrono>
#include <iostream>

#include "ContentBuilder.h"
#include "Crypto.h"
#include "DemoVideo.h"
#include "ErrorBody.h"
#include "PrivateFiles.h"
#include "ShopCredentials.h"

#ifndef MEDLEARN_DEMO_VIDEO_SCRIPT
// Used only when the build does not define the script's location.
#define MEDLEARN_DEMO_VIDEO_SCRIPT "make-demo-video.sh"
#endif

// The parameter is moved from first and hides the member, hence `this->options` afterwards.
// Members are initialised in declaration order, so `options` must be declared ahead of mediaDir
// and router.
Server::Server(ServerOptions options)
    : options(std::move(options)),
      mediaDir(this->options.dataDir / "media"),
      router(http, lock, faults, log, this->options.bodyLimitBytes) {}

Server::~Server() {
    // Destroying a std::thread that is still joinable ends the process, so the threads must be
    // joined first.
    Stop();
}

std::string Server::BaseUrl() const {
    // An IPv6 host needs brackets to keep its colons apart from the port: "::1" becomes "[::1]".
    // The port is the one actually bound, so the result is meaningful only after Start() has set
    // it.
    std::string host =
        options.host.find(':') != std::string::npos ? "[" + options.host + "]" : options.host;
    return "http://" + host + ":" + std::to_string(port);
}

bool Server::OpenServices() {
    if (!Crypto::Init()) {
        std::cerr << "server: libsodium failed to start\n";
        return false;
    }
    // Comes before the first folder and the database file are created; set later, it could not
    // apply to them.
    PrivateFiles::KeepNewFilesPrivate();
    std::string error;
    if (!PrivateFiles::CreateFolder(options.dataDir, error) ||
        !PrivateFiles::CreateFolder(mediaDir / "uploads", error)) {
        std::cerr << "server: cannot create " << mediaDir << ": " << error << "\n";
        return false;
    }
    PrivateFiles::Tighten(options.dataDir);
    // The schema must exist before the services below are built, since token expiry and seeding
    // already work on the database.
    db = Database::Open(options.dataDir / "medlearn.db");
    if (!db || !db->CreateSchema()) {
        return false;
    }
    auto credentials = ShopCredentials::Load(options.shopCredentialsFile, options.dataDir);
    if (!credentials) {
        return false;
    }
    media = std::make_unique<MediaFiles>(mediaDir);
    // Profiles keeps references to the database, options and media, so those come first and must
    // not be replaced while it lives. The later services are in turn given *profiles.
    profiles = std::make_unique<Profiles>(*db, options, *media, mediaDir / "uploads");
    accounts = std::make_unique<Accounts>(*db, *profiles, options, clock);
    if (!accounts->ExpireOldTokens()) {
        return false;
    }
    catalogue = std::make_unique<Catalogue>(*db, *profiles, *media, options);
    payments = std::make_unique<Payments>(*db, *profiles, *credentials);
    analytics = std::make_unique<Analytics>(*db);
    // Admin gets the reset as a callback, so it can restore the demo content without knowing
    // Server.
    admin = std::make_unique<Admin>(
        *accounts, *profiles, faults, log, [this] { return ResetToSeed(); }, DemoVideoFile());
    // Content is written only if the "seeded" entry is missing, so a database that has it keeps
    // its data over a restart.
    if (options.seed && !db->Meta("seeded")) {
        if (!ContentBuilder(*db, options, options.dataDir).Seed()) {
            return false;
        }
        std::cerr << "server: demo content written to " << options.dataDir << "\n";
    }
    return true;
}

// Reached from an admin route, which already holds the server's lock; locking it again here would
// deadlock. Faults, SMS codes and uploaded files go first, then the database is emptied and
// refilled. Folder errors are not reported: the result reflects only the database steps, and
// seeding is skipped if clearing fails.
bool Server::ResetToSeed() {
    faults.Clear();
    accounts->ForgetSmsCodes();
    std::error_code error;
    // Only the uploads folder is removed; the rest of the media folder stays. The folder is made
    // again at once so that later uploads have a place to go.
    std::filesystem::remove_all(mediaDir / "uploads", error);
    std::string reason;
    PrivateFiles::CreateFolder(mediaDir / "uploads", reason);
    return db->Clear() && ContentBuilder(*db, options, options.dataDir).Seed();
}

std::filesystem::path Server::DemoVideoFile() const {
    // Maps the URL path to a file: "/media/a/b.mp4" becomes a/b.mp4 under mediaDir. The prefix
    // must go, because appending a path with a leading slash would discard mediaDir altogether.
    // The constant has to begin with "/media/".
    return mediaDir /
           std::string(ContentBuilder::kDemoVideoPath).substr(std::string("/media/").size());
}

// Returns a handler that looks up the caller anew on each request and passes the profile id on.
// Without a caller the answer is 401 and the inner handler does not run. The lookup uses
// `accounts` under the lock that the router holds for Api and Upload routes.
Router::Handler Server::Signed(std::function<Reply(const Call&, std::int64_t)> handler) {
    return [this, handler = std::move(handler)](const Call& call) {
        auto caller = accounts->Caller(call.request);
        if (!caller) {
            return ErrorBody{401,
                             "Full authentication is required to access this resource",
                             "",
                             "unauthorized",
                             "error.http.401",
                             {}}
                .ToReply(call.request.path);
        }
        return handler(call, *caller);
    };
}

// For routes whose first captured group is a profile id. Signed() goes first, so an unknown caller
// gets 401 and a known one asking for another profile gets 403.
Router::Handler Server::Own(std::function<Reply(const Call&, std::int64_t)> handler) {
    return Signed([handler = std::move(handler)](const Call& call, std::int64_t caller) {
        auto pathId = JsonText::ParseInt64(call.Match(1));
        // The pattern admits digits of any length, so a number that cannot be parsed is refused in
        // the same way as a foreign id.
        if (!pathId || *pathId != caller) {
            return ErrorBody{403,       "Access denied: the profile belongs to another user",
                             "profile", "accessdenied",
                             "",        {}}
                .ToReply(call.request.path);
        }
        return handler(call, caller);
    });
}

void Server::AddRoutes() {
    using Access = Router::Access;
    const std::string api = "/api/v1";
    // The handlers below capture these references to the objects themselves, so the services must
    // already exist and must stay in place while routes can be called.
    Profiles& p = *profiles;
    Accounts& a = *accounts;
    Catalogue& c = *catalogue;
    Payments& pay = *payments;

    // The sign-in routes are not wrapped in Signed(), since a client has no token before they
    // succeed.
    router.Add("POST", api + "/authenticate/sms/request", Access::Api,
               [&a](const Call& call) { return a.RequestSms(call); });
    router.Add("POST", api + "/authenticate/sms/validate", Access::Api,
               [&a](const Call& call) { return a.ValidateSms(call); });
    router.Add("POST", api + "/authenticate", Access::Api,
               [&a](const Call& call) { return a.Authenticate(call); });
    router.Add("POST", api + "/register", Access::Api,
               [&a](const Call& call) { return a.Register(call); });

    router.Add("GET", api + "/profiles/current", Access::Api,
               Signed([&p](const Call& call, std::int64_t me) { return p.Current(call, me); }));
    router.Add("PUT", api + "/profiles", Access::Api,
               Signed([&p](const Call& call, std::int64_t me) { return p.Update(call, me); }));
    // Upload access skips the router's ordinary body bound; the payload limit set in Open()
    // applies instead.
    router.Add("POST", api + "/uploads", Access::Upload,
               Signed([&p](const Call& call, std::int64_t me) { return p.Upload(call, me); }));
    router.Add("POST", api + R"(/profiles/(-?\d+)/uploads)", Access::Api,
               Own([&p](const Call& call, std::int64_t me) { return p.Attach(call, me); }));
    router.Add("DELETE", api + R"(/profiles/(-?\d+)/uploads)", Access::Api,
               Own([&p](const Call& call, std::int64_t me) { return p.Detach(call, me); }));
    router.Add("GET", api + "/organizations", Access::Api,
               Signed([&p](const Call& call, std::int64_t) { return p.Organizations(call); }));
    // The code is matched by (.+), so it may contain slashes, unlike the ids below that stop at
    // the next one.
    router.Add("POST", api + R"(/profiles/(-?\d+)/organizations/(.+))", Access::Api,
               Own([&p](const Call& call, std::int64_t me) {
                   return p.RedeemCode(call, me, call.Match(2));
               }));

    router.Add("GET", api + "/sections", Access::Api,
               Signed([&c](const Call& call, std::int64_t) { return c.Sections(call); }));
    router.Add("GET", api + "/lessons", Access::Api,
               Signed([&c](const Call& call, std::int64_t) { return c.Lessons(call); }));
    router.Add("GET", api + "/bundles", Access::Api,
               Signed([&c](const Call& call, std::int64_t) { return c.Bundles(call); }));
    router.Add("GET", api + R"(/profiles/(-?\d+)/progress)", Access::Api,
               Own([&c](const Call& call, std::int64_t me) { return c.GetProgress(call, me); }));
    router.Add("PUT", api + R"(/profiles/(-?\d+)/progress)", Access::Api,
               Own([&c](const Call& call, std::int64_t me) { return c.PutProgress(call, me); }));
    // The lesson group cannot contain a slash, so this pattern does not swallow the longer hint
    // path that follows, and the order of the two does not matter.
    router.Add("POST", api + R"(/profiles/(-?\d+)/available-lessons/([^/]+))", Access::Api,
               Own([&c](const Call& call, std::int64_t me) {
                   return c.BuyLesson(call, me, call.Match(2));
               }));
    router.Add("POST", api + R"(/profiles/(-?\d+)/available-lessons/([^/]+)/games/([^/]+)/prompt)",
               Access::Api, Own([&c](const Call& call, std::int64_t me) {
                   return c.BuyHint(call, me, call.Match(2), call.Match(3));
               }));

    router.Add("POST", "/api/v3/payments", Access::Api,
               [&pay](const Call& call) { return pay.Create(call); });
    router.Add("GET", R"(/api/v3/payments/([^/]+))", Access::Api,
               [&pay](const Call& call) { return pay.Get(call, call.Match(1)); });
    router.Add("GET", R"(/payments/confirm/([^/]+))", Access::Api,
               [&pay](const Call& call) { return pay.ConfirmationPage(call, call.Match(1)); });
    // One method settles both outcomes: true for pay, false for cancel. The admin routes pass the
    // same flag to AdminDecide().
    router.Add("POST", R"(/payments/confirm/([^/]+)/pay)", Access::Api,
               [&pay](const Call& call) { return pay.Decide(call, call.Match(1), true); });
    router.Add("POST", R"(/payments/confirm/([^/]+)/cancel)", Access::Api,
               [&pay](const Call& call) { return pay.Decide(call, call.Match(1), false); });

    Analytics& events = *analytics;
    router.Add("POST", "/analytics/batch", Access::Api,
               [&events](const Call& call) { return events.StoreBatch(call); });

    MediaFiles& files = *media;
    // The only route served without the lock, so several files can be sent at the same time as
    // other requests are handled.
    router.Add("GET", R"(/media/(.+))", Access::Files,
               [&files](const Call& call) { return files.Serve(call); });

    // With the option off, admin paths are not registered at all and get the same 404 as any
    // unknown path.
    if (!options.admin) {
        return;
    }
    Admin& ad = *admin;
    // The prefix must match the one the router's error handler tests for; changing it in one place
    // only would put unmatched admin calls into the request log.
    auto add = [this](const std::string& method, const std::string& path, Router::Handler h) {
        router.Add(method, "/__admin" + path, Router::Access::Admin, std::move(h));
    };
    add("GET", "/health", [&ad](const Call& call) { return ad.Health(call); });
    add("GET", "/sms", [&ad](const Call& call) { return ad.Sms(call); });
    add("GET", "/profiles", [&ad](const Call& call) { return ad.FindProfile(call); });
    add("PATCH", R"(/profiles/(-?\d+))", [&ad](const Call& call) { return ad.PatchProfile(call); });
    add("DELETE", R"(/profiles/(-?\d+)/tokens)",
        [&ad](const Call& call) { return ad.RevokeTokens(call); });
    add("POST", "/faults", [&ad](const Call& call) { return ad.AddFault(call); });
    add("DELETE", "/faults", [&ad](const Call& call) { return ad.ClearFaults(call); });
    add("GET", "/requests", [&ad](const Call& call) { return ad.Requests(call); });
    add("POST", "/reset", [&ad](const Call& call) { return ad.Reset(call); });
    add("GET", "/payments", [&pay](const Call& call) { return pay.AdminList(call); });
    add("POST", R"(/payments/([^/]+)/confirm)",
        [&pay](const Call& call) { return pay.AdminDecide(call, call.Match(1), true); });
    add("POST", R"(/payments/([^/]+)/cancel)",
        [&pay](const Call& call) { return pay.AdminDecide(call, call.Match(1), false); });
    add("GET", "/events", [&events](const Call& call) { return events.AdminList(call); });
}

bool Server::Open() {
    // Set only at the end, once routes are registered. If binding fails afterwards, another
    // Start() tries the port again without adding each route twice.
    if (opened) {
        return true;
    }
    if (!OpenServices()) {
        return false;
    }
    AddRoutes();
    router.InstallErrorHandler();
    // Multipart framing comes on top of the file itself.
    http.set_payload_max_length(options.uploadLimitBytes + 64 * 1024);
    // After 1000 requests the library closes a connection, and the client has to open another.
    http.set_keep_alive_max_count(1000);
    // An answer goes out in more than one write (headers, then body); with Nagle's algorithm
    // the second waits for the client's delayed acknowledgement, about 40 ms, on every
    // request after the first on a kept-alive connection.
    http.set_tcp_nodelay(true);
    // The library takes ownership of the pool. A worker stays with its connection while it is kept
    // alive, and scripted delays sleep on it, so 32 such connections at once leave others waiting.
    http.new_task_queue = [] { return new httplib::ThreadPool(32); };
    opened = true;
    return true;
}

bool Server::Start() {
    if (running) {
        return true;
    }
    if (!Open()) {
        return false;
    }
    // Port 0 lets the system choose a free port, so the result is kept in `port` and options.port
    // stays 0. Either way of binding yields a value not above zero on failure.
    if (options.port == 0) {
        port = http.bind_to_any_port(options.host);
    } else {
        port = http.bind_to_port(options.host, options.port) ? options.port : -1;
    }
    if (port <= 0) {
        std::cerr << "server: cannot listen on " << options.host << ":" << options.port << "\n";
        return false;
    }
    // Set before the listener thread exists, because request threads read the base URL without a
    // lock.
    router.SetBaseUrl(BaseUrl());
    // The port is already bound, so a failure could be returned to the caller; this call blocks
    // until the server is stopped and so needs its own thread.
    listener = std::thread([this] { http.listen_after_bind(); });
    // Waits up to about two seconds (2000 steps of 1 ms) for the loop to run, since http.stop()
    // has nothing to end before that.
    for (int i = 0; i < 2000 && !http.is_running(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    running = true;
    // The background thread captures a copy of this path, because the local is gone once Start()
    // returns.
    std::filesystem::path video = DemoVideoFile();
    // Also for a folder seeded earlier without it (no ffmpeg then, or --no-video).
    if (options.makeDemoVideo && db->Meta("seeded") && !std::filesystem::exists(video)) {
        // In the background: the server answers at once and the video file appears shortly.
        videoMaker = std::thread([video] { DemoVideo::Make(MEDLEARN_DEMO_VIDEO_SCRIPT, video); });
    }
    return true;
}

void Server::Stop() {
    // Makes repeated calls harmless, such as an explicit Stop() followed by the destructor.
    if (!running) {
        return;
    }
    // Must precede the join: the listener thread returns only after this call, so joining first
    // would wait forever. Once joined, no handler is still using the services.
    http.stop();
    if (listener.joinable()) {
        listener.join();
    }
    // The script is not interrupted, so stopping can take as long as the video still needs.
    if (videoMaker.joinable()) {
        videoMaker.join();
    }
    running = false;
}
