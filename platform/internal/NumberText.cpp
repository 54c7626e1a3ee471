#include "NumberText.h"

#include <charconv>
#include <cmath>

namespace {
template <class T>
bool ParseWhole(std::string_view text, T& out) {
    if (text.empty() || text.front() == '+') return false;
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    out = value;
    return true;
}
}  // namespace

namespace NumberText {
bool ToDouble(std::string_view text, double& out) {
    double value = 0;
    if (!ParseWhole(text, value) || !std::isfinite(value)) return false;
    out = value;
    return true;
}

bool ToInt64(std::string_view text, std::int64_t& out) { return ParseWhole(text, out); }

bool ToUint64(std::string_view text, std::uint64_t& out) { return ParseWhole(text, out); }
}  // namespace NumberText
