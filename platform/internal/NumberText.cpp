#include "NumberText.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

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

#if !defined(__cpp_lib_to_chars)
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The texts std::from_chars reads whole as a finite double: an optional minus, digits with at most
// one point among them (one digit at least), an optional exponent with its own digits.
bool IsDecimalNumber(std::string_view text) {
    std::size_t at = 0;
    const auto skipDigits = [&] {
        const std::size_t start = at;
        while (at < text.size() && IsDigit(text[at])) ++at;
        return at - start;
    };
    if (at < text.size() && text[at] == '-') ++at;
    std::size_t digits = skipDigits();
    if (at < text.size() && text[at] == '.') {
        ++at;
        digits += skipDigits();
    }
    if (digits == 0) return false;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
        if (skipDigits() == 0) return false;
    }
    return at == text.size();
}

// LLVM's standard library (the Android NDK's among them) has from_chars for integers only: there
// the C library reads the number, once the text is known to be one from_chars would read. Neither
// depends on a locale there (the game sets none), and both round correctly.
bool ParseWholeDouble(std::string_view text, double& out) {
    if (!IsDecimalNumber(text)) return false;
    const std::string terminated(text);
    errno = 0;
    const double value = std::strtod(terminated.c_str(), nullptr);
    // As from_chars does, a number too large, or so small that it reads as zero, is refused.
    if (errno == ERANGE && (value == 0 || !std::isfinite(value))) return false;
    out = value;
    return true;
}
#else
bool ParseWholeDouble(std::string_view text, double& out) { return ParseWhole(text, out); }
#endif
}  // namespace

namespace NumberText {
bool ToDouble(std::string_view text, double& out) {
    double value = 0;
    if (!ParseWholeDouble(text, value) || !std::isfinite(value)) return false;
    out = value;
    return true;
}

bool ToInt64(std::string_view text, std::int64_t& out) { return ParseWhole(text, out); }

bool ToUint64(std::string_view text, std::uint64_t& out) { return ParseWhole(text, out); }
}  // namespace NumberText
