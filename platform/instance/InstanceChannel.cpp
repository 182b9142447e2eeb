/*
 * Passes short messages between processes that share a data folder, over a Unix stream socket
 * whose listener is chosen by an flock on a file beside it. Both sides derive the same paths from
 * the data folder through Locate. Open prepares the folder, takes the lock and then binds the
 * socket, in that order, and the object it returns holds both descriptors until its destructor.
 * Send needs only the paths: one connection carries one message, ended by the end of the stream.
 * Poll moves the bytes through the list of senders into the messages it returns.
 */
#include "platform/instance/InstanceChannel.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/core/Log.h"

namespace platform {

namespace {

// Reads errno, so it has to be called right after the failing call, before a close can overwrite
// the value.
std::string Describe(const std::string& what, const std::filesystem::path& path) {
    return what + " " + path.string() + ": " + std::strerror(errno);
}

// A stable name for a folder: the same in every process and every build (FNV-1a, 64 bits).
std::string KeyOf(const std::filesystem::path& folder) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char byte : folder.native()) {
        // Unsigned arithmetic wraps modulo 2^64, which the hash relies on.
        hash = (hash ^ byte) * 1099511628211ull;
    }
    // Sixteen hex digits and the terminator; zero padding gives every key the same length.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// One spelling per folder, so "d", "./d/" and "x/../d" share their channel.
std::filesystem::path Canonical(const std::filesystem::path& dataDir) {
    std::error_code ec;
    std::filesystem::path path = std::filesystem::absolute(dataDir, ec);
    if (ec) {
        path = dataDir;
    }
    // Resolves links in the part of the path that exists, so a data folder that is not there yet
    // still gets a usable name.
    std::filesystem::path resolved = std::filesystem::weakly_canonical(path, ec);
    path = (ec ? path : resolved).lexically_normal();
    // "/a/d/" normalizes with its trailing slash and an empty file name; its parent is "/a/d". The
    // root has no relative part and stays as it is.
    if (!path.has_filename() && path.has_relative_path()) {
        path = path.parent_path();
    }
    return path;
}

// A socket's address holds about a hundred bytes; a deeper socket is reached through a
// descriptor of its folder instead. None when neither way can name it.
std::optional<sockaddr_un> AddressOf(const std::filesystem::path& socket, int folderFd) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::string name = socket.native();
    // Equality is already too long, because the terminating zero must fit as well.
    if (name.size() >= sizeof address.sun_path) {
        if (folderFd < 0) {
            return std::nullopt;
        }
        // The kernel resolves this name through the open descriptor, so the folder's depth no
        // longer counts: descriptor 5 and "handover.sock" give 29 characters. The descriptor must
        // stay open until bind or connect has used the address.
        name = "/proc/self/fd/" + std::to_string(folderFd) + "/" + socket.filename().native();
        if (name.size() >= sizeof address.sun_path) {
            return std::nullopt;
        }
    }
    std::memcpy(address.sun_path, name.c_str(), name.size() + 1);
    return address;
}

// Asks the kernel who is at the other end, so nothing the peer sends is involved. A failed query
// counts as no. Both Send and AcceptSenders depend on it.
bool PeerIsThisUser(int fd) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::geteuid();
}

// Makes the folder, or accepts it when it is a real folder of this user's that nobody else
// may enter (tightening it when only its mode is loose). Its descriptor, or the error.
int PrepareFolder(const std::filesystem::path& folder, std::string& error) {
    std::error_code ec;
    // The error is dropped here because a missing parent makes the mkdir below fail and report it.
    std::filesystem::create_directories(folder.parent_path(), ec);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        error = Describe("cannot make", folder);
        return -1;
    }
    // A symbolic link in the folder's place is refused, and the checks below use the descriptor,
    // so they concern the very folder that was opened.
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        error = Describe("cannot open the folder", folder);
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        error = Describe("cannot read", folder);
    } else if (info.st_uid != ::geteuid()) {
        // Any group or other bit counts as loose: 0755 & 077 is 055, so the mode is set to 0700.
        error = folder.string() + " belongs to another user";
    } else if ((info.st_mode & 077) != 0 && ::fchmod(fd, 0700) != 0) {
        error = Describe("cannot close to others", folder);
    }
    // The text of `error` decides the outcome, so the caller must pass it in empty.
    if (!error.empty()) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Compares device and inode, since a path can come to name a new file while the descriptor still
// holds the old one. A path that names nothing gives false.
bool SameFile(int fd, const std::filesystem::path& path) {
    struct stat held {};
    struct stat named {};
    return ::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// Replaces whatever socket is at `socket` with a listening one only the user may use. Its
// descriptor, or the error.
int Listen(const sockaddr_un& address, const std::filesystem::path& socket, std::string& error) {
    // bind fails on a name that exists, so the old socket has to go first; finding none is fine.
    // Only the holder of the lock may call this, or it would cut off a live listener.
    if (::unlink(socket.c_str()) != 0 && errno != ENOENT) {
        error = Describe("cannot remove the stale socket", socket);
        return -1;
    }
    // Non-blocking, so that accept4 in AcceptSenders returns at once when nobody is waiting.
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = std::string("cannot make a socket: ") + std::strerror(errno);
        return -1;
    }
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        error = Describe("cannot bind", socket);
        ::close(fd);
        return -1;
    }
    // The mode is set before listen, and connections are refused until then, so nobody gets in
    // under a wider mode. The real path serves here because the address may hold the /proc form.
    if (::chmod(socket.c_str(), 0600) != 0 || ::listen(fd, 16) != 0) {
        error = Describe("cannot listen on", socket);
        ::close(fd);
        ::unlink(socket.c_str());
        return -1;
    }
    return fd;
}

}  // namespace

InstanceChannelPlace InstanceChannel::Locate(const std::filesystem::path& dataDir) {
    return Locate(dataDir, std::getenv("XDG_RUNTIME_DIR"));
}

InstanceChannelPlace InstanceChannel::Locate(const std::filesystem::path& dataDir,
                                             const char* runtimeDir) {
    std::filesystem::path canonical = Canonical(dataDir);
    std::error_code ec;
    // XDG says a relative value is to be ignored.
    if (runtimeDir != nullptr && runtimeDir[0] == '/' &&
        std::filesystem::is_directory(runtimeDir, ec)) {
        // All data folders share this folder, so the key tells their files apart. The fallback
        // below lies inside the data folder and can use fixed names.
        std::filesystem::path folder = std::filesystem::path(runtimeDir) / "medlearn";
        std::string key = KeyOf(canonical);
        return {folder, folder / (key + ".sock"), folder / (key + ".lock")};
    }
    std::filesystem::path folder = canonical / "instance";
    return {folder, folder / "handover.sock", folder / "handover.lock"};
}

InstanceChannel::OpenResult InstanceChannel::Open(const InstanceChannelPlace& place) {
    // The status starts as Unavailable, so the early returns need to set only the error.
    OpenResult result;
    int folderFd = PrepareFolder(place.folder, result.error);
    if (folderFd < 0) {
        return result;
    }
    std::optional<sockaddr_un> address = AddressOf(place.socket, folderFd);
    if (!address) {
        result.error = "the socket's path is too long: " + place.socket.string();
        ::close(folderFd);
        return result;
    }
    int lockFd = -1;
    // An owner that quits removes the lock file; a lock taken on the removed file guards
    // nothing, so take it again on the file that is there now.
    for (int attempt = 0; attempt < 3 && lockFd < 0; ++attempt) {
        int fd = ::open(place.lock.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            result.error = Describe("cannot open", place.lock);
            ::close(folderFd);
            return result;
        }
        // The lock belongs to this opening of the file, not to the process: a second Open on the
        // same place within one process also gets HeldElsewhere.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            bool held = errno == EWOULDBLOCK;
            result.error = held ? "" : Describe("cannot lock", place.lock);
            result.status = held ? OpenStatus::HeldElsewhere : OpenStatus::Unavailable;
            ::close(fd);
            ::close(folderFd);
            return result;
        }
        // Checked after locking because an owner unlinks the file before it lets go of the lock:
        // once the lock is ours, that removal has happened and shows here.
        if (SameFile(fd, place.lock)) {
            lockFd = fd;
        } else {
            ::close(fd);
        }
    }
    if (lockFd < 0) {
        result.error = "the lock file " + place.lock.string() + " keeps being replaced";
        ::close(folderFd);
        return result;
    }
    // With the lock held, a socket here can only be one a crashed owner left behind.
    int listenFd = Listen(*address, place.socket, result.error);
    ::close(folderFd);
    if (listenFd < 0) {
        ::close(lockFd);
        return result;
    }
    result.status = OpenStatus::Owned;
    // The constructor is private, so make_unique cannot reach it. From here on the object closes
    // both descriptors.
    result.channel.reset(new InstanceChannel(place, lockFd, listenFd));
    return result;
}

InstanceChannel::SendResult InstanceChannel::Send(const InstanceChannelPlace& place,
                                                  std::string_view message) {
    SendResult result;
    // O_PATH gives a handle good only for naming things below the folder, which is all AddressOf
    // needs.
    int folderFd = ::open(place.folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) {
        result.status = errno == ENOENT ? SendStatus::NoListener : SendStatus::Failed;
        result.error = Describe("cannot open the folder", place.folder);
        return result;
    }
    std::optional<sockaddr_un> address = AddressOf(place.socket, folderFd);
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (!address || fd < 0) {
        result.error = !address ? "the socket's path is too long: " + place.socket.string()
                                : std::string("cannot make a socket: ") + std::strerror(errno);
        ::close(folderFd);
        if (fd >= 0) {
            ::close(fd);
        }
        return result;
    }
    // A listener too busy to take the connection must not hold this process for long.
    timeval limit{static_cast<time_t>(kSendTime.count()), 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    int connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address);
    // Saved because closing the folder may change errno, which the lines below still need.
    int connectError = errno;
    ::close(folderFd);
    if (connected != 0) {
        errno = connectError;
        // ENOENT means there is no socket file; ECONNREFUSED means the file is there but nobody
        // listens on it, as after a crash or between an owner's bind and listen.
        bool nobody = errno == ENOENT || errno == ECONNREFUSED;
        result.status = nobody ? SendStatus::NoListener : SendStatus::Failed;
        result.error = Describe("cannot connect to", place.socket);
        ::close(fd);
        return result;
    }
    // Comes before the first byte is sent, so a stranger's listener learns nothing of the message.
    // The status is still Failed from its default.
    if (!PeerIsThisUser(fd)) {
        result.error = "the listener on " + place.socket.string() + " is not this user's";
        ::close(fd);
        return result;
    }
    std::size_t sent = 0;
    while (sent < message.size()) {
        // send may take only part: if 4 of 11 bytes go, the next round starts at offset 4 with 7
        // left. MSG_NOSIGNAL turns a vanished listener into an error instead of a SIGPIPE that
        // would end the process.
        ssize_t n = ::send(fd, message.data() + sent, message.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            result.error = Describe("cannot send to", place.socket);
            ::close(fd);
            return result;
        }
        sent += static_cast<std::size_t>(n);
    }
    // The end of the stream marks the end of the message.
    ::shutdown(fd, SHUT_WR);
    ::close(fd);
    // Delivered means the kernel took every byte, not that the owner has read or accepted the
    // message.
    result.status = SendStatus::Delivered;
    return result;
}

InstanceChannel::InstanceChannel(InstanceChannelPlace place, int lockFd, int listenFd)
    : place(std::move(place)), lockFd(lockFd), listenFd(listenFd) {}

InstanceChannel::~InstanceChannel() {
    for (Sender& sender : senders) {
        ::close(sender.fd);
    }
    // Removed while the lock is still held, so no newcomer's files are taken away.
    ::unlink(place.socket.c_str());
    ::unlink(place.lock.c_str());
    ::close(listenFd);
    ::close(lockFd);
}

std::vector<std::string> InstanceChannel::Poll() {
    // Accepting first lets a sender that has already finished be read and returned in this same
    // call.
    AcceptSenders();
    std::vector<std::string> messages;
    std::erase_if(senders, [&](Sender& sender) {
        if (!ReadSender(sender, messages)) {
            return false;
        }
        ::close(sender.fd);
        return true;
    });
    return messages;
}

void InstanceChannel::AcceptSenders() {
    // With eight senders open no more are accepted; a slot freed by reading is filled on the next
    // Poll.
    while (senders.size() < kMaxSenders) {
        int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) {
                continue;
            }
            // Usually EAGAIN, an empty queue; other errors also end the round, and the next Poll
            // tries again.
            return;
        }
        if (!PeerIsThisUser(fd)) {
            Log::Warning("Turned away a hand-over from another user");
            ::close(fd);
            continue;
        }
        // The time runs from acceptance, so waiting in the backlog does not use it up.
        senders.push_back({fd, {}, std::chrono::steady_clock::now() + kSendTime});
    }
}

bool InstanceChannel::ReadSender(Sender& sender, std::vector<std::string>& messages) {
    // One byte over the limit, so a single read can already show that a message is too long.
    char buffer[kMaxMessageBytes + 1];
    while (true) {
        ssize_t n = ::read(sender.fd, buffer, sizeof buffer);
        if (n > 0) {
            sender.data.append(buffer, static_cast<std::size_t>(n));
            // The total over all reads counts: 256 bytes pass, while 200 followed by 57 make 257
            // and drop the sender.
            if (sender.data.size() > kMaxMessageBytes) {
                Log::Warning("Ignored a hand-over longer than " + std::to_string(kMaxMessageBytes) +
                             " bytes");
                return true;
            }
            continue;
        }
        if (n == 0) {
            messages.push_back(std::move(sender.data));
            return true;
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            // The deadline matters only when no data is waiting: a sender accepted at 10.0 s is
            // kept at 11.9 s and dropped at 12.0 s. Returning false keeps its partial data for the
            // next Poll.
            if (std::chrono::steady_clock::now() < sender.deadline) {
                return false;
            }
            Log::Warning("Ignored a hand-over that did not finish in time");
            return true;
        }
        Log::Warning(std::string("A hand-over could not be read: ") + std::strerror(errno));
        return true;
    }
}

}  // namespace platform
