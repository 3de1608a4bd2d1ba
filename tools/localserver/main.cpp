// The local game server: serves the client's wire protocol on 127.0.0.1 until SIGINT or SIGTERM.
//   localserver [--port N] [--db FILE]
// The shared secret comes from the environment variable HD_SERVER_SECRET (never from the command line,
// which other users can read).
#include <signal.h>

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

#include "LocalGameServer.h"
#include "LocalServerHost.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;

void OnSignal(int) {
    g_stop = 1;
}

}  // namespace

int main(int argc, char** argv) {
    int port = 8080;
    std::string database = "localserver.sqlite";
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view option = argv[i];
        if (option == "--port") {
            port = std::atoi(argv[i + 1]);
        } else if (option == "--db") {
            database = argv[i + 1];
        } else {
            std::cerr << "usage: localserver [--port N] [--db FILE]\n";
            return 2;
        }
    }
    const char* secret = std::getenv("HD_SERVER_SECRET");
    if (!secret || !*secret) {
        std::cerr << "localserver: set HD_SERVER_SECRET to the server secret of the client's settings\n";
        return 2;
    }
    try {
        // The stop signals are blocked everywhere (the server threads inherit the mask) and taken only
        // inside sigsuspend, so none is lost between the check and the wait.
        std::signal(SIGINT, OnSignal);
        std::signal(SIGTERM, OnSignal);
        sigset_t stopSignals;
        sigset_t waitMask;
        sigemptyset(&stopSignals);
        sigaddset(&stopSignals, SIGINT);
        sigaddset(&stopSignals, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &stopSignals, &waitMask);
        sigdelset(&waitMask, SIGINT);
        sigdelset(&waitMask, SIGTERM);

        localserver::LocalGameServer server(secret, database);
        localserver::LocalServerHost host(server);
        host.Start(port);
        std::cout << "localserver: serving on " << host.Url() << std::endl;
        while (!g_stop) sigsuspend(&waitMask);
        host.Stop();
    } catch (const std::exception& e) {
        std::cerr << "localserver: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
