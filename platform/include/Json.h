#pragma once
// JSON for stored records and server answers: compact output, members kept in insertion order.
// Plus the lenient readers that stored data and server answers are read with.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

using Json = nlohmann::ordered_json;

namespace JsonRead {
// Parses text; returns a discarded value (is_discarded()) instead of throwing on bad input. A text
// nested more than 512 levels deep or with more than 10,000 object members in all is bad input too.
Json Parse(std::string_view text);
// Whether Parse would give an object for `text`, found without building it.
bool IsObjectText(std::string_view text);
// The member `key` of `object`, or nullptr when `object` is not an object, the key is missing or
// the member is JSON null: "absent" in every lenient reader.
const Json* Member(const Json& object, std::string_view key);
// The same for a value that may itself be absent (nullptr), so nested members read in one step.
inline const Json* Member(const Json* object, std::string_view key) { return object ? Member(*object, key) : nullptr; }
// The element `index` of `array`, or nullptr when it is not an array, too short, or the element is null.
const Json* Element(const Json& array, std::size_t index);
// A JSON number, or a string holding a decimal number, cut toward zero; 0 for anything else
// (objects, arrays, booleans, empty or non-numeric strings, null). Saturates at the int range.
int Int(const Json* value);
// Like Int, but tells "absent" (nullptr) apart by returning nullopt.
std::optional<int> OptionalInt(const Json* value);
// The text of a value: a string as it is, a number as its decimal text, "" for anything else.
std::string Text(const Json* value);
}  // namespace JsonRead
