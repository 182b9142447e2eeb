/*
 * Takes group and other permissions off the data folder and what lies below it, and sets the umask
 * so that files made later start without them. CreateFolder and Tighten share one helper that
 * clears bits and reports whether it really changed something.
 */
#include "PrivateFiles.h"

#include <sys/stat.h>

#include <iostream>

namespace fs = std::filesystem;

namespace {

// With 25 tightened paths, 20 are named and a closing line gives the total of 25.
constexpr int kPathsLoggedByName = 20;

// True when the entry had to be tightened.
bool TightenOne(const fs::path& path, const fs::file_status& status) {
    fs::perms wanted = fs::is_directory(status) ? fs::perms::owner_all
                                                : fs::perms::owner_read | fs::perms::owner_write;
    fs::perms current = status.permissions() & fs::perms::all;
    // Bits are removed but not added: a file at 0644 has 0044 outside 0600 and becomes 0600, while
    // one at 0400 is left alone.
    if ((current & ~wanted) == fs::perms::none) {
        return false;
    }
    std::error_code error;
    fs::permissions(path, current & wanted, fs::perm_options::replace, error);
    if (error) {
        std::cerr << "server: cannot make " << path << " private: " << error.message() << "\n";
        return false;
    }
    return true;
}

}  // namespace

void PrivateFiles::KeepNewFilesPrivate() {
    // umask can be read only by setting it, so the second call puts back the earlier bits along
    // with 0077.
    mode_t previous = umask(0077);
    umask(previous | 0077);
}

bool PrivateFiles::CreateFolder(const fs::path& folder, std::string& error) {
    std::error_code code;
    fs::create_directories(folder, code);
    if (code) {
        error = code.message();
        return false;
    }
    TightenOne(folder, fs::symlink_status(folder, code));
    return true;
}

int PrivateFiles::Tighten(const fs::path& folder) {
    int tightened = 0;
    auto note = [&](const fs::path& path, const fs::file_status& status) {
        if (!TightenOne(path, status)) {
            return;
        }
        if (++tightened <= kPathsLoggedByName) {
            std::cerr << "server: " << path << " was readable by other users; now private\n";
        }
    };
    std::error_code error;
    note(folder, fs::symlink_status(folder, error));
    for (auto it = fs::recursive_directory_iterator(folder, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        fs::file_status status = it->symlink_status(error);
        // Setting permissions follows links, so a link handled here would change its target,
        // perhaps outside the folder.
        if (error || fs::is_symlink(status)) {
            continue;
        }
        note(it->path(), status);
    }
    if (tightened > kPathsLoggedByName) {
        std::cerr << "server: " << tightened << " paths under " << folder
                  << " were readable by other users; now private\n";
    }
    return tightened;
}
