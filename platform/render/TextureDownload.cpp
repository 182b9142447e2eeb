#include "platform/render/TextureDownload.h"

#include "platform/render/Texture.h"

namespace platform {

TextureDownload::TextureDownload(std::string url)
    : decoded(std::make_shared<std::shared_ptr<Texture>>()), request(std::move(url)) {
    request.ProcessBodyWith([slot = decoded](std::string& body) -> std::optional<std::string> {
        *slot = Texture::FromEncoded(body);
        if (!*slot) {
            return std::string("The response is not a picture that decodes");
        }
        // The pixels are what the caller wants; the encoded copy would only take memory.
        std::string().swap(body);
        return std::nullopt;
    });
}

}  // namespace platform
