/*
 * Writes the line with an explicit length, as a string_view need not end in a null character.
 */
#include "Log.h"

#include <cstdio>

#include "Trace.h"

namespace Log {
void Info(std::string_view line) {
    std::fprintf(stderr, "%.*s\n", int(line.size()), line.data());
    if (Trace::enabled()) Trace::Emit("log", {{"text", std::string(line)}});
}
}  // namespace Log
