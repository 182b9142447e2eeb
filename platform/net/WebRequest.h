#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/FrameTask.h"
#include "platform/net/RequestResult.h"

namespace platform {

class ResponseCache;

// One HTTP exchange on the shared HttpClient: URL, method, headers, an optional body or a
// multipart form; the response collected in memory as text, or handed to a processor.
// Configure it, then `co_await request.Send();` inside a FrameTask. Destroying a request in
// flight (its task stopped with its host) abandons the transfer.
class WebRequest {
public:
    using Bytes = std::vector<std::uint8_t>;

    WebRequest(std::string url, std::string method = "GET");
    WebRequest(WebRequest&& other) noexcept;
    WebRequest& operator=(WebRequest&& other) noexcept;
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;
    ~WebRequest();

    const std::string& Url() const;
    const std::string& Method() const;

    // Replaces any header of that name (names compare case-insensitively). A name or value
    // holding a line break is refused, so no header can be smuggled in.
    void SetRequestHeader(const std::string& name, const std::string& value);
    std::optional<std::string> RequestHeader(const std::string& name) const;

    // The raw body, sent unchanged.
    void SetBody(Bytes bytes);
    void SetBody(const std::string& text);
    bool HasBody() const;
    const Bytes& Body() const;

    // Multipart form (multipart/form-data with its boundary); parts go out in the order added.
    // A form replaces the raw body, and the method stays what the constructor set.
    void AddFormField(const std::string& name, const std::string& value);
    void AddFormFile(const std::string& name, Bytes data, const std::string& fileName,
                     const std::string& contentType);
    bool HasForm() const;

    // For requests that must act on the server at most once (coins spent or granted): the
    // request goes out on a connection opened for it. libcurl silently sends a request again
    // when a reused kept-alive connection dies before any answer, which it cannot tell from
    // the server having acted and then dropped the line; on a fresh connection it never does.
    void SetNeverResend(bool value = true);
    bool NeverResend() const;

    // A GET answered from `cache` when it holds the URL, without a byte on the network; a
    // 200 answer from the network is kept there unless the server says no-store or no-cache.
    // The body processor runs on a cached body as well; a body it refuses is dropped from the
    // cache and fetched again. The cache must outlive the request.
    void CacheIn(ResponseCache& cache);
    // After completion: the answer came from the cache.
    bool FromCache() const;

    // Runs on a successful response, before the request counts as done: `process` may take
    // the body and keep what it made of it (a decoded picture, say). A text it returns says
    // why the body is of no use and ends the request with DataProcessingError.
    using BodyProcessor = std::function<std::optional<std::string>(std::string& body)>;
    void ProcessBodyWith(BodyProcessor process);

    // Starts the transfer and returns what a task awaits until it has finished. Sending twice
    // does nothing the second time.
    WaitAwaiter Send();
    bool IsSent() const;
    bool IsDone() const;

    // After completion.
    RequestResult Result() const;
    // The HTTP status of the last response; 0 when nothing arrived.
    long ResponseCode() const;
    const std::string& Text() const;
    // Curl's description of a transport failure, or the status line ("HTTP/1.1 404 Not Found")
    // of a protocol error, or what could not be processed; empty on success.
    const std::string& Error() const;
    // Headers of the last response in the order received.
    const std::vector<std::pair<std::string, std::string>>& ResponseHeaders() const;
    std::optional<std::string> ResponseHeader(const std::string& name) const;
    // Bodies beyond this size are refused (the transfer ends with ConnectionError).
    static constexpr std::size_t kMaxResponseBytes = 64u * 1024u * 1024u;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace platform
