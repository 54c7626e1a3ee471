#pragma once
// The diagnostic log: one line per call, to standard error and to the trace.

#include <string_view>

namespace Log {
void Info(std::string_view line);
}
