#pragma once

#include <httplib.h>

#include <string>
#include <string_view>

// The HTTP layer. Besides its sockets it takes one request as raw bytes and gives back the
// raw answer, through the same parsing, routing and handlers: how the fuzz target reaches the
// whole request path without a network.
class HttpServer : public httplib::Server {
public:
    // `bytes` as if a loopback client had sent them on a connection of its own.
    std::string ProcessBytes(std::string_view bytes);
};
