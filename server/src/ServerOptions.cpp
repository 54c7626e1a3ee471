/*
 * Turns the command line into ServerSettings, then adds the passwords and the id-signing secrets
 * from files or the environment. The loop only notes the file names and the reading comes after
 * it, so the order of options does not matter. Each helper reports failure by returning false with
 * `error` set, and parsing ends at the first one, leaving `out` partly filled. A run that does not
 * just show the help needs at least one secret, even one that only removes a player.
 */
#include "ServerOptions.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>

#include <sys/stat.h>

namespace {
// Shorter secrets make the id tags guessable by brute force.
constexpr std::size_t kMinSecretLength = 16;

// The whole text must be a number: "12x" leaves a rest, and empty or overflowing text fails in
// from_chars. A number outside [low, high] has already been written to `out` when false is
// returned, so callers must give up then.
bool ToInt(std::string_view text, std::int64_t low, std::int64_t high, std::int64_t& out) {
    const char* end = text.data() + text.size();
    auto [rest, failure] = std::from_chars(text.data(), end, out);
    return failure == std::errc{} && rest == end && out >= low && out <= high;
}

// Splits at the last colon, so an IPv6 address keeps its own: "::1:8080" gives "::1" and 8080. An
// empty host is refused, and host and port are left alone on failure. Port 0 passes here; callers
// that must connect to the port refuse it themselves.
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
            // Names the rule but not the secret, as errors are meant to be shown.
            error = "every secret needs at least " + std::to_string(kMinSecretLength) + " characters";
            return false;
        }
        out.push_back(secret);
    }
    if (out.empty()) error = "no id-signing secret: give --secret-file or ZELTO_SCORE_SECRETS";
    return !out.empty();
}

// A secret others can read is a secret shared with every account on the machine.
void WarnIfOthersCanRead(const std::string& path, std::vector<std::string>& warnings) {
    struct stat status {};
    // Any permission bit for group or others counts: 0640 warns, 0600 does not. When stat fails
    // there is no warning.
    if (stat(path.c_str(), &status) == 0 && (status.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        warnings.push_back("'" + path + "' can be read by other users; make it private (chmod 600)");
}

// The whole file less one trailing line end: a password may hold spaces.
bool ReadPassword(const std::string& path, const char* whose, std::string& password, std::string& error) {
    std::ifstream file(path);
    if (!file) {
        error = "cannot read the " + std::string(whose) + " password file '" + path + "'";
        return false;
    }
    // With NUL as the delimiter, getline does not stop at line ends, so the file comes in whole.
    // The loop below then takes "\r\n" off the end, and spaces stay.
    std::getline(file, password, '\0');
    while (!password.empty() && (password.back() == '\n' || password.back() == '\r')) password.pop_back();
    if (password.empty()) error = "the " + std::string(whose) + " password file '" + path + "' is empty";
    return !password.empty();
}

// From its file when one is named (with a warning when others can read it), else from `variable`.
bool TakePassword(const std::string& path, const char* variable, const char* whose, std::string& password,
                  std::string& error, std::vector<std::string>& warnings) {
    // A password is optional: with neither file nor variable it stays as it was and this still
    // succeeds. A file that was named must be readable and not empty.
    if (path.empty()) {
        if (const char* fromEnvironment = std::getenv(variable)) password = fromEnvironment;
        return true;
    }
    if (!ReadPassword(path, whose, password, error)) return false;
    WarnIfOthersCanRead(path, warnings);
    return true;
}
}  // namespace

// Options are taken in order and a repeated one replaces the earlier value, except --sentinel and
// --trusted-proxy, which add to a list. Help wins as soon as it is reached, but an error before it
// is reported first.
OptionsOutcome ParseServerOptions(int argc, const char* const* argv, ServerSettings& out, std::string& error,
                                  std::vector<std::string>& warnings) {
    std::string secretFile;
    std::string passwordFile;
    std::string sentinelPasswordFile;
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "--help" || option == "-h") return OptionsOutcome::ShowHelp;
        if (!option.starts_with("--")) {
            error = "unexpected argument '" + std::string(option) + "'";
            return OptionsOutcome::Invalid;
        }
        // Every option from here on takes a value, so one that stands last is reported as lacking
        // it before its name is even looked at.
        if (i + 1 >= argc) {
            error = std::string(option) + ": missing value";
            return OptionsOutcome::Invalid;
        }
        // Moves past the value, whatever it looks like: in "--listen --help" the second word is
        // the value, and is refused as no HOST:PORT.
        const std::string value = argv[++i];
        std::int64_t number = 0;
        // Sets the message and gives back Invalid, so that each check below can refuse in a single
        // return.
        auto bad = [&](const char* expected) {
            error = std::string(option) + ": expected " + expected + ", got '" + value + "'";
            return OptionsOutcome::Invalid;
        };
        if (option == "--listen") {
            // Port 0 is allowed here alone, since only a listening socket can be given any free
            // port.
            if (!HostAndPort(value, out.host, out.port)) return bad("HOST:PORT");
        } else if (option == "--redis") {
            if (!HostAndPort(value, out.redis.host, out.redis.port) || out.redis.port == 0) return bad("HOST:PORT");
        } else if (option == "--redis-timeout-ms") {
            if (!ToInt(value, 1, 60'000, number)) return bad("milliseconds in [1, 60000]");
            out.redis.timeout = std::chrono::milliseconds(number);
        } else if (option == "--sentinel") {
            HostPort sentinel;
            if (!HostAndPort(value, sentinel.host, sentinel.port) || sentinel.port == 0) return bad("HOST:PORT");
            out.redis.sentinels.push_back(sentinel);
        } else if (option == "--sentinel-primary") {
            out.redis.sentinelPrimary = value;
        } else if (option == "--redis-password-file") {
            passwordFile = value;
        } else if (option == "--sentinel-password-file") {
            sentinelPasswordFile = value;
        } else if (option == "--wait-replicas") {
            if (!ToInt(value, 0, 16, number)) return bad("a count in [0, 16]");
            out.redis.waitReplicas = static_cast<int>(number);
        } else if (option == "--cert") {
            out.certFile = value;
        } else if (option == "--key") {
            out.keyFile = value;
        } else if (option == "--secret-file") {
            secretFile = value;
        } else if (option == "--trusted-proxy") {
            out.trustedProxies.push_back(value);
        } else if (option == "--new-id-limit") {
            // Goes straight into the 64-bit limit, with no detour through `number` as for the
            // narrower fields.
            if (!ToInt(value, 0, INT64_MAX, out.limits.newIds)) return bad("a count");
        } else if (option == "--submit-limit") {
            if (!ToInt(value, 0, INT64_MAX, out.limits.submissions)) return bad("a count");
        } else if (option == "--rate-window") {
            // At least 1, because the server divides the time by this to number the windows.
            if (!ToInt(value, 1, 86'400 * 7, out.limits.windowSeconds)) return bad("seconds in [1, 604800]");
        } else if (option == "--threads") {
            // At least 1, because the server uses its first loop without checking and picks loops
            // modulo their count.
            if (!ToInt(value, 1, 256, number)) return bad("a count in [1, 256]");
            out.threads = static_cast<int>(number);
        } else if (option == "--remove-player") {
            out.removePlayer = value;
        } else if (option == "--request-timeout-ms") {
            if (!ToInt(value, 1, 600'000, number)) return bad("milliseconds in [1, 600000]");
            out.front.requestTimeout = std::chrono::milliseconds(number);
        } else if (option == "--idle-timeout-ms") {
            if (!ToInt(value, 1, 3'600'000, number)) return bad("milliseconds in [1, 3600000]");
            out.front.idleTimeout = std::chrono::milliseconds(number);
        } else if (option == "--max-connections") {
            if (!ToInt(value, 1, 1'000'000, number)) return bad("a count in [1, 1000000]");
            out.front.maxConnections = static_cast<int>(number);
        } else {
            error = "unknown option '" + std::string(option) + "'";
            return OptionsOutcome::Invalid;
        }
    }
    // True when just one of the two was given. The server turns to HTTPS on the certificate alone,
    // so a missing key has to be caught here.
    if (out.certFile.empty() != out.keyFile.empty()) {
        error = "--cert and --key go together";
        return OptionsOutcome::Invalid;
    }
    // Stops at the first failure, so the Sentinel password cannot overwrite an error about the
    // Redis one.
    if (!TakePassword(passwordFile, "ZELTO_REDIS_PASSWORD", "Redis", out.redis.password, error, warnings) ||
        !TakePassword(sentinelPasswordFile, "ZELTO_SENTINEL_PASSWORD", "Sentinel", out.redis.sentinelPassword, error,
                      warnings))
        return OptionsOutcome::Invalid;
    bool secretsRead = false;
    if (!secretFile.empty()) {
        std::ifstream file(secretFile);
        if (!file) {
            error = "cannot read the secret file '" + secretFile + "'";
            return OptionsOutcome::Invalid;
        }
        // The result is kept rather than returned at once, so that a warning about the file's
        // permissions is given even when its secrets are refused.
        secretsRead = ReadSecrets(file, out.secrets, error);
        WarnIfOthersCanRead(secretFile, warnings);
    } else {
        const char* fromEnvironment = std::getenv("ZELTO_SCORE_SECRETS");
        // getenv gives null for an unset variable, which a string must not be built from. Empty
        // text instead ends in ReadSecrets' message that no secret was given.
        std::istringstream secrets(fromEnvironment ? fromEnvironment : "");
        secretsRead = ReadSecrets(secrets, out.secrets, error);
    }
    return secretsRead ? OptionsOutcome::Serve : OptionsOutcome::Invalid;
}

// The defaults named here are written out by hand and must be changed together with those in
// ServerSettings.h. The text is a single literal, so the caller has nothing to free.
const char* ServerUsage() {
    return "usage: zelto-score-server [options]\n"
           "  --listen HOST:PORT        address to serve on (default 127.0.0.1:8080; port 0: any free one)\n"
           "  --redis HOST:PORT         Redis to keep the boards in (default 127.0.0.1:6379)\n"
           "                            (any node of a cluster: the others are found from it)\n"
           "  --redis-timeout-ms N      connect and answer limit before answering 503 (default 250)\n"
           "  --sentinel HOST:PORT      a Sentinel that names the primary, instead of --redis (repeatable)\n"
           "  --sentinel-primary NAME   the name the Sentinels know the primary by (default zelto)\n"
           "  --redis-password-file F   Redis password (without it: the ZELTO_REDIS_PASSWORD variable)\n"
           "  --sentinel-password-file F\n"
           "                            the Sentinels' password (without it: the ZELTO_SENTINEL_PASSWORD variable)\n"
           "  --wait-replicas N         acknowledge a stored score only once N replicas have it (default 0)\n"
           "  --cert FILE --key FILE    serve HTTPS with this certificate chain and private key\n"
           "  --secret-file FILE        id-signing secrets, whitespace-separated, newest first\n"
           "                            (without it: the ZELTO_SCORE_SECRETS variable, same form)\n"
           "  --trusted-proxy ADDR      believe X-Forwarded-For from this peer (repeatable)\n"
           "  --new-id-limit N          new player ids per address and window (default 20)\n"
           "  --submit-limit N          scores sent per address and window (default 120)\n"
           "  --rate-window SECONDS     length of a rate-limit window (default 3600)\n"
           "  --threads N               event loops, each with its own Redis connections (default 1)\n"
           "  --request-timeout-ms N    time to receive a whole request (default 10000)\n"
           "  --idle-timeout-ms N       a kept-alive connection with no request is closed after it (default 30000)\n"
           "  --max-connections N       open connections at most; more are closed at once (default 10000)\n"
           "  --remove-player ID        removes this player from every board, then exits (for cheaters)\n"
           "  --help                    prints this\n";
}
