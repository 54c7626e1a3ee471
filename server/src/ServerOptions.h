#pragma once
// The command line of zelto-score-server, and the secrets it reads from files or the environment.

#include <string>
#include <vector>

#include "ServerSettings.h"

enum class OptionsOutcome { Serve, ShowHelp, Invalid };

// Fills `out` from argv[1..] and, when no --secret-file is given, the ZELTO_SCORE_SECRETS
// variable (the Redis password likewise: --redis-password-file, else ZELTO_REDIS_PASSWORD).
// Invalid comes with a one-line reason in `error`; `warnings` gets what is allowed but unwise.
// Neither ever holds a secret or the password.
OptionsOutcome ParseServerOptions(int argc, const char* const* argv, ServerSettings& out, std::string& error,
                                  std::vector<std::string>& warnings);

const char* ServerUsage();
