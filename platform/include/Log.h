#pragma once
// The diagnostic log: one line per call, to the platform's log (standard error on desktop) and to
// the trace.

#include <string_view>

namespace Log {
void Info(std::string_view line);
}
