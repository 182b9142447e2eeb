#include "DemoVideo.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <sstream>
#include <vector>

bool DemoVideo::HaveFfmpeg() {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        if (!folder.empty() && access((folder + "/ffmpeg").c_str(), X_OK) == 0) {
            return true;
        }
    }
    return false;
}

bool DemoVideo::Make(const std::filesystem::path& script, const std::filesystem::path& out) {
    if (!HaveFfmpeg()) {
        std::cerr << "content: ffmpeg is not installed; the demo video is left out\n";
        return false;
    }
    std::error_code error;
    std::filesystem::create_directories(out.parent_path(), error);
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
        _exit(127);
    }
    int status = 0;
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
