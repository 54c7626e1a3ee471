#include "ServerOptions.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>

namespace {
// Shorter secrets make the id tags guessable by brute force.
constexpr std::size_t kMinSecretLength = 16;

bool ToInt(std::string_view text, std::int64_t low, std::int64_t high, std::int64_t& out) {
    const char* end = text.data() + text.size();
    auto [rest, failure] = std::from_chars(text.data(), end, out);
    return failure == std::errc{} && rest == end && out >= low && out <= high;
}

bool HostAndPort(const std::string& text, std::string& host, int& port) {
    std::size_t colon = text.rfind(':');
    std::int64_t value = 0;
    if (colon == std::string::npos || colon == 0 || !ToInt(std::string_view(text).substr(colon + 1), 0, 65535, value))
        return false;
    host = text.substr(0, colon);
    port = static_cast<int>(value);
    return true;
}

// Whitespace-separated secrets, newest first.
bool ReadSecrets(std::istream& in, std::vector<std::string>& out, std::string& error) {
    for (std::string secret; in >> secret;) {
        if (secret.size() < kMinSecretLength) {
            error = "every secret needs at least " + std::to_string(kMinSecretLength) + " characters";
            return false;
        }
        out.push_back(secret);
    }
    if (out.empty()) error = "no id-signing secret: give --secret-file or ZELTO_SCORE_SECRETS";
    return !out.empty();
}
}  // namespace

bool ParseServerOptions(int argc, const char* const* argv, ServerSettings& out, std::string& error) {
    std::string secretFile;
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (i + 1 >= argc) {
            error = std::string(option) + ": missing value";
            return false;
        }
        const std::string value = argv[++i];
        std::int64_t number = 0;
        auto bad = [&](const char* expected) {
            error = std::string(option) + ": expected " + expected + ", got '" + value + "'";
            return false;
        };
        if (option == "--listen") {
            if (!HostAndPort(value, out.host, out.port)) return bad("HOST:PORT");
        } else if (option == "--redis") {
            if (!HostAndPort(value, out.redisHost, out.redisPort) || out.redisPort == 0) return bad("HOST:PORT");
        } else if (option == "--redis-timeout-ms") {
            if (!ToInt(value, 1, 60'000, number)) return bad("milliseconds in [1, 60000]");
            out.redisTimeout = std::chrono::milliseconds(number);
        } else if (option == "--cert") {
            out.certFile = value;
        } else if (option == "--key") {
            out.keyFile = value;
        } else if (option == "--secret-file") {
            secretFile = value;
        } else if (option == "--trusted-proxy") {
            out.trustedProxies.push_back(value);
        } else if (option == "--new-id-limit") {
            if (!ToInt(value, 0, INT64_MAX, out.limits.newIds)) return bad("a count");
        } else if (option == "--submit-limit") {
            if (!ToInt(value, 0, INT64_MAX, out.limits.submissions)) return bad("a count");
        } else if (option == "--rate-window") {
            if (!ToInt(value, 1, 86'400 * 7, out.limits.windowSeconds)) return bad("seconds in [1, 604800]");
        } else if (option == "--threads") {
            if (!ToInt(value, 1, 4096, number)) return bad("a count in [1, 4096]");
            out.threads = static_cast<int>(number);
        } else {
            error = "unknown option '" + std::string(option) + "'";
            return false;
        }
    }
    if (out.certFile.empty() != out.keyFile.empty()) {
        error = "--cert and --key go together";
        return false;
    }
    if (!secretFile.empty()) {
        std::ifstream file(secretFile);
        if (!file) {
            error = "cannot read the secret file '" + secretFile + "'";
            return false;
        }
        return ReadSecrets(file, out.secrets, error);
    }
    const char* fromEnvironment = std::getenv("ZELTO_SCORE_SECRETS");
    std::istringstream secrets(fromEnvironment ? fromEnvironment : "");
    return ReadSecrets(secrets, out.secrets, error);
}

const char* ServerUsage() {
    return "usage: zelto-score-server [options]\n"
           "  --listen HOST:PORT        address to serve on (default 127.0.0.1:8080; port 0: any free one)\n"
           "  --redis HOST:PORT         Redis to keep the boards in (default 127.0.0.1:6379)\n"
           "  --redis-timeout-ms N      connect and round-trip limit before answering 503 (default 250)\n"
           "  --cert FILE --key FILE    serve HTTPS with this certificate chain and private key\n"
           "  --secret-file FILE        id-signing secrets, whitespace-separated, newest first\n"
           "                            (without it: the ZELTO_SCORE_SECRETS variable, same form)\n"
           "  --trusted-proxy ADDR      believe X-Forwarded-For from this peer (repeatable)\n"
           "  --new-id-limit N          new player ids per address and window (default 20)\n"
           "  --submit-limit N          scores sent per address and window (default 120)\n"
           "  --rate-window SECONDS     length of a rate-limit window (default 3600)\n"
           "  --threads N               request threads (default 8)\n";
}
