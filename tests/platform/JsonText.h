#pragma once
// Traces, dumps and stored files read back in tests. Test code builds unoptimised, and the JSON
// parser is a template: parsing a std::string would make the tests' own unoptimised copy of it,
// many times slower than the game's (a scene's dump is large). Parsing the text's characters as the
// game's reader does (JsonRead::Parse) uses the same copy as the game, its optimised one. Unlike that
// reader this sets no bounds: a whole scene's dump has more members than stored data may.

#include <string_view>

#include "Json.h"

// The text parsed; a discarded value when it is not JSON.
inline Json ParseJsonText(std::string_view text) { return Json::parse(text.begin(), text.end(), nullptr, false); }

// The text handed to a reader of parse events, through the game's copy of the scanner, where the
// time goes; false when it is not JSON or the reader stopped.
template <class Reader>
bool ReadJsonText(std::string_view text, Reader& reader) {
    return Json::sax_parse(text.begin(), text.end(), &reader);
}
