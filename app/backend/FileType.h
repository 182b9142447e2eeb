#pragma once

#include <string_view>

// What an uploaded file is attached as; only the names reach the wire.
enum class FileType {
    LOGO = 0,        // the profile photo
    ATTACHMENT = 1,  // a document photo for moderation
};

constexpr std::string_view FileTypeName(FileType type) {
    switch (type) {
        case FileType::LOGO:
            return "LOGO";
        case FileType::ATTACHMENT:
            return "ATTACHMENT";
    }
    return "";
}
