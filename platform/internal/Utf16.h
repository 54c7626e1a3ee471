#pragma once
// Text between the engine's UTF-8 and Java's UTF-16. JNI's own "UTF" calls use a modified UTF-8
// that spells a character outside the basic plane as two 3-byte halves (and Android's checked JNI
// rejects real 4-byte sequences), so the bridge converts through UTF-16 itself. Engine-internal.

#include <string>
#include <string_view>

// A byte that starts no valid sequence, or a sequence cut short, becomes U+FFFD.
std::u16string Utf16FromUtf8(std::string_view text);
// A surrogate half without its partner becomes U+FFFD.
std::string Utf8FromUtf16(std::u16string_view text);
