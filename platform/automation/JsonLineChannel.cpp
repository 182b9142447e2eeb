/*
 * Exchanges JSON messages line by line over raw file descriptors. Read takes lines from ReadLine,
 * which keeps unread bytes in a buffer between calls, and sorts them into commands, malformed
 * lines and the end of input.
 */
#include "platform/automation/JsonLineChannel.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <iostream>

#include "platform/text/Json.h"

namespace platform {

bool JsonLineChannel::ReadLine(std::string& line) {
    while (true) {
        auto newline = buffer.find('\n');
        // One read may bring several lines or part of one. With "{}" plus a newline plus "{"
        // buffered, this returns "{}" and keeps "{" for later.
        if (newline != std::string::npos) {
            line = buffer.substr(0, newline);
            buffer.erase(0, newline + 1);
            return true;
        }
        if (inputClosed) {
            if (buffer.empty()) {
                return false;
            }
            // A last command without its newline still counts.
            line = std::move(buffer);
            // A moved-from string has unspecified contents; clearing it makes the next call report
            // the end.
            buffer.clear();
            return true;
        }
        char chunk[4096];
        ssize_t n = ::read(inputFd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // End of file and read errors other than an interruption both close the input. Looping
        // once more hands out what is still buffered.
        if (n <= 0) {
            inputClosed = true;
            continue;
        }
        buffer.append(chunk, static_cast<std::size_t>(n));
    }
}

JsonLineChannel::Incoming JsonLineChannel::Read() {
    std::string line;
    while (ReadLine(line)) {
        // Accepts lines ending in CR LF.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.find_first_not_of(" \t") == std::string::npos) {
            continue;
        }
        auto parsed = Json::Parse(line);
        if (!parsed) {
            // The bad line is already consumed, so the next call goes on with the one after it.
            return {Status::Malformed, {}, "the line is not valid JSON"};
        }
        if (!parsed->is_object()) {
            return {Status::Malformed, {}, "a command is a JSON object"};
        }
        return {Status::Command, std::move(*parsed), {}};
    }
    return {Status::End, {}, {}};
}

bool JsonLineChannel::Write(const nlohmann::json& answer) {
    std::string line = Json::Dump(answer);
    line += '\n';
    std::size_t written = 0;
    while (written < line.size()) {
        // write may accept fewer bytes than offered, so each round continues from the first unsent
        // one.
        ssize_t n = ::write(outputFd, line.data() + written, line.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return true;
}

int JsonLineChannel::ReserveStandardOutput() {
    // Text buffered so far has to leave before the descriptors change, or it would come out on
    // standard error later.
    std::cout.flush();
    std::fflush(stdout);
    int reserved = ::dup(STDOUT_FILENO);
    if (reserved < 0) {
        return -1;
    }
    if (::dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
        ::close(reserved);
        return -1;
    }
    return reserved;
}

}  // namespace platform
