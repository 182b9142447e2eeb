/*
 * Gives each test its own server and data folder, and the HTTP helpers to talk to it. SetUp builds
 * and starts the server, the helpers reach it over loopback on the port it was given, and TearDown
 * stops it and deletes the folder. Get and Send return raw results, which Body turns into Json;
 * SignInByPhone chains them to obtain a token.
 */
#include "ServerFixture.h"

#include <unistd.h>

void ServerFixture::SetUp() {
    // mkdtemp writes the final name over the X characters, so this has to be a writable array.
    char pattern[] = "/tmp/medlearn-server-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dataDir = pattern;
    ServerOptions options;
    options.port = 0;
    options.dataDir = dataDir;
    options.seed = true;
    options.admin = true;
    options.makeDemoVideo = false;
    options.fastPasswordHashing = true;
    // Runs after the defaults are set and before the server is built, so a derived fixture can
    // override any of them.
    Configure(options);
    server = std::make_unique<Server>(options);
    ASSERT_TRUE(server->Start());
    baseUrl = server->BaseUrl();
}

void ServerFixture::TearDown() {
    // TearDown also runs when SetUp stopped at a failed assertion, and then there may be no
    // server.
    if (server) {
        server->Stop();
    }
    std::error_code error;
    // The error_code overload keeps a failed removal from throwing out of the teardown.
    std::filesystem::remove_all(dataDir, error);
}

httplib::Client ServerFixture::Client() const {
    httplib::Client client("127.0.0.1", server->Port());
    client.set_read_timeout(10, 0);
    return client;
}

httplib::Result ServerFixture::Get(const std::string& path, const std::string& token) {
    httplib::Headers headers;
    if (!token.empty()) {
        headers.emplace("Authorization", "Bearer " + token);
    }
    return Client().Get(path.c_str(), headers);
}

httplib::Result ServerFixture::Send(const std::string& method, const std::string& path,
                                    const Json& body, const std::string& token) {
    httplib::Headers headers;
    if (!token.empty()) {
        headers.emplace("Authorization", "Bearer " + token);
    }
    // A null body is sent as empty text, not as the word null.
    std::string text = body.is_null() ? std::string() : JsonText::Dump(body);
    httplib::Client client = Client();
    if (method == "POST") {
        return client.Post(path.c_str(), headers, text, "application/json");
    }
    if (method == "PUT") {
        return client.Put(path.c_str(), headers, text, "application/json");
    }
    if (method == "PATCH") {
        return client.Patch(path.c_str(), headers, text, "application/json");
    }
    // Any method not matched above ends up as DELETE.
    return client.Delete(path.c_str(), headers, text, "application/json");
}

// Returns null Json both when no response came and when the body does not parse, so check the
// status first to tell them apart.
Json ServerFixture::Body(const httplib::Result& result) {
    if (!result) {
        return Json();
    }
    return JsonText::Parse(result->body).value_or(Json());
}

std::string ServerFixture::SignInByPhone(const std::string& phone) {
    auto sent = Send("POST", "/api/v1/authenticate/sms/request", {{"phoneNumber", phone}});
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns a string.
    EXPECT_TRUE(sent && sent->status == 200);
    // The plus sign must be percent-encoded, since a bare + in a query is read as a space.
    auto code = Body(Get("/__admin/sms?phone=" + httplib::detail::encode_query_param(phone)));
    auto token =
        Send("POST", "/api/v1/authenticate/sms/validate",
             {{"authCode", code.value("code", "")}, {"phoneNumber", phone}, {"rememberMe", true}});
    EXPECT_TRUE(token && token->status == 200);
    return Body(token).value("id_token", "");
}

Json ServerFixture::Profile(const std::string& token) {
    return Body(Get("/api/v1/profiles/current", token));
}
