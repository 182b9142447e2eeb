/*
 * Feeds the input as one raw HTTP request to a server inside the process and checks the form of
 * the answer. The server is built on the first call and kept for the later ones, together with its
 * database and folder, so what one request changes may be seen by the next. Placeholders are
 * swapped for live credentials before the server sees the bytes. Error output is muted while the
 * server is built and while it works, and restored before the answer is checked.
 */
#include "FuzzServerRequest.h"

#include <sodium.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

#include "Crypto.h"
#include "Database.h"
#include "FuzzCheck.h"
#include "Profiles.h"
#include "Server.h"

namespace {

constexpr const char* kToken = "fuzz-token-0123456789abcdef";

// One server for the whole run, in a folder of its own that goes with it.
class FuzzedServer {
public:
    FuzzedServer() {
        // An array and not a pointer to a literal, because mkdtemp writes the chosen name over the
        // X's.
        char pattern[] = "/tmp/medlearn-fuzz-server-XXXXXX";
        FuzzCheck(mkdtemp(pattern) != nullptr, "a data folder for the server");
        dataDir = pattern;
        ServerOptions options;
        options.dataDir = dataDir;
        options.seed = true;
        options.makeDemoVideo = false;
        options.fastPasswordHashing = true;
        server = std::make_unique<Server>(options);
        FuzzCheck(server->Open(), "the server opens its data folder");
        // Comes after the server's own Open because the insert needs the tokens table to exist.
        // The row holds the digest of the token, while requests carry the token itself.
        auto db = Database::Open(dataDir / "medlearn.db");
        FuzzCheck(db && db->Prepare("INSERT INTO tokens(hash, profile_id, created_at, expires_at) "
                                    "VALUES(?, ?, 0, 4000000000)")
                            .Bind(Crypto::DigestHex(kToken), Profiles::kFirstProfileId)
                            .Run(),
                  "a token for the fuzzed requests");
        std::ifstream in(dataDir / "shop-credentials");
        std::string credentials;
        std::getline(in, credentials);
        shop = Base64(credentials);
    }
    ~FuzzedServer() {
        // The server goes first, so that its folder is not deleted under it; left to the members'
        // own destruction, it would go after the folder. The error_code overload reports a failed
        // removal without throwing from the destructor.
        server.reset();
        std::error_code error;
        std::filesystem::remove_all(dataDir, error);
    }

    std::string Process(std::string request) {
        Replace(request, "@TOKEN@", kToken);
        Replace(request, "@ID@", std::to_string(Profiles::kFirstProfileId));
        Replace(request, "@SHOP@", shop);
        return server->ProcessBytes(request);
    }

private:
    static void Replace(std::string& text, std::string_view from, const std::string& to) {
        for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
            text.replace(at, from.size(), to);
            // Continues behind the inserted text, so a replacement is never searched for
            // placeholders itself.
            at += to.size();
        }
    }
    static std::string Base64(const std::string& text) {
        // The length includes the terminating zero: 3 bytes need 4 characters plus the zero, so 5.
        // The resize below cuts the string at that zero.
        std::string out(sodium_base64_ENCODED_LEN(text.size(), sodium_base64_VARIANT_ORIGINAL),
                        '\0');
        sodium_bin2base64(out.data(), out.size(),
                          reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                          sodium_base64_VARIANT_ORIGINAL);
        out.resize(out.find('\0'));
        return out;
    }

    std::filesystem::path dataDir;
    std::unique_ptr<Server> server;
    std::string shop;
};

// The server reports on stderr; millions of runs would bury libFuzzer's own report.
class QuietStderr {
public:
    // Without a buffer the stream is in a bad state and drops what is written to it; the old
    // buffer is kept for the destructor to put back.
    QuietStderr() : previous(std::cerr.rdbuf(nullptr)) {}
    ~QuietStderr() {
        std::cerr.rdbuf(previous);
        std::cerr.clear();
    }

private:
    std::streambuf* previous;
};

void CheckAnswer(const std::string& answer) {
    if (answer.empty()) {
        return;  // nothing readable as a request: the connection just closes
    }
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    FuzzCheck(answer.rfind("HTTP/1.1 ", 0) == 0, "an answer begins with a status line");
    std::size_t split = answer.find("\r\n\r\n");
    FuzzCheck(split != std::string::npos, "an answer's headers end");
    std::string_view head(answer.data(), split);
    std::string_view body = std::string_view(answer).substr(split + 4);
    // An answer to HEAD has the headers only.
    if (!body.empty() &&
        head.find("Content-Type: application/problem+json") != std::string_view::npos) {
        // The body is parsed only when the headers announce a problem record; other bodies may
        // hold anything.
        auto problem = JsonText::Parse(body);
        FuzzCheck(problem && problem->is_object() && problem->contains("status") &&
                      problem->contains("path") && problem->contains("fieldErrors"),
                  "a problem body is a whole error record");
    }
}

}  // namespace

int FuzzServerRequest(const std::uint8_t* data, std::size_t size) {
    static FuzzedServer* server = [] {
        QuietStderr quiet;
        // A static object and not a heap one, so its destructor removes the folder when the
        // process exits normally.
        static FuzzedServer instance;
        return &instance;
    }();
    std::string answer;
    {
        // The block ends the muting before CheckAnswer runs, so anything written to std::cerr from
        // there on shows.
        QuietStderr quiet;
        answer = server->Process(std::string(reinterpret_cast<const char*>(data), size));
    }
    CheckAnswer(answer);
    return 0;
}
