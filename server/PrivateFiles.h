#pragma once

#include <filesystem>
#include <string>

// The data folder holds phone numbers, e-mails, password hashes and document photos: only the
// server's own user may read it. Folders are 0700 and files 0600.
class PrivateFiles {
public:
    // From now on this process creates files 0600 and folders 0700 (the umask takes the
    // group's and others' bits), whatever created them: the database, uploads, ffmpeg.
    static void KeepNewFilesPrivate();
    // Makes the folder (and its parents) 0700 if needed.
    static bool CreateFolder(const std::filesystem::path& folder, std::string& error);
    // Takes every permission of the group and others from the folder and everything below it,
    // without following links; logs each path it tightened. The number of paths tightened.
    static int Tighten(const std::filesystem::path& folder);
};
