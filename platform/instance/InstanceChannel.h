#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Where the channel of one data folder lives: a folder only the user may enter, the socket,
// and the lock file whose holder owns the socket.
struct InstanceChannelPlace {
    std::filesystem::path folder;
    std::filesystem::path socket;
    std::filesystem::path lock;
};

// A local channel between instances of the application that share a data folder: a Unix
// socket (0600) in a folder of the user's own (0700), owned by whoever holds the lock file
// beside it. The owner reads short messages from it without ever waiting; any process of
// the same user can send one, and senders of other users are turned away. The lock dies
// with its holder, so a socket left by a crashed instance is known to be stale and replaced.
class InstanceChannel {
public:
    static constexpr std::size_t kMaxMessageBytes = 256;
    // How long a sender that connected may take to finish its message.
    static constexpr std::chrono::seconds kSendTime{2};

    enum class OpenStatus {
        Owned,          // this process listens now
        HeldElsewhere,  // another live process owns the channel
        Unavailable,    // no channel can be made here (the error says why)
    };
    struct OpenResult {
        OpenStatus status = OpenStatus::Unavailable;
        std::unique_ptr<InstanceChannel> channel;  // set when Owned
        std::string error;
    };
    enum class SendStatus {
        Delivered,
        NoListener,  // nobody listens: no socket, or a stale one
        Failed,      // the error says why
    };
    struct SendResult {
        SendStatus status = SendStatus::Failed;
        std::string error;
    };

    // Under $XDG_RUNTIME_DIR/medlearn, named by a key of the data folder's canonical path;
    // without a usable runtime folder, in the data folder's own "instance" folder.
    static InstanceChannelPlace Locate(const std::filesystem::path& dataDir);
    // The same with the runtime folder given (null: none).
    static InstanceChannelPlace Locate(const std::filesystem::path& dataDir,
                                       const char* runtimeDir);

    // Makes the folder when needed (refusing one that is not the user's alone), takes the
    // lock and listens.
    static OpenResult Open(const InstanceChannelPlace& place);
    // Connects, checks that the listener runs as this user, and sends `message` whole.
    static SendResult Send(const InstanceChannelPlace& place, std::string_view message);

    InstanceChannel(const InstanceChannel&) = delete;
    InstanceChannel& operator=(const InstanceChannel&) = delete;
    // Stops listening and removes the socket and the lock file.
    ~InstanceChannel();

    // Accepts waiting senders and reads what they sent without waiting: the messages that
    // are complete now. Unfinished ones are read on later calls until kSendTime is up; a
    // message over kMaxMessageBytes is dropped (and logged).
    std::vector<std::string> Poll();

    const InstanceChannelPlace& Place() const { return place; }

private:
    struct Sender {
        int fd = -1;
        std::string data;
        std::chrono::steady_clock::time_point deadline;
    };
    // How many senders are read at once; the rest wait in the socket's backlog.
    static constexpr std::size_t kMaxSenders = 8;

    InstanceChannel(InstanceChannelPlace place, int lockFd, int listenFd);
    void AcceptSenders();
    // Whether the sender is finished with (its message, if whole, appended to `messages`).
    bool ReadSender(Sender& sender, std::vector<std::string>& messages);

    InstanceChannelPlace place;
    int lockFd = -1;
    int listenFd = -1;
    std::vector<Sender> senders;
};

}  // namespace platform
