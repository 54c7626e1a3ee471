#pragma once
// The desktop's stand-in for the host application: there is no native code to call, so every call
// is recorded in the trace (where tests and replays read it) and answered with an empty result.
// Engine-internal.

#include <memory>

#include "HostTransport.h"

std::unique_ptr<HostTransport> MakeRecordingHostTransport();
