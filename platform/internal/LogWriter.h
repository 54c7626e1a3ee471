#pragma once
// Where the diagnostic log's lines go besides the trace: standard error on desktop, the system log
// on Android. Chosen once at start. Engine-internal.

#include <string_view>

namespace Log {
using Writer = void (*)(std::string_view line);
void SetWriter(Writer writer);

void WriteToStandardError(std::string_view line);
#ifdef __ANDROID__
void WriteToAndroidLog(std::string_view line);
#endif
}  // namespace Log
