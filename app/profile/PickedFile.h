#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Facts about a picked file that the photo sections check before uploading it.
class PickedFile {
public:
    // The size in bytes; none when the file cannot be read (the error in `error`).
    static std::optional<std::uintmax_t> Size(const std::string& path, std::string& error);
    // The extension in lower case with its dot (".jpg"); empty when there is none.
    static std::string LowerExtension(const std::string& path);
    // The file name part of the path.
    static std::string FileName(const std::string& path);
};
