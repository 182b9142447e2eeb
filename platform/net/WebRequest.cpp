/*
 * Carries out one HTTP exchange through libcurl, or answers it from a disk cache. The state lives
 * in a heap-allocated Impl, whose address goes to curl and to the completion callback. Send marks
 * the request as sent, tries the cache, then has Configure turn the collected settings into a curl
 * handle and hands that to HttpClient. While the transfer runs, OnHeader and OnBody gather the
 * response; Finished then sorts the outcome into a RequestResult and may store the body. A task
 * waits on the done flag, which a cache hit, a failed start and a finished transfer all set.
 */
#include "platform/net/WebRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>

#include "platform/core/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/net/ResponseCache.h"

namespace platform {

namespace {

// The sizes are compared first because std::equal reads as many characters from b as a has. The
// casts matter too: std::tolower is undefined for the negative values a plain char can hold.
bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// NUL needs a search of its own, since the C string given to find_first_of ends at the first NUL
// and so cannot list it.
bool HasLineBreak(const std::string& text) {
    return text.find_first_of("\r\n") != std::string::npos || text.find('\0') != std::string::npos;
}

// Line ends are cut from the back only, blanks and tabs from both sides: " text/html\r\n" gives
// "text/html". A line of nothing but blanks gives an empty string.
std::string TrimLine(std::string_view line) {
    std::size_t begin = 0;
    std::size_t end = line.size();
    while (begin < end && (line[begin] == ' ' || line[begin] == '\t')) {
        ++begin;
    }
    while (end > begin && (line[end - 1] == '\r' || line[end - 1] == '\n' || line[end - 1] == ' ' ||
                           line[end - 1] == '\t')) {
        --end;
    }
    return std::string(line.substr(begin, end - begin));
}

// One part of a multipart form. AddFormField and AddFormFile fill it by position, so a change in
// the order of the members must be followed there.
struct FormPart {
    std::string name;
    std::string value;  // text fields
    WebRequest::Bytes data;
    std::string fileName;
    std::string contentType;
    bool isFile = false;
};

}  // namespace

// The switch has no default, so a compiler can warn when a new result is left out. The names are
// literals and stay valid for the whole run.
const char* RequestResultName(RequestResult result) {
    switch (result) {
        case RequestResult::InProgress:
            return "InProgress";
        case RequestResult::Success:
            return "Success";
        case RequestResult::ConnectionError:
            return "ConnectionError";
        case RequestResult::ProtocolError:
            return "ProtocolError";
        case RequestResult::DataProcessingError:
            return "DataProcessingError";
    }
    return "";
}

// Pinned on the heap: curl keeps pointers to it (callbacks, body, error buffer) while the
// transfer runs, and the WebRequest itself may move.
struct WebRequest::Impl {
    std::string url;
    std::string method;
    std::vector<std::pair<std::string, std::string>> headers;
    // Unset means no body at all, which differs from an empty one: a GET with an empty body is
    // sent along the body branch of Configure.
    std::optional<Bytes> body;
    std::vector<FormPart> form;
    WebRequest::BodyProcessor processBody;

    // Null until Configure creates it, and so still null after an answer from the cache.
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    curl_mime* mime = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    bool neverResend = false;
    ResponseCache* cache = nullptr;  // not owned
    bool fromCache = false;
    // The limit Configure gave to curl, kept so that Finished reports the value this transfer ran
    // with.
    long stallSeconds = 0;
    bool sent = false;
    bool done = false;
    // Set by OnBody so that Finished can tell its own refusal from other write errors.
    bool oversized = false;

    RequestResult result = RequestResult::InProgress;
    long responseCode = 0;
    std::string text;
    std::string error;
    std::string statusLine;
    std::vector<std::pair<std::string, std::string>> responseHeaders;

    Impl(std::string u, std::string m) : url(std::move(u)), method(std::move(m)) {}
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    // The handle is taken off HttpClient before it is cleaned up, but only while a transfer is
    // pending; after Finished or Fail, done is set and no removal is due. The form and the header
    // list go last because the handle refers to them until its cleanup.
    ~Impl() {
        if (easy != nullptr) {
            if (sent && !done) {
                HttpClient::Instance().Remove(easy);
            }
            curl_easy_cleanup(easy);
        }
        if (mime != nullptr) {
            curl_mime_free(mime);
        }
        if (headerList != nullptr) {
            curl_slist_free_all(headerList);
        }
    }

    static size_t OnBody(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<Impl*>(user);
        const size_t length = size * count;
        // The limit covers the sum of all pieces so far: exactly 67108864 bytes pass, one more
        // ends the transfer. The piece that goes over is not appended.
        if (self->text.size() + length > kMaxResponseBytes) {
            self->oversized = true;
            return 0;  // curl ends the transfer with a write error
        }
        self->text.append(data, length);
        return length;
    }

    // Called by curl once per header line. "Content-Type: text/html\r\n" is split at its first
    // colon, so colons inside a value survive; the blank line that ends the headers has no colon
    // and is skipped. The full length is returned in each case, as any other count would abort the
    // transfer.
    static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<Impl*>(user);
        const size_t length = size * count;
        std::string_view line(data, length);
        if (line.rfind("HTTP/", 0) == 0) {
            // A new response begins (after a redirect or an interim 100): only the last counts.
            self->statusLine = TrimLine(line);
            self->responseHeaders.clear();
        } else if (const size_t colon = line.find(':'); colon != std::string_view::npos) {
            self->responseHeaders.emplace_back(TrimLine(line.substr(0, colon)),
                                               TrimLine(line.substr(colon + 1)));
        }
        return length;
    }

    // Ends a request that never got as far as a running transfer. Setting done lets the awaiting
    // task go on and keeps the destructor from removing a handle HttpClient does not hold.
    void Fail(RequestResult kind, std::string message) {
        done = true;
        result = kind;
        error = std::move(message);
    }

    // Builds the curl handle from the collected settings; Send calls it once, after the setters
    // have been closed. False means there is no handle to run, and Send then ends the request with
    // Fail.
    bool Configure() {
        // Before the first handle: the client initialises curl as a whole once.
        if (!HttpClient::Instance().Start()) {
            return false;
        }
        easy = curl_easy_init();
        if (easy == nullptr) {
            return false;
        }
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        // Lets curl write a readable reason into the buffer, which Finished prefers to the general
        // text for the code.
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Impl::OnBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Impl::OnHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);

        // Certificates are always checked; nothing in the application turns this off.
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        // The value 2 asks that the certificate also match the host name, not merely be validly
        // signed.
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        // Redirects need their own limit: without it, a server's Location header could choose from
        // curl's wider default list of schemes.
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, HttpClient::kMaxRedirects);

        // Nothing may hang forever: a bounded connect, and a transfer that stalls is dropped.
        const HttpClient& client = HttpClient::Instance();
        stallSeconds = client.StallSeconds();
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, client.ConnectTimeoutMs());
        // The two options work as a pair: the transfer ends when its speed stays below the limit
        // for stallSeconds. A large but steady download may therefore take as long as it needs.
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, HttpClient::kStallBytesPerSecond);
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, stallSeconds);
        curl_easy_setopt(easy, CURLOPT_TCP_KEEPALIVE, 1L);
        if (neverResend) {
            // libcurl retries only requests that went out on a reused connection.
            curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
        }
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");

        // The pair X-Tag and "" becomes "X-Tag;", while Accept and "text/html" becomes "Accept:
        // text/html". curl_slist_append copies the text, so the temporary line may go at the end
        // of each round.
        for (const auto& [name, value] : headers) {
            // "Name;" is curl's way of sending a header whose value is empty.
            const std::string line = value.empty() ? name + ";" : name + ": " + value;
            headerList = curl_slist_append(headerList, line.c_str());
        }
        // No "Expect: 100-continue" round trip before bodies.
        headerList = curl_slist_append(headerList, "Expect:");
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headerList);

        // A form takes precedence: this branch returns before the raw body is looked at.
        // curl_mime_data copies the bytes it is given.
        if (!form.empty()) {
            mime = curl_mime_init(easy);
            for (const FormPart& part : form) {
                curl_mimepart* field = curl_mime_addpart(mime);
                curl_mime_name(field, part.name.c_str());
                if (part.isFile) {
                    curl_mime_data(field, reinterpret_cast<const char*>(part.data.data()),
                                   part.data.size());
                    curl_mime_filename(field, part.fileName.c_str());
                    curl_mime_type(field, part.contentType.c_str());
                } else {
                    curl_mime_data(field, part.value.c_str(), part.value.size());
                }
            }
            curl_easy_setopt(easy, CURLOPT_MIMEPOST, mime);
            // CURLOPT_MIMEPOST already implies POST, so only another method has to be named.
            if (method != "POST") {
                curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
            }
            return true;
        }

        // The order decides mixed cases. A GET with a body falls through to the body branch and is
        // sent under its own name; a HEAD drops its body; a DELETE without one reaches the last
        // branch, where only the method name is set.
        if (method == "GET" && !body) {
            curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        } else if (method == "HEAD") {
            curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
        } else if (body || method == "POST" || method == "PUT" || method == "PATCH") {
            // Methods that carry a body always send one, empty if need be (Content-Length: 0).
            static const char kEmpty[] = "";
            // The data of an empty vector may be null, and a null CURLOPT_POSTFIELDS makes curl
            // fetch the body from its read callback instead. A pointer to a real object avoids
            // that.
            const char* data =
                body && !body->empty() ? reinterpret_cast<const char*>(body->data()) : kEmpty;
            // The explicit size lets the body contain zero bytes, which would otherwise end it.
            // CURLOPT_POSTFIELDS stores the pointer without copying, so the body must stay
            // unchanged until the transfer is over.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(body ? body->size() : 0));
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, data);
            if (method != "POST") {
                curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
            }
        } else {
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
        }
        return true;
    }

    // The cache finds entries by URL alone, so a request whose answer also depends on a body or a
    // form is kept out, for reading and for storing.
    bool Cacheable() const { return cache != nullptr && method == "GET" && !body && form.empty(); }

    // Completes the request with a body the cache held; false when the processor refuses it.
    bool AnswerFromCache(std::string cached) {
        text = std::move(cached);
        // A text returned by the processor means refusal. The processor may have changed the body
        // by then, and OnBody appends, so the text is emptied before the same request goes to the
        // network.
        if (processBody) {
            if (processBody(text)) {
                text.clear();
                return false;
            }
        }
        done = true;
        fromCache = true;
        // Finished stores nothing but 200 answers, so the status can be restored without having
        // been saved. The response headers are not saved and stay empty.
        responseCode = 200;
        result = RequestResult::Success;
        return true;
    }

    // Cache-Control may occur several times, so one refusing header among them is enough. Without
    // such a header storing is allowed.
    bool ServerAllowsStoring() const {
        for (const auto& [name, value] : responseHeaders) {
            if (SameName(name, "Cache-Control") && !ResponseCache::MayStore(value)) {
                return false;
            }
        }
        return true;
    }

    // HttpClient calls this with curl's result code when the transfer ends. An error status or a
    // refused body returns before the cache is touched.
    void Finished(int code) {
        done = true;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &responseCode);
        if (code != CURLE_OK) {
            result = RequestResult::ConnectionError;
            // Checked first, because curl itself would describe the refused piece merely as a
            // failed write.
            if (oversized) {
                error =
                    "The response is larger than " + std::to_string(kMaxResponseBytes) + " bytes";
            } else if (code == HttpClient::StalledCode() && errorBuffer[0] == '\0') {
                error =
                    "Nothing was sent or received for " + std::to_string(stallSeconds) + " seconds";
            } else if (errorBuffer[0] != '\0') {
                error = errorBuffer;
            } else {
                error = curl_easy_strerror(static_cast<CURLcode>(code));
            }
            return;
        }
        // Curl treats a 404 as a completed transfer, so HTTP errors are sorted out here. The body
        // that came with it stays readable in Text. Codes below 400 other than 200, such as 204,
        // succeed but are not cached.
        if (responseCode >= 400) {
            result = RequestResult::ProtocolError;
            error = statusLine.empty() ? "HTTP " + std::to_string(responseCode) : statusLine;
            return;
        }
        // Copied before the processor, which may take the body; kept only once it is usable.
        std::optional<std::string> keep;
        if (Cacheable() && responseCode == 200 && ServerAllowsStoring()) {
            keep = text;
        }
        if (processBody) {
            if (std::optional<std::string> unusable = processBody(text)) {
                result = RequestResult::DataProcessingError;
                error = *unusable;
                return;
            }
        }
        result = RequestResult::Success;
        if (keep) {
            // The return value is left aside: a body that could not be stored does not turn a
            // successful request into a failed one.
            cache->Store(url, *keep);
        }
    }
};

WebRequest::WebRequest(std::string url, std::string method)
    : impl(std::make_unique<Impl>(std::move(url), std::move(method))) {}

// Moving hands over the Impl pointer, so curl's pointers into it stay valid. The source is left
// without an Impl and may then only be destroyed or assigned to; assigning over a request in
// flight abandons its transfer.
WebRequest::WebRequest(WebRequest&& other) noexcept = default;
WebRequest& WebRequest::operator=(WebRequest&& other) noexcept = default;
WebRequest::~WebRequest() = default;

const std::string& WebRequest::Url() const {
    return impl->url;
}
const std::string& WebRequest::Method() const {
    return impl->method;
}

void WebRequest::SetRequestHeader(const std::string& name, const std::string& value) {
    if (impl->sent) {
        Log::Warning("A header was set on a request already sent");
        return;
    }
    if (name.empty() || HasLineBreak(name) || HasLineBreak(value) ||
        name.find(':') != std::string::npos) {
        // The log gets the name but not the value, and a name with a line break is replaced so
        // that it cannot split the log line.
        Log::Warning("A malformed request header was refused: " +
                     (HasLineBreak(name) ? std::string("(unprintable)") : name));
        return;
    }
    for (auto& [existing, existingValue] : impl->headers) {
        if (SameName(existing, name)) {
            // The first spelling and position are kept: "accept" set again as "Accept" is still
            // sent as "accept", with the new value.
            existingValue = value;
            return;
        }
    }
    impl->headers.emplace_back(name, value);
}

std::optional<std::string> WebRequest::RequestHeader(const std::string& name) const {
    for (const auto& [existing, value] : impl->headers) {
        if (SameName(existing, name)) {
            return value;
        }
    }
    return std::nullopt;
}

// Ignored once sent, since curl then reads straight from the stored bytes and replacing them would
// leave it with a dangling pointer.
void WebRequest::SetBody(Bytes bytes) {
    if (!impl->sent) {
        impl->body = std::move(bytes);
    }
}

void WebRequest::SetBody(const std::string& text) {
    SetBody(Bytes(text.begin(), text.end()));
}

bool WebRequest::HasBody() const {
    return impl->body.has_value();
}

// The shared empty vector gives the reference something to refer to when no body was set; HasBody
// tells that case from an empty body.
const WebRequest::Bytes& WebRequest::Body() const {
    static const Bytes empty;
    return impl->body ? *impl->body : empty;
}

void WebRequest::AddFormField(const std::string& name, const std::string& value) {
    if (!impl->sent) {
        impl->form.push_back({name, value, {}, {}, {}, false});
    }
}

void WebRequest::AddFormFile(const std::string& name, Bytes data, const std::string& fileName,
                             const std::string& contentType) {
    if (!impl->sent) {
        impl->form.push_back({name, {}, std::move(data), fileName, contentType, true});
    }
}

bool WebRequest::HasForm() const {
    return !impl->form.empty();
}

void WebRequest::SetNeverResend(bool value) {
    if (impl->sent) {
        Log::Warning("A request already sent cannot change how it is sent");
        return;
    }
    impl->neverResend = value;
}

bool WebRequest::NeverResend() const {
    return impl->neverResend;
}

void WebRequest::CacheIn(ResponseCache& value) {
    if (!impl->sent) {
        impl->cache = &value;
    }
}

bool WebRequest::FromCache() const {
    return impl->fromCache;
}

// Not tied to the sent flag: a processor set during a transfer still runs, as Finished looks it up
// at the end.
void WebRequest::ProcessBodyWith(BodyProcessor process) {
    impl->processBody = std::move(process);
}

WaitAwaiter WebRequest::Send() {
    // The lambdas capture the Impl, not the WebRequest, so the request may be moved while it is in
    // flight. The Impl must live as long as someone awaits it.
    Impl* state = impl.get();
    auto isDone = [state] { return state->done; };
    // A second call waits on the same done flag, so both callers go on when the one transfer ends.
    if (state->sent) {
        return WaitForRequest(isDone);
    }
    // Set before any work, which closes the setters for the cache lookup and the transfer alike.
    state->sent = true;
    if (state->Cacheable()) {
        if (std::optional<std::string> cached = state->cache->Load(state->url)) {
            if (state->AnswerFromCache(std::move(*cached))) {
                return WaitForRequest(isDone);
            }
            Log::Warning("A cached answer was of no use; fetching it again");
            // Removed before the new transfer, so the refused body is not met again if that
            // transfer fails.
            state->cache->Remove(state->url);
        }
    }
    if (state->url.empty()) {
        state->Fail(RequestResult::ConnectionError, "No URL");
        return WaitForRequest(isDone);
    }
    if (!state->Configure()) {
        state->Fail(RequestResult::ConnectionError, "The HTTP client could not start a transfer");
        return WaitForRequest(isDone);
    }
    if (!HttpClient::Instance().Add(state->easy, [state](int code) { state->Finished(code); })) {
        state->Fail(RequestResult::ConnectionError, "The HTTP client could not start a transfer");
    }
    return WaitForRequest(isDone);
}

bool WebRequest::IsSent() const {
    return impl->sent;
}
bool WebRequest::IsDone() const {
    return impl->done;
}
RequestResult WebRequest::Result() const {
    return impl->result;
}
long WebRequest::ResponseCode() const {
    return impl->responseCode;
}
// May hold part of a body after a ConnectionError, and the server's error page after a
// ProtocolError.
const std::string& WebRequest::Text() const {
    return impl->text;
}
const std::string& WebRequest::Error() const {
    return impl->error;
}

const std::vector<std::pair<std::string, std::string>>& WebRequest::ResponseHeaders() const {
    return impl->responseHeaders;
}

// Gives the first match only; for a header sent several times, such as Set-Cookie, go through
// ResponseHeaders.
std::optional<std::string> WebRequest::ResponseHeader(const std::string& name) const {
    for (const auto& [existing, value] : impl->responseHeaders) {
        if (SameName(existing, name)) {
            return value;
        }
    }
    return std::nullopt;
}

}  // namespace platform
