#pragma once

#include <memory>
#include <string>

#include "platform/net/WebRequest.h"

namespace platform {

class Texture;

// A picture fetched over HTTP and decoded as it arrives, so the encoded bytes are never kept:
// a body that does not decode ends the request with DataProcessingError. Configure the
// request, then `co_await download.Send();` inside a FrameTask.
class TextureDownload {
public:
    explicit TextureDownload(std::string url);

    WebRequest& Request() { return request; }
    const WebRequest& Request() const { return request; }
    WaitAwaiter Send() { return request.Send(); }
    // The decoded picture; null until the download succeeded.
    std::shared_ptr<Texture> GetTexture() const { return *decoded; }

private:
    // Shared with the request's body processor, so the download may move while in flight.
    std::shared_ptr<std::shared_ptr<Texture>> decoded;
    WebRequest request;
};

}  // namespace platform
