/*
 * Makes a uniquely named folder with mkdtemp and deletes it with its contents on destruction
 * unless it is kept.
 */
#include "support/TempDir.h"

#include <stdlib.h>

#include <system_error>
#include <vector>

TempDir::TempDir(const std::string& prefix) {
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    std::string pattern = ((ec ? std::filesystem::path("/tmp") : base) / (prefix + "-XXXXXX"));
    std::vector<char> buffer(pattern.begin(), pattern.end());
    // mkdtemp replaces the X's in place, so it needs a writable, null-terminated copy.
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) != nullptr) {
        path = buffer.data();
    }
}

TempDir::~TempDir() {
    if (!keep && !path.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
}
