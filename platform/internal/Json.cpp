#include "Json.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace {
// Every text the game reads (its own files, scenes, server answers) is a few levels deep and a few
// thousand members at most. Deeper or larger texts are bad input: copying a value thousands of
// levels deep overflows the stack, and the insertion-ordered objects cost a key search per member.
constexpr int kMaxDepth = 512;
constexpr int kMaxMembers = 10000;

constexpr std::int64_t kIntMin = std::numeric_limits<int>::min();
constexpr std::int64_t kIntMax = std::numeric_limits<int>::max();

int Saturate(std::int64_t v) { return static_cast<int>(v < kIntMin ? kIntMin : v > kIntMax ? kIntMax : v); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A decimal number as stored records and server answers write it: an optional sign, digits and an
// optional fraction ("12", "-3", "+4", "7.9", "5.", ".5"). No exponent, no whitespace: anything
// else reads as 0, like every other value that is not a number.
int DecimalText(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';

    // Counting stops growing just past the int range, so long digit strings cannot overflow.
    std::int64_t whole = 0;
    bool anyDigit = false;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        anyDigit = true;
        if (whole <= kIntMax) whole = whole * 10 + (text[i] - '0');
    }
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && IsDigit(text[i]); ++i) anyDigit = true;
    }
    if (!anyDigit || i != text.size()) return 0;
    return Saturate(negative ? -whole : whole);
}

// Reads a text as Parse does, bounds included, without keeping anything: the verdict of Parse for a
// fraction of its time and none of its memory. Every value, key and container start counts the
// containers open around it, as the depth Parse's callback is given.
class ObjectTextCheck final : public nlohmann::json_sax<Json> {
public:
    bool isObject() const { return topIsObject_; }

    bool null() override { return Within(); }
    bool boolean(bool) override { return Within(); }
    bool number_integer(number_integer_t) override { return Within(); }
    bool number_unsigned(number_unsigned_t) override { return Within(); }
    bool number_float(number_float_t, const string_t&) override { return Within(); }
    bool string(string_t&) override { return Within(); }
    bool binary(binary_t&) override { return Within(); }
    bool key(string_t&) override { return Within() && ++members_ <= kMaxMembers; }
    bool start_object(std::size_t) override {
        if (!started_) topIsObject_ = true;
        return Open();
    }
    bool start_array(std::size_t) override { return Open(); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    bool Within() {
        started_ = true;
        return open_ <= kMaxDepth;
    }
    bool Open() {
        if (!Within()) return false;
        ++open_;
        return true;
    }
    bool Close() {
        --open_;
        return true;
    }

    int open_ = 0;
    int members_ = 0;
    bool started_ = false;
    bool topIsObject_ = false;
};
}  // namespace

namespace JsonRead {
Json Parse(std::string_view text) {
    // The parser itself does not recurse; once over a bound, nothing more is kept, so the rest of
    // the text is only scanned.
    bool overBound = false;
    int members = 0;
    auto withinBounds = [&](int depth, Json::parse_event_t event, Json&) {
        if (!overBound && (depth > kMaxDepth || (event == Json::parse_event_t::key && ++members > kMaxMembers)))
            overBound = true;
        return !overBound;
    };
    try {
        Json value = Json::parse(text.begin(), text.end(), withinBounds, false);
        return overBound ? Json(Json::value_t::discarded) : value;
    } catch (const std::exception&) {
        return Json(Json::value_t::discarded);
    }
}

bool IsObjectText(std::string_view text) {
    ObjectTextCheck check;
    try {
        return Json::sax_parse(text.begin(), text.end(), &check) && check.isObject();
    } catch (const std::exception&) {
        return false;
    }
}

const Json* Member(const Json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return nullptr;
    return &*it;
}

const Json* Element(const Json& array, std::size_t index) {
    if (!array.is_array() || index >= array.size()) return nullptr;
    const Json& element = array[index];
    return element.is_null() ? nullptr : &element;
}

int Int(const Json* value) {
    if (!value) return 0;
    if (value->is_number_unsigned()) {
        auto v = value->get<std::uint64_t>();
        return v > std::uint64_t(kIntMax) ? int(kIntMax) : int(v);
    }
    if (value->is_number_integer()) return Saturate(value->get<std::int64_t>());
    if (value->is_number_float()) {
        double v = std::trunc(value->get<double>());
        if (std::isnan(v)) return 0;
        if (v <= double(kIntMin)) return int(kIntMin);
        if (v >= double(kIntMax)) return int(kIntMax);
        return int(v);
    }
    if (value->is_string()) return DecimalText(value->get_ref<const std::string&>());
    return 0;
}

std::optional<int> OptionalInt(const Json* value) {
    if (!value || value->is_null()) return std::nullopt;
    return Int(value);
}

std::string Text(const Json* value) {
    if (!value) return "";
    if (value->is_string()) return value->get<std::string>();
    if (value->is_number_unsigned()) return std::to_string(value->get<std::uint64_t>());
    if (value->is_number_integer()) return std::to_string(value->get<std::int64_t>());
    if (value->is_number_float()) return value->dump();
    return "";
}
}  // namespace JsonRead
