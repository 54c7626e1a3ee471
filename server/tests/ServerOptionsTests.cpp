/*
 * Runs command lines, environment variables and small files through the option parser and checks
 * the settings, warnings and errors that come out. Two Parse helpers stand in for main: one gives
 * the full outcome, the other only whether the server would start. The fixture clears the
 * variables around each test and owns two temporary files, because both outlive a single parse and
 * could change the next one. Secrets and passwords get the closest look: where they are taken
 * from, which source wins, and that messages don't repeat them.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "ServerOptions.h"

namespace {
// Puts the program name in front, where main's argv has it. The array has no closing null pointer,
// so the count alone marks its end, and the strings must outlive the call.
OptionsOutcome Parse(std::vector<const char*> args, ServerSettings& out, std::string& error,
                     std::vector<std::string>& warnings) {
    args.insert(args.begin(), "zelto-score-server");
    return ParseServerOptions(static_cast<int>(args.size()), args.data(), out, error, warnings);
}

// Drops the warnings. Help and a refusal both come back as false, so a test that expects a refusal
// has to look at `error` as well.
bool Parse(std::vector<const char*> args, ServerSettings& out, std::string& error) {
    std::vector<std::string> warnings;
    return Parse(std::move(args), out, error, warnings) == OptionsOutcome::Serve;
}

class ServerOptionsTest : public ::testing::Test {
protected:
    // Variables set in the shell that runs the tests would otherwise count as given secrets and
    // passwords.
    void SetUp() override {
        unsetenv("ZELTO_SCORE_SECRETS");
        unsetenv("ZELTO_REDIS_PASSWORD");
        unsetenv("ZELTO_SENTINEL_PASSWORD");
    }
    // Also runs after a failed ASSERT. Removing a file that a test never wrote is not an error.
    void TearDown() override {
        unsetenv("ZELTO_SCORE_SECRETS");
        unsetenv("ZELTO_REDIS_PASSWORD");
        unsetenv("ZELTO_SENTINEL_PASSWORD");
        std::filesystem::remove(secretFile_);
        std::filesystem::remove(passwordFile_);
    }
    // Private to its owner, as a secret file should be, unless `mode` says otherwise.
    static std::string Write(const std::string& path, const std::string& text, std::filesystem::perms mode) {
        // The stream is a temporary, so the text is written out and the file closed before its
        // permissions change.
        std::ofstream(path) << text;
        std::filesystem::permissions(path, mode);
        return path;
    }
    std::string WriteSecretFile(const std::string& text,
                                std::filesystem::perms mode = std::filesystem::perms::owner_read |
                                                              std::filesystem::perms::owner_write) {
        return Write(secretFile_, text, mode);
    }
    std::string WritePasswordFile(const std::string& text) {
        return Write(passwordFile_, text, std::filesystem::perms::owner_read);
    }
    // The process id keeps parallel runs apart. Within a test the path stays the same, so a second
    // write replaces the first file.
    std::string secretFile_ =
        (std::filesystem::temp_directory_path() / ("zelto-secrets-" + std::to_string(getpid()))).string();
    std::string passwordFile_ =
        (std::filesystem::temp_directory_path() / ("zelto-redis-password-" + std::to_string(getpid()))).string();
};

TEST_F(ServerOptionsTest, ReadsAddressesLimitsAndTheSecretsNewestFirst) {
    // The spaces around the second secret must be trimmed, and the order of the lines kept.
    const std::string file = WriteSecretFile("newest-secret-0123456789\n  older-secret-0123456789 \n");
    ServerSettings s;
    std::string error;
    // The numeric limits and times all differ, so a value stored in the wrong field shows up
    // below.
    ASSERT_TRUE(Parse({"--listen", "0.0.0.0:0", "--redis", "10.0.0.5:6400", "--secret-file", file.c_str(),
                       "--trusted-proxy", "10.0.0.1", "--trusted-proxy", "10.0.0.2", "--new-id-limit", "3",
                       "--submit-limit", "4", "--rate-window", "60", "--threads", "16", "--redis-timeout-ms", "50",
                       "--wait-replicas", "1", "--request-timeout-ms", "2000", "--idle-timeout-ms", "7000",
                       "--max-connections", "300", "--sentinel", "10.0.0.9:26379", "--sentinel", "10.0.0.8:26380",
                       "--sentinel-primary", "boards"},
                      s, error))
        << error;
    EXPECT_EQ(s.host, "0.0.0.0");
    EXPECT_EQ(s.port, 0);
    EXPECT_EQ(s.redis.host, "10.0.0.5");
    EXPECT_EQ(s.redis.port, 6400);
    EXPECT_EQ(s.secrets, (std::vector<std::string>{"newest-secret-0123456789", "older-secret-0123456789"}));
    EXPECT_EQ(s.trustedProxies, (std::vector<std::string>{"10.0.0.1", "10.0.0.2"}));
    EXPECT_EQ(s.limits.newIds, 3);
    EXPECT_EQ(s.limits.submissions, 4);
    EXPECT_EQ(s.limits.windowSeconds, 60);
    EXPECT_EQ(s.threads, 16);
    EXPECT_EQ(s.redis.timeout, std::chrono::milliseconds(50));
    EXPECT_EQ(s.redis.waitReplicas, 1);
    EXPECT_EQ(s.front.requestTimeout, std::chrono::milliseconds(2000));
    EXPECT_EQ(s.front.idleTimeout, std::chrono::milliseconds(7000));
    EXPECT_EQ(s.front.maxConnections, 300);
    EXPECT_TRUE(s.redis.password.empty());
    // Must hold before the second Sentinel is indexed below.
    ASSERT_EQ(s.redis.sentinels.size(), 2u);
    EXPECT_EQ(s.redis.sentinels[1].host, "10.0.0.8");
    EXPECT_EQ(s.redis.sentinels[1].port, 26380);
    EXPECT_EQ(s.redis.sentinelPrimary, "boards");
}

TEST_F(ServerOptionsTest, HelpIsAnsweredNotRefused) {
    for (const char* help : {"--help", "-h"}) {
        ServerSettings s;
        std::string error;
        std::vector<std::string> warnings;
        // No secret is set in either call, which would refuse a normal start; help has to win over
        // that, also when it follows other options.
        EXPECT_EQ(Parse({"--threads", "2", help}, s, error, warnings), OptionsOutcome::ShowHelp) << help;
        EXPECT_EQ(Parse({help}, s, error, warnings), OptionsOutcome::ShowHelp) << help << " without a secret";
    }
    for (const char* option : {"--redis-password-file", "--sentinel-password-file"})
        EXPECT_NE(std::string(ServerUsage()).find(option), std::string::npos) << option;
}

TEST_F(ServerOptionsTest, ThePasswordsComeFromTheirFilesOrTheEnvironment) {
    // Pointers to members let one loop body check both passwords: `password` is the field that the
    // option and variable must fill, `other` the one they must leave empty.
    struct Case {
        const char* option;
        const char* variable;
        std::string RedisAccess::*password;
        std::string RedisAccess::*other;
    };
    const Case cases[] = {
        {"--redis-password-file", "ZELTO_REDIS_PASSWORD", &RedisAccess::password, &RedisAccess::sentinelPassword},
        {"--sentinel-password-file", "ZELTO_SENTINEL_PASSWORD", &RedisAccess::sentinelPassword, &RedisAccess::password},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        // Clears what the previous case set, or its password would turn up in this case's `other`.
        unsetenv("ZELTO_REDIS_PASSWORD");
        unsetenv("ZELTO_SENTINEL_PASSWORD");
        // Without a signing secret the parse would be refused before the passwords could be
        // compared.
        setenv("ZELTO_SCORE_SECRETS", "env-secret-0123456789", 1);
        setenv(c.variable, "from the environment", 1);
        ServerSettings fromEnvironment;
        std::string error;
        ASSERT_TRUE(Parse({}, fromEnvironment, error)) << error;
        EXPECT_EQ(fromEnvironment.redis.*c.password, "from the environment");
        EXPECT_EQ(fromEnvironment.redis.*c.other, "") << "each password is its own";

        // The file wins; its line end is not part of the password, its spaces are.
        const std::string file = WritePasswordFile("pass word 42\n");
        ServerSettings fromFile;
        // The variable is still set here, so this shows the file taking precedence over it.
        ASSERT_TRUE(Parse({c.option, file.c_str()}, fromFile, error)) << error;
        EXPECT_EQ(fromFile.redis.*c.password, "pass word 42");
        // The file is read-only to its owner, so it is removed for the next case to create afresh.
        std::filesystem::remove(file);
    }
}

TEST_F(ServerOptionsTest, WarnsOfSecretsOthersCanRead) {
    using std::filesystem::perms;
    struct Case {
        perms mode;
        bool warned;
    };
    // In octal the modes are 0600, 0440 and 0404: private, readable by the group, readable by
    // others. Either kind of outside reader is enough for a warning.
    const Case cases[] = {{perms::owner_read | perms::owner_write, false},
                          {perms::owner_read | perms::group_read, true},
                          {perms::owner_read | perms::others_read, true}};
    for (const Case& c : cases) {
        const std::string file = WriteSecretFile("file-secret-0123456789", c.mode);
        ServerSettings s;
        std::string error;
        std::vector<std::string> warnings;
        // A readable secret file brings a warning, not a refusal: the outcome is still Serve.
        ASSERT_EQ(Parse({"--secret-file", file.c_str()}, s, error, warnings), OptionsOutcome::Serve) << error;
        EXPECT_EQ(!warnings.empty(), c.warned) << static_cast<int>(c.mode);
        // A warning must say which file it means without quoting what is in it.
        for (const std::string& warning : warnings) {
            EXPECT_NE(warning.find(file), std::string::npos) << warning;
            EXPECT_EQ(warning.find("file-secret"), std::string::npos) << warning;
        }
    }
}

TEST_F(ServerOptionsTest, TakesTheSecretsFromTheEnvironmentWithoutAFile) {
    // A space separates the secrets in the variable, and the first one stays first.
    setenv("ZELTO_SCORE_SECRETS", "env-secret-0123456789 env-old-secret-0123456789", 1);
    ServerSettings s;
    std::string error;
    ASSERT_TRUE(Parse({}, s, error)) << error;
    EXPECT_EQ(s.secrets, (std::vector<std::string>{"env-secret-0123456789", "env-old-secret-0123456789"}));
}

TEST_F(ServerOptionsTest, RefusesBadOptionsWithoutShowingASecret) {
    // Twelve characters, under the minimum of 16. The cases keep pointers into this string and
    // into `file`, so both must outlive the loop.
    const std::string shortSecret = "short-secret";
    struct Case {
        std::vector<const char*> args;
        const char* environment;  // nullptr: unset
        const char* named;        // must appear in the error
    };
    const std::string file = WriteSecretFile(shortSecret);
    // A blank variable counts as no secret. A secret file that is too short is refused even though
    // the environment holds a good one, so there is no falling back. Port 65536 is one past the
    // highest, and port 0 is refused for Redis although --listen accepts it. A certificate without
    // its key is reported by the name of the option that is absent.
    const std::vector<Case> cases{
        {{}, nullptr, "no id-signing secret"},
        {{}, "   ", "no id-signing secret"},
        {{}, shortSecret.c_str(), "at least 16"},
        {{"--secret-file", file.c_str()}, "env-secret-0123456789", "at least 16"},
        {{"--secret-file", "/nonexistent/secrets"}, nullptr, "cannot read"},
        {{"--listen", "8080"}, "env-secret-0123456789", "--listen"},
        {{"--listen", "127.0.0.1:65536"}, "env-secret-0123456789", "--listen"},
        {{"--redis", "127.0.0.1:0"}, "env-secret-0123456789", "--redis"},
        {{"--threads", "0"}, "env-secret-0123456789", "--threads"},
        {{"--rate-window", "0"}, "env-secret-0123456789", "--rate-window"},
        {{"--cert", "c.pem"}, "env-secret-0123456789", "--key"},
        {{"--secret", "x"}, "env-secret-0123456789", "--secret"},
        {{"--threads"}, "env-secret-0123456789", "missing value"},
        {{"--redis-password-file", "/nonexistent/password"}, "env-secret-0123456789", "Redis password file"},
        {{"--sentinel-password-file", "/nonexistent/password"}, "env-secret-0123456789", "Sentinel password file"},
        {{"--wait-replicas", "-1"}, "env-secret-0123456789", "--wait-replicas"},
        {{"--max-connections", "0"}, "env-secret-0123456789", "--max-connections"},
        {{"--sentinel", "10.0.0.9"}, "env-secret-0123456789", "--sentinel"},
        {{"stray"}, "env-secret-0123456789", "unexpected argument 'stray'"},
    };
    // The variable is set or cleared in every pass, since it would otherwise carry over from the
    // case before.
    for (const Case& c : cases) {
        if (c.environment) setenv("ZELTO_SCORE_SECRETS", c.environment, 1);
        else unsetenv("ZELTO_SCORE_SECRETS");
        ServerSettings s;
        std::string error;
        const std::string shown = c.args.empty() ? "(no options)" : c.args[0];
        EXPECT_FALSE(Parse(c.args, s, error)) << shown;
        // Ties the refusal to its expected cause; false alone could come from some other mistake
        // in the arguments.
        EXPECT_NE(error.find(c.named), std::string::npos) << shown << ": " << error;
        // Checked for every case, but it matters most where the short secret is itself the reason
        // for the refusal.
        EXPECT_EQ(error.find(shortSecret), std::string::npos) << error;
    }
}
}  // namespace
