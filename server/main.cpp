/*
 * Parses the options, starts the server and sleeps until a stop signal arrives. The exit code is 0
 * after help or a normal stop, 1 when the start fails and 2 on a usage error.
 */
#include <pthread.h>
#include <csignal>
#include <iostream>

#include "Server.h"
#include "ServerOptions.h"

int main(int argc, char** argv) {
    auto parsed = ServerOptions::Parse(argc, argv);
    if (auto* text = std::get_if<std::string>(&parsed)) {
        bool help = text->rfind("usage:", 0) == 0;
        (help ? std::cout : std::cerr) << *text;
        return help ? 0 : 2;
    }
    // Signals are taken by this thread alone, with sigwait, so the server stops in order.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    // Must come before the server starts: new threads inherit this mask, and an unblocked one
    // could take the signal and end the process.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Otherwise writing to a connection the client has closed could kill the process.
    std::signal(SIGPIPE, SIG_IGN);

    Server server(std::get<ServerOptions>(parsed));
    if (!server.Start()) {
        return 1;
    }
    std::cout << "listening on " << server.BaseUrl() << std::endl;

    int signal = 0;
    sigwait(&stopSignals, &signal);
    std::cerr << "server: stopping\n";
    server.Stop();
    return 0;
}
