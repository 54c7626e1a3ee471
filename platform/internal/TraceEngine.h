#pragma once
// The engine's half of the trace: opening and closing its file.

#include <string>

namespace Trace {
bool Open(const std::string& path);
void Close();
}  // namespace Trace
