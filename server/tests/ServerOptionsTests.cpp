#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "ServerOptions.h"

namespace {
bool Parse(std::vector<const char*> args, ServerSettings& out, std::string& error) {
    args.insert(args.begin(), "zelto-score-server");
    return ParseServerOptions(static_cast<int>(args.size()), args.data(), out, error);
}

class ServerOptionsTest : public ::testing::Test {
protected:
    void SetUp() override { unsetenv("ZELTO_SCORE_SECRETS"); }
    void TearDown() override {
        unsetenv("ZELTO_SCORE_SECRETS");
        std::filesystem::remove(secretFile_);
    }
    std::string WriteSecretFile(const std::string& text) {
        std::ofstream(secretFile_) << text;
        return secretFile_;
    }
    std::string secretFile_ =
        (std::filesystem::temp_directory_path() / ("zelto-secrets-" + std::to_string(getpid()))).string();
};

TEST_F(ServerOptionsTest, ReadsAddressesLimitsAndTheSecretsNewestFirst) {
    const std::string file = WriteSecretFile("newest-secret-0123456789\n  older-secret-0123456789 \n");
    ServerSettings s;
    std::string error;
    ASSERT_TRUE(Parse({"--listen", "0.0.0.0:0", "--redis", "10.0.0.5:6400", "--secret-file", file.c_str(),
                       "--trusted-proxy", "10.0.0.1", "--trusted-proxy", "10.0.0.2", "--new-id-limit", "3",
                       "--submit-limit", "4", "--rate-window", "60", "--threads", "16", "--redis-timeout-ms", "50"},
                      s, error))
        << error;
    EXPECT_EQ(s.host, "0.0.0.0");
    EXPECT_EQ(s.port, 0);
    EXPECT_EQ(s.redisHost, "10.0.0.5");
    EXPECT_EQ(s.redisPort, 6400);
    EXPECT_EQ(s.secrets, (std::vector<std::string>{"newest-secret-0123456789", "older-secret-0123456789"}));
    EXPECT_EQ(s.trustedProxies, (std::vector<std::string>{"10.0.0.1", "10.0.0.2"}));
    EXPECT_EQ(s.limits.newIds, 3);
    EXPECT_EQ(s.limits.submissions, 4);
    EXPECT_EQ(s.limits.windowSeconds, 60);
    EXPECT_EQ(s.threads, 16);
    EXPECT_EQ(s.redisTimeout, std::chrono::milliseconds(50));
}

TEST_F(ServerOptionsTest, TakesTheSecretsFromTheEnvironmentWithoutAFile) {
    setenv("ZELTO_SCORE_SECRETS", "env-secret-0123456789 env-old-secret-0123456789", 1);
    ServerSettings s;
    std::string error;
    ASSERT_TRUE(Parse({}, s, error)) << error;
    EXPECT_EQ(s.secrets, (std::vector<std::string>{"env-secret-0123456789", "env-old-secret-0123456789"}));
}

TEST_F(ServerOptionsTest, RefusesBadOptionsWithoutShowingASecret) {
    const std::string shortSecret = "short-secret";
    struct Case {
        std::vector<const char*> args;
        const char* environment;  // nullptr: unset
        const char* named;        // must appear in the error
    };
    const std::string file = WriteSecretFile(shortSecret);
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
    };
    for (const Case& c : cases) {
        if (c.environment) setenv("ZELTO_SCORE_SECRETS", c.environment, 1);
        else unsetenv("ZELTO_SCORE_SECRETS");
        ServerSettings s;
        std::string error;
        const std::string shown = c.args.empty() ? "(no options)" : c.args[0];
        EXPECT_FALSE(Parse(c.args, s, error)) << shown;
        EXPECT_NE(error.find(c.named), std::string::npos) << shown << ": " << error;
        EXPECT_EQ(error.find(shortSecret), std::string::npos) << error;
    }
}
}  // namespace
