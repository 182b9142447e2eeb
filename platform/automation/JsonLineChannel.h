#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace platform {

// One JSON value per line in, one per line out, over file descriptors. Answers are written
// whole and at once, so a reader never sees half a line.
class JsonLineChannel {
public:
    enum class Status { Command, Malformed, End };
    struct Incoming {
        Status status = Status::End;
        nlohmann::json command;
        std::string error;  // for Malformed
    };

    JsonLineChannel(int inputFd, int outputFd) : inputFd(inputFd), outputFd(outputFd) {}

    // The next non-blank line; End when the input is closed.
    Incoming Read();
    // False when the reader has gone away.
    bool Write(const nlohmann::json& answer);

    // Moves standard output aside so that nothing but answers reaches it: returns a new
    // descriptor on the original standard output and points descriptor 1 at standard error,
    // where stray prints of libraries do no harm. -1 when that fails.
    static int ReserveStandardOutput();

private:
    bool ReadLine(std::string& line);

    int inputFd;
    int outputFd;
    std::string buffer;
    bool inputClosed = false;
};

}  // namespace platform
