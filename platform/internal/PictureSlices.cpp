#include "PictureSlices.h"

#include "Content.h"
#include "Json.h"
#include "Log.h"

namespace {
constexpr const char* kTablePath = "pictures/slices.json";
// The table names pictures by file name inside this folder; images name them from the content root.
constexpr const char* kPictureFolder = "pictures/";

// Four whole non-negative pixel counts, left, bottom, right, top; false for anything else.
bool ReadBorders(const Json& value, SliceBorders& out) {
    if (!value.is_array() || value.size() != 4) return false;
    int widths[4];
    for (std::size_t i = 0; i < 4; ++i) {
        if (!value[i].is_number_integer() || value[i].get<long long>() < 0 || value[i].get<long long>() > 1 << 16)
            return false;
        widths[i] = value[i].get<int>();
    }
    out = {widths[0], widths[1], widths[2], widths[3]};
    return true;
}
}  // namespace

PictureSlices PictureSlices::Load() {
    PictureSlices slices;
    std::string text;
    if (!Content::ReadAll(kTablePath, text)) {
        Log::Info("render: " + Content::Where(kTablePath) + " cannot be read; every picture is drawn whole");
        return slices;
    }
    const Json table = JsonRead::Parse(text);
    if (!table.is_object()) {
        Log::Info("render: " + Content::Where(kTablePath) + " is not a table of pictures; every picture is drawn whole");
        return slices;
    }
    for (const auto& [name, value] : table.items()) {
        SliceBorders borders;
        // Half a table would draw some panels one way and some the other: all or nothing.
        if (!ReadBorders(value, borders)) {
            Log::Info("render: " + Content::Where(kTablePath) + " gives " + name +
                      " no four border widths; every picture is drawn whole");
            return {};
        }
        slices.byPath_.emplace(kPictureFolder + name, borders);
    }
    return slices;
}

const SliceBorders* PictureSlices::Find(const std::string& path) const {
    auto it = byPath_.find(path);
    return it == byPath_.end() ? nullptr : &it->second;
}
