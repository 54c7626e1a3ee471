/*
 * Cuts the text at its slashes and stores each strictly parsed piece in turn, stopping at the
 * first bad one.
 */
#include "PixelInsetsText.h"

#include <cstddef>
#include <cstdint>

#include "NumberText.h"
#include "ScreenEngine.h"

bool ParsePixelInsets(std::string_view text, Screen::PixelInsets& insets) {
    int* const fields[] = {&insets.top, &insets.bottom, &insets.left, &insets.right};
    for (std::size_t i = 0; i < 4; ++i) {
        // The last piece takes all that remains, so "1/2/3/4/5" fails on "4/5".
        const std::size_t slash = i < 3 ? text.find('/') : text.size();
        if (slash == std::string_view::npos) return false;
        std::int64_t v = 0;
        if (!NumberText::ToInt64(text.substr(0, slash), v) || v < 0 || v > Screen::kMaxSide) return false;
        *fields[i] = static_cast<int>(v);
        text.remove_prefix(i < 3 ? slash + 1 : slash);
    }
    return true;
}
