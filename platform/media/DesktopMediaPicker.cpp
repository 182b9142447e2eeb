/*
 * Runs an external file chooser and turns the path it prints into a picture without stalling the
 * frame loop. OpenGallery spawns the child and registers a repeating timer; Poll then gathers
 * output, reaps the child and starts the decoder, and a later Poll passes the decoded result to
 * Finish. `child`, `outputFd` and `decoding` show how far a request has come, and Finish resets
 * them all before it answers the caller.
 */
#include "platform/media/DesktopMediaPicker.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/core/Log.h"

extern char** environ;

namespace platform {

namespace {

constexpr const char* kTitle = "--title=Выберите фото";
constexpr const char* kFilter = "--file-filter=Изображения | *.png *.jpg *.jpeg *.PNG *.JPG *.JPEG";

// Starts `program` with stdout into a pipe and nothing else connected. Returns the error
// text, or none with `pid` and the pipe's non-blocking read end set.
std::optional<std::string> Spawn(const std::string& program, pid_t& pid, int& readFd) {
    int fds[2];
    // Close-on-exec keeps both pipe ends out of the chooser; the copy that dup2 makes on its
    // stdout does not inherit the flag and stays open.
    if (pipe2(fds, O_CLOEXEC) != 0) {
        return std::string("could not open a pipe: ") + std::strerror(errno);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    std::vector<std::string> args = {program, "--file-selection", kTitle, kFilter};
    std::vector<char*> argv;
    // argv points into the strings of `args`, which therefore must not change or go away before
    // the spawn call returns.
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);

    const int error = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end has to go, or the read end would never report end of file after the
    // child exits.
    close(fds[1]);
    if (error != 0) {
        close(fds[0]);
        // The pid is unspecified after a failed spawn; -1 keeps IsBusy from taking it for a
        // running child.
        pid = -1;
        if (error == ENOENT) {
            return program + " is not installed";
        }
        return "could not start " + program + ": " + std::strerror(error);
    }
    fcntl(fds[0], F_SETFL, fcntl(fds[0], F_GETFL) | O_NONBLOCK);
    readFd = fds[0];
    return std::nullopt;
}

}  // namespace

DesktopMediaPicker::DesktopMediaPicker(std::string program) : program(std::move(program)) {}

DesktopMediaPicker::~DesktopMediaPicker() {
    // The timer's callback holds `this`, so it is cancelled before anything else is torn down.
    StopPolling();
    if (child > 0) {
        kill(child, SIGTERM);
        waitpid(child, nullptr, 0);
    }
    if (outputFd >= 0) {
        close(outputFd);
    }
    if (decoding.valid()) {
        decoding.wait();
    }
}

void DesktopMediaPicker::OpenCamera(int, Callback callback) {
    DeliverNextFrame(std::move(callback), MediaPickResult::Failure(kCameraUnavailable));
}

void DesktopMediaPicker::OpenGallery(int maxThumbnailSide, Callback callback) {
    // A busy picker whose timer is active will still answer its first caller, so a second request
    // is refused and the open chooser is left alone. Busy without an active timer means no Poll
    // will come.
    const bool polling = pollTimer && TimerService::Instance().IsActive(*pollTimer);
    if (IsBusy() && polling) {
        DeliverNextFrame(std::move(callback),
                         MediaPickResult::Failure("the file chooser is already open"));
        return;
    }
    if (IsBusy()) {
        // The frame loop that polled the last request is gone (a new engine): its caller
        // went with it, so the request ends without an answer.
        pending = nullptr;
        Finish(MediaPickResult::Failure("abandoned"));
    }
    if (auto error = Spawn(program, child, outputFd)) {
        Log::Warning("Gallery picker: " + *error);
        DeliverNextFrame(std::move(callback), MediaPickResult::Failure(*error));
        return;
    }
    output.clear();
    thumbnailSide = maxThumbnailSide;
    pending = std::move(callback);
    pollTimer = TimerService::Instance().Register(
        0, [this] { Poll(); }, true, TimerTime::Application);
}

void DesktopMediaPicker::ReadChildOutput() {
    char buffer[4096];
    // Reads until the pipe is drained. When it is merely empty, the read fails and the descriptor
    // stays open for the next frame; at end of file it is closed and set to -1.
    while (outputFd >= 0) {
        const ssize_t n = read(outputFd, buffer, sizeof buffer);
        if (n > 0) {
            output.append(buffer, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n == 0) {
            close(outputFd);
            outputFd = -1;
        }
        return;
    }
}

void DesktopMediaPicker::Poll() {
    // Checked before `child`, which is already -1 while decoding. get() leaves the future invalid,
    // so Finish has nothing to wait for.
    if (decoding.valid()) {
        if (decoding.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
            Finish(decoding.get());
        }
        return;
    }
    if (child <= 0) {
        return;
    }
    // Reading before the child has ended keeps a full pipe from blocking it.
    ReadChildOutput();
    int status = 0;
    const pid_t done = waitpid(child, &status, WNOHANG);
    if (done == 0) {
        return;
    }
    // The child is reaped and its pid may be reused, so Finish must not signal it.
    child = -1;
    // Picks up what the child wrote between the read above and its exit.
    ReadChildOutput();
    if (outputFd >= 0) {
        close(outputFd);
        outputFd = -1;
    }
    if (done < 0 || !WIFEXITED(status)) {
        Finish(MediaPickResult::Failure("the file chooser ended abnormally"));
        return;
    }
    const int code = WEXITSTATUS(status);
    // The chooser ends its answer with a newline: "/a/b.jpg\n" becomes "/a/b.jpg".
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) {
        output.pop_back();
    }
    // Status 1 is the chooser's cancel; success without a path is treated the same.
    if (code == 1 || (code == 0 && output.empty())) {
        Finish(MediaPickResult::Failure("cancelled"));
        return;
    }
    if (code != 0) {
        Finish(MediaPickResult::Failure("the file chooser failed with status " +
                                        std::to_string(code)));
        return;
    }
    // Decoding a large photo takes longer than a frame: it runs beside the frame loop.
    decoding = std::async(std::launch::async, [path = output, side = thumbnailSide] {
        return ReadPicture(path, side);
    });
}

void DesktopMediaPicker::Finish(MediaPickResult result) {
    StopPolling();
    if (child > 0) {
        kill(child, SIGTERM);
        waitpid(child, nullptr, 0);
        child = -1;
    }
    if (outputFd >= 0) {
        close(outputFd);
        outputFd = -1;
    }
    if (decoding.valid()) {
        decoding.wait();
        decoding = {};
    }
    // Emptied before the call, when the picker is no longer busy, so the callback may start a new
    // request without its `pending` being overwritten.
    Callback callback = std::exchange(pending, nullptr);
    if (callback) {
        callback(result);
    }
}

void DesktopMediaPicker::StopPolling() {
    if (pollTimer) {
        TimerService::Instance().Cancel(*pollTimer);
        pollTimer.reset();
    }
}

}  // namespace platform
