// zelto-score-server: answers the game's score requests from boards kept in Redis.

#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <thread>

#include "ScoreServer.h"
#include "ServerOptions.h"

namespace {
// The operator's command: an id none of the secrets signed is most likely mistyped.
int RemovePlayer(ScoreServer& server, const ServerSettings& settings) {
    if (!PlayerIds(settings.secrets).Verify(settings.removePlayer)) {
        std::fprintf(stderr, "zelto-score-server: '%s' is not a player id these secrets signed\n",
                     settings.removePlayer.c_str());
        return 2;
    }
    const std::optional<int> removed = server.RemovePlayer(settings.removePlayer);
    if (!removed) {
        std::fprintf(stderr, "zelto-score-server: the boards could not be reached; nothing is known to be removed\n");
        return 1;
    }
    std::printf("removed %s from %d board(s)\n", settings.removePlayer.c_str(), *removed);
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    ServerSettings settings;
    std::string error;
    std::vector<std::string> warnings;
    switch (ParseServerOptions(argc, argv, settings, error, warnings)) {
        case OptionsOutcome::ShowHelp: std::fputs(ServerUsage(), stdout); return 0;
        case OptionsOutcome::Invalid:
            std::fprintf(stderr, "zelto-score-server: %s\n%s", error.c_str(), ServerUsage());
            return 2;
        case OptionsOutcome::Serve: break;
    }
    for (const std::string& warning : warnings) std::fprintf(stderr, "zelto-score-server: warning: %s\n", warning.c_str());
    // SIGINT and SIGTERM are taken by sigwait below, so the serving threads never see them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    // Each connection is a descriptor: as many as the system lets this process have, not the
    // 1,024 a shell starts it with.
    if (rlimit files{}; getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }

    ScoreServer server(settings);
    if (!settings.removePlayer.empty()) return RemovePlayer(server, settings);
    if (!server.Bind(error)) {
        std::fprintf(stderr, "zelto-score-server: %s\n", error.c_str());
        return 1;
    }
    // A Redis that may evict a board would lose players' bests silently: better not to start.
    // One that cannot be reached yet is logged, and the server serves 503 until it answers.
    if (const std::string refusal = server.CheckRedis(); !refusal.empty()) {
        std::fprintf(stderr, "zelto-score-server: %s\n", refusal.c_str());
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
