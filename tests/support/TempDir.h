#pragma once

#include <filesystem>
#include <string>

// A fresh folder under the system's temporary folder ($TMPDIR or /tmp), removed with
// everything in it when the object goes, unless it is kept for a look afterwards.
class TempDir {
public:
    explicit TempDir(const std::string& prefix = "medlearn");
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir();

    // Empty when the folder could not be made.
    const std::filesystem::path& Path() const { return path; }
    // The folder stays when the object goes.
    void Keep() { keep = true; }

private:
    std::filesystem::path path;
    bool keep = false;
};
