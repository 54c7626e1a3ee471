// zelto-score-server: answers the game's score requests from boards kept in Redis.

#include <csignal>
#include <cstdio>
#include <thread>

#include "ScoreServer.h"
#include "ServerOptions.h"

int main(int argc, char** argv) {
    ServerSettings settings;
    std::string error;
    if (!ParseServerOptions(argc, argv, settings, error)) {
        std::fprintf(stderr, "zelto-score-server: %s\n%s", error.c_str(), ServerUsage());
        return 2;
    }
    // SIGINT and SIGTERM are taken by sigwait below, so the request threads never see them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    ScoreServer server(settings);
    if (!server.Bind(error)) {
        std::fprintf(stderr, "zelto-score-server: %s\n", error.c_str());
        return 1;
    }
    std::printf("listening on %s://%s:%d\n", settings.certFile.empty() ? "http" : "https", settings.host.c_str(),
                server.port());
    std::fflush(stdout);

    std::thread serving([&server] { server.Serve(); });
    int received = 0;
    sigwait(&stopSignals, &received);
    server.Stop();
    serving.join();
    return 0;
}
