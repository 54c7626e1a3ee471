#pragma once
// The run trace: JSON Lines, one event per line, each with "t" (game seconds, 3 decimals) and "ev".
// Written only when the run was given --trace FILE; otherwise every call is a cheap no-op.

#include <string>
#include <string_view>

#include "Json.h"

namespace Trace {
bool enabled();
// Writes {"t":..., "ev": ev, ...fields}; fields must be a JSON object (or null for none).
void Emit(std::string_view ev, const Json& fields = Json());
}  // namespace Trace
