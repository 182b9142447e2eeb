/*
 * Checks how the server treats request bodies by their JSON nesting: too deep is refused with a
 * problem body, while depth within the limit and brackets inside strings get through to the route.
 * The fixture tests send hand-built text to a running server, because a body made from a Json
 * value could not hold such shapes so directly. JsonTextTest checks the depth counter and parser
 * without a server, and the last test hands raw request bytes to the server with no socket.
 */
#include "ServerFixture.h"

namespace {

// Puts depth opening marks before inner and as many closing ones after it. An object level needs a
// key to be valid JSON, so Nested('{', '}', 2) gives {"a":{"a":1}}.
std::string Nested(char open, char close, int depth, const std::string& inner = "1") {
    std::string text;
    for (int i = 0; i < depth; ++i) {
        text += open == '{' ? "{\"a\":" : std::string(1, open);
    }
    text += inner;
    text.append(static_cast<std::size_t>(depth), close);
    return text;
}

class RequestBodyTest : public ServerFixture {
protected:
    // Sends the body text exactly as given, unlike Send, which takes a Json value. Methods other
    // than PUT go out as POST.
    httplib::Result Post(const std::string& path, const std::string& body,
                         const std::string& token = "", const std::string& method = "POST") {
        httplib::Headers headers;
        if (!token.empty()) {
            headers.emplace("Authorization", "Bearer " + token);
        }
        if (method == "PUT") {
            return Client().Put(path.c_str(), headers, body, "application/json");
        }
        return Client().Post(path.c_str(), headers, body, "application/json");
    }
};

// 30 000 nested arrays (60 KB, below the body limit) used to overflow the stack of the
// request's thread before any authentication, killing the server.
TEST_F(RequestBodyTest, DeeplyNestedJsonIsRefusedWithAProblemBody) {
    std::string token = SignInByPhone("+79160009001");
    struct Case {
        const char* path;
        std::string body;
        std::string token;
        const char* method = "POST";
    };
    const Case cases[] = {
        {"/api/v1/authenticate", Nested('[', ']', 30000), ""},
        {"/analytics/batch", Nested('[', ']', 30000), ""},
        {"/analytics/batch", Nested('{', '}', 10000), ""},
        {"/api/v1/authenticate", "{\"password\":" + Nested('[', ']', 65) + "}", ""},
        {"/api/v1/profiles", Nested('{', '}', 10000), token, "PUT"},
        {"/__admin/faults", Nested('[', ']', 30000), ""},
    };
    // A token is needed for the PUT case alone; the others are refused with no sign-in. The 65
    // arrays inside the password object make 66 levels, so a body barely past the limit is refused
    // like the huge ones.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto refused = Post(c.path, c.body, c.token, c.method);
        ASSERT_TRUE(refused) << "the server answers";
        EXPECT_EQ(refused->status, 400);
        Json problem = Body(refused);
        EXPECT_EQ(problem["errorKey"], "toodeep");
        EXPECT_EQ(problem["path"], c.path);
        EXPECT_EQ(problem["status"], 400);
    }
    // The token from before the refusals still reads its profile, so the same server survived
    // every case.
    EXPECT_EQ(Profile(token)["phoneNumber"], "+79160009001") << "and goes on serving";
}

TEST_F(RequestBodyTest, NestingWithinTheLimitAndBracketsInStringsAreRead) {
    // The enclosing events object adds one level, so the whole body is exactly kMaxDepth deep. It
    // must parse and then fail for another reason than depth.
    std::string deepest = Nested('[', ']', JsonText::kMaxDepth - 1);
    auto accepted = Post("/analytics/batch", "{\"events\":" + deepest + "}");
    ASSERT_TRUE(accepted);
    EXPECT_EQ(accepted->status, 400);
    EXPECT_NE(Body(accepted)["errorKey"], "toodeep") << "refused by the route for its content";

    // The real structure here is four levels deep; a counter that took string text for structure
    // would see over 40000.
    std::string brackets(40000, '[');
    auto stored =
        Post("/analytics/batch",
             "{\"events\":[{\"name\":\"view\",\"params\":{\"text\":\"" + brackets + "\"}}]}");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->status, 200) << stored->body;
}

TEST(JsonTextTest, NestingDepthCountsOnlyStructure) {
    struct Case {
        const char* text;
        int depth;
    };
    // The escaped quote in the sixth case does not end its string, so the brackets after it stay
    // text and only the array and {} count. In the last case surplus closing brackets must not
    // take the count below zero, or the final [ would not reach 1.
    const Case cases[] = {
        {"", 0},
        {"12", 0},
        {"[]", 1},
        {"[[1],[2,[3]]]", 3},
        {R"({"a":{"b":[]}})", 3},
        {R"(["[[[", "\"[[", {}])", 2},
        {"]]]][", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JsonText::NestingDepth(c.text), c.depth) << c.text;
    }
    EXPECT_FALSE(JsonText::Parse(Nested('[', ']', JsonText::kMaxDepth + 1)));
    EXPECT_TRUE(JsonText::Parse(Nested('[', ']', JsonText::kMaxDepth)));
}

TEST_F(RequestBodyTest, RawRequestBytesTakeTheSamePathAsASocket) {
    std::string token = SignInByPhone("+79160009002");
    std::string answer = server->ProcessBytes(
        "GET /api/v1/profiles/current HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer " + token +
        "\r\n\r\n");
    EXPECT_EQ(answer.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << answer;
    EXPECT_NE(answer.find("\"phoneNumber\":\"+79160009002\""), std::string::npos);

    // The body is nine bytes, matching Content-Length: four opening and five closing brackets, so
    // it is shallow but not valid JSON.
    std::string refused = server->ProcessBytes(
        "POST /analytics/batch HTTP/1.1\r\nContent-Length: 9\r\n\r\n[[[[]]]]]");
    EXPECT_EQ(refused.rfind("HTTP/1.1 400", 0), 0u) << refused;
    EXPECT_EQ(server->ProcessBytes("\x01\x02 nonsense\r\n\r\n").rfind("HTTP/1.1 400", 0), 0u);
}

}  // namespace
