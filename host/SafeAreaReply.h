#pragma once
// The host's answer to "GetSafeArea": insets in pixels as "top/bottom/left/right".

#include <optional>
#include <string_view>

struct ScreenInsets {
    int top = 0;
    int bottom = 0;
    int left = 0;
    int right = 0;
};

// The first four "/"-separated parts as integers (further parts are ignored); nothing when there
// are fewer than four or one of them is not a whole integer.
std::optional<ScreenInsets> ParseSafeAreaReply(std::string_view reply);
