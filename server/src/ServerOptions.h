#pragma once
// The command line of zelto-score-server, and the secrets it reads from a file or the environment.

#include <string>

#include "ServerSettings.h"

// Fills `out` from argv[1..] and, when no --secret-file is given, the ZELTO_SCORE_SECRETS
// variable; false with a one-line reason in `error`. The reason never holds a secret.
bool ParseServerOptions(int argc, const char* const* argv, ServerSettings& out, std::string& error);

const char* ServerUsage();
