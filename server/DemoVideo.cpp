/*
 * Puts a demo clip at a wanted path, running an external script only when no cached clip fits.
 * Make checks for ffmpeg, names the cached clip after the script's text, has RunScript fill in a
 * missing one, then copies it to the target. When the cache cannot be used, RunScript writes
 * straight to the target instead. Progress and failures go to stderr.
 */
#include "DemoVideo.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

#include "Crypto.h"
#include "PrivateFiles.h"

bool DemoVideo::HaveFfmpeg() {
    const char* path = std::getenv("PATH");
    // With PATH unset, two usual folders are searched. Empty entries, as in "/bin::/usr/bin", are
    // skipped.
    std::stringstream folders(path ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        if (!folder.empty() && access((folder + "/ffmpeg").c_str(), X_OK) == 0) {
            return true;
        }
    }
    return false;
}

std::filesystem::path DemoVideo::CacheFolder() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    // Only an absolute value counts, so a relative one cannot put the cache under the current
    // folder; HOME is tried next.
    if (cache != nullptr && cache[0] == '/') {
        return std::filesystem::path(cache) / "medlearn-server";
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return std::filesystem::path(home) / ".cache" / "medlearn-server";
    }
    return {};
}

bool DemoVideo::Make(const std::filesystem::path& script, const std::filesystem::path& out) {
    if (!HaveFfmpeg()) {
        std::cerr << "content: ffmpeg is not installed; the demo video is left out\n";
        return false;
    }
    std::error_code error;
    std::filesystem::create_directories(out.parent_path(), error);
    std::ifstream in(script, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::filesystem::path folder = CacheFolder();
    // Without a cache folder or a readable script there is no name to cache under, so the clip is
    // made at the target directly.
    if (folder.empty() || !in) {
        return RunScript(script, out);
    }
    // Changed script text gives another digest and so another name, and the clip made from the
    // older text is not picked up.
    std::filesystem::path cached =
        folder / ("demo-" + Crypto::DigestHex(text.str()).substr(0, 16) + ".mp4");
    if (!std::filesystem::exists(cached, error)) {
        // Servers starting together may each make it; each into a name of its own, and the
        // rename keeps one whole file.
        std::string name = cached.stem().string();
        name += "-";
        name += Crypto::RandomHex(8);
        name += ".mp4";
        std::filesystem::path mine = folder / name;
        std::string reason;
        if (!PrivateFiles::CreateFolder(folder, reason) || !RunScript(script, mine)) {
            return RunScript(script, out);
        }
        std::filesystem::rename(mine, cached, error);
        if (error) {
            std::filesystem::remove(mine, error);
            return RunScript(script, out);
        }
    }
    // Copied beside the target and renamed, so the target is never seen half written.
    std::filesystem::path part = out;
    part += ".part";
    std::filesystem::copy_file(cached, part, std::filesystem::copy_options::overwrite_existing,
                               error);
    if (!error) {
        std::filesystem::rename(part, out, error);
    }
    if (error) {
        std::cerr << "content: cannot copy the demo video to " << out << ": " << error.message()
                  << "\n";
        return false;
    }
    std::cerr << "content: demo video written to " << out << "\n";
    return true;
}

bool DemoVideo::RunScript(const std::filesystem::path& script, const std::filesystem::path& out) {
    // The strings and argv are built before the fork: the child of a threaded process may only
    // make async-signal-safe calls, and allocating is not one.
    std::string scriptText = script.string();
    std::string outText = out.string();
    std::vector<char*> argv = {scriptText.data(), outText.data(), nullptr};
    pid_t child = fork();
    if (child < 0) {
        std::cerr << "content: cannot start " << script << "\n";
        return false;
    }
    if (child == 0) {
        execv(scriptText.c_str(), argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and stream buffers copied
        // from the parent, and 127 is nonzero, so the parent reports a failure.
        _exit(127);
    }
    int status = 0;
    // A signal can interrupt the wait (EINTR); giving up then would leave the child unreaped.
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::cerr << (ok ? "content: demo video written to " : "content: the demo video failed: ")
              << out << "\n";
    return ok;
}
