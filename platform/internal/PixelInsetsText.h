#pragma once
// Reads a screen's unsafe margins written as TOP/BOTTOM/LEFT/RIGHT in whole pixels, as the command
// line's --safe-insets and the driver's resize give them. Engine-internal.

#include <string_view>

#include "SafeArea.h"

// False, leaving `insets` unspecified, unless `text` is four integers from 0 to the largest screen
// side, separated by '/'.
bool ParsePixelInsets(std::string_view text, Screen::PixelInsets& insets);
