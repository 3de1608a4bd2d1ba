// The local game server: serves the client's wire protocol on 127.0.0.1 until SIGINT or SIGTERM.
//   localserver [--port N] [--db FILE]
// The shared secret comes from the environment variable HD_SERVER_SECRET (never from the command line,
// which other users can read).
#include <signal.h>

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "LocalGameServer.h"
#include "LocalServerHost.h"
#include "ServerOptions.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;

void OnSignal(int) {
    g_stop = 1;
}

}  // namespace

constexpr const char* kHelp =
    "The local game server: serves the client's wire protocol on 127.0.0.1 until SIGINT or SIGTERM.\n"
    "  --port N   the port (default 8080)\n"
    "  --db FILE  the state database (default localserver.sqlite)\n"
    "  --help     this text\n"
    "The shared secret comes from the environment variable HD_SERVER_SECRET.\n";

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--help") {
        std::cout << localserver::ServerOptions::kUsage << '\n' << kHelp;
        return 0;
    }
    const localserver::ServerOptions::Result parsed =
        localserver::ServerOptions::Parse(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::cerr << "localserver: " << parsed.error << '\n' << localserver::ServerOptions::kUsage << '\n';
        return 2;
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

        localserver::LocalGameServer server(secret, parsed.options.database);
        localserver::LocalServerHost host(server);
        host.Start(parsed.options.port);
        server.SetPictureHost(host.Url());
        std::cout << "localserver: serving on " << host.Url() << std::endl;
        while (!g_stop) sigsuspend(&waitMask);
        host.Stop();
    } catch (const std::exception& e) {
        std::cerr << "localserver: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
