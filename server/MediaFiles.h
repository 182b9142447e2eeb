#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "Call.h"
#include "JsonText.h"
#include "Reply.h"

// Serves the files under DATA/media at /media/..., with byte ranges for the videos.
class MediaFiles {
public:
    explicit MediaFiles(std::filesystem::path mediaDir) : mediaDir(std::move(mediaDir)) {}

    Reply Serve(const Call& call) const;

    // The Logo record of a picture kept at `relativePath` ("/media/...").
    Json LogoJson(std::string_view relativePath, const std::string& baseUrl) const;

    static std::string ContentTypeOf(std::string_view fileName);
    // A path below the media folder made only of safe characters, without "..".
    static bool IsSafeRelativePath(std::string_view path);

private:
    std::filesystem::path mediaDir;
};
