/*
 * Reads a picked file's size and name parts from its path. Size reports failures through its error
 * text and does not throw for file system errors.
 */
#include "profile/PickedFile.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

std::optional<std::uintmax_t> PickedFile::Size(const std::string& path, std::string& error) {
    std::error_code code;
    // Only a regular file counts: a directory or a device has no size to check.
    if (!std::filesystem::is_regular_file(path, code)) {
        // A directory sets no error code, so it needs a message of its own.
        error = code ? code.message() : "not a file: " + path;
        return std::nullopt;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, code);
    // Checked again because the file can vanish between the two calls.
    if (code) {
        error = code.message();
        return std::nullopt;
    }
    return size;
}

std::string PickedFile::LowerExtension(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

std::string PickedFile::FileName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}
