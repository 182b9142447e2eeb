/*
 * Lets the HTTP server answer a request held in memory. ProcessBytes wraps the bytes in a
 * ByteStream, which takes the place of the socket: the library reads the request from it and
 * writes the answer into `output`, which is then moved out to the caller.
 */
#include "HttpServer.h"

#include <algorithm>
#include <cstring>

namespace {

// A connection whose input is a fixed text and whose output is collected.
class ByteStream : public httplib::Stream {
public:
    explicit ByteStream(std::string_view input) : input(input) {}

    bool is_readable() const override { return position < input.size(); }
    bool is_writable() const override { return true; }
    ssize_t read(char* ptr, size_t size) override {
        // position never passes the input's size, so the subtraction cannot wrap; at the end of
        // the input count is 0.
        size_t count = std::min(size, input.size() - position);
        std::memcpy(ptr, input.data() + position, count);
        position += count;
        return static_cast<ssize_t>(count);
    }
    ssize_t write(const char* ptr, size_t size) override {
        output.append(ptr, size);
        return static_cast<ssize_t>(size);
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        ip = "127.0.0.1";
        port = 40000;
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        ip = "127.0.0.1";
        port = 0;
    }
    socket_t socket() const override { return INVALID_SOCKET; }

    std::string output;

private:
    std::string_view input;
    size_t position = 0;
};

}  // namespace

std::string HttpServer::ProcessBytes(std::string_view bytes) {
    ByteStream stream(bytes);
    bool closed = false;
    // `true` asks the library to close after this request, so one call handles one request.
    process_request(stream, true, closed, nullptr);
    return std::move(stream.output);
}
