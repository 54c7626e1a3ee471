/*
 * Cuts the reply at each slash and reads the piece before it as an integer, giving up at the first
 * piece that fails.
 */
#include "SafeAreaReply.h"

#include <array>
#include <charconv>

namespace {
bool ReadWholeInt(std::string_view text, int& out) {
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, out);
    // from_chars stops at the first character it cannot use, so "12px" leaves stop short of end
    // and is refused.
    return error == std::errc() && stop == end && !text.empty();
}
}  // namespace

std::optional<ScreenInsets> ParseSafeAreaReply(std::string_view reply) {
    std::array<int, 4> values{};
    for (int& value : values) {
        const std::size_t slash = reply.find('/');
        // The last of the four may end the reply; the others need a "/" after them.
        if (slash == std::string_view::npos && &value != &values.back()) return std::nullopt;
        if (!ReadWholeInt(reply.substr(0, slash), value)) return std::nullopt;
        reply.remove_prefix(slash == std::string_view::npos ? reply.size() : slash + 1);
    }
    return ScreenInsets{values[0], values[1], values[2], values[3]};
}
