// Android keeps no standard error a developer can read; its system log (logcat) is where lines go.
#ifdef __ANDROID__
#include <android/log.h>

#include <string>

#include "LogWriter.h"

namespace Log {
void WriteToAndroidLog(std::string_view line) {
    __android_log_write(ANDROID_LOG_INFO, "zelto", std::string(line).c_str());
}
}  // namespace Log
#endif
