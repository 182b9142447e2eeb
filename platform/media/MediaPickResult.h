#pragma once

#include <string>

#include "platform/media/PickedMedia.h"

namespace platform {

// What a gallery or camera request reports: the media, or why there is none.
struct MediaPickResult {
    bool success = false;
    std::string errorMessage;
    PickedMedia media;

    static MediaPickResult Failure(std::string reason) {
        MediaPickResult result;
        result.errorMessage = std::move(reason);
        return result;
    }
    static MediaPickResult Success(PickedMedia media) {
        MediaPickResult result;
        result.success = true;
        result.media = std::move(media);
        return result;
    }
};

}  // namespace platform
