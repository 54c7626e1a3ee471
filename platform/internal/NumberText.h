#pragma once
// Strict parsing of the numbers given on the command line and in driver scripts: the whole text
// must be the number, so "5x" or "" are rejected instead of read as 5 or 0.

#include <cstdint>
#include <string_view>

namespace NumberText {
// A finite decimal number such as "0.5", "-3" or "1e-2".
bool ToDouble(std::string_view text, double& out);
// A decimal integer, optionally negative.
bool ToInt64(std::string_view text, std::int64_t& out);
bool ToUint64(std::string_view text, std::uint64_t& out);
}  // namespace NumberText
