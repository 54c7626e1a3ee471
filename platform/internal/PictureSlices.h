#pragma once
// The wood pictures that stretch like frames: their border widths, read once from
// pictures/slices.json. Such a picture keeps its corners and rims at one size however large its
// rectangle is drawn. Engine-internal.

#include <string>
#include <unordered_map>

// Border widths in pixels of the picture.
struct SliceBorders {
    int left = 0;
    int bottom = 0;
    int right = 0;
    int top = 0;
};

class PictureSlices {
public:
    // The table of the current content folder. A missing or unreadable table leaves every picture
    // drawn whole, said in one log line.
    static PictureSlices Load();

    // The borders of the picture at `path` under the content folder; nullptr: drawn whole.
    const SliceBorders* Find(const std::string& path) const;

private:
    std::unordered_map<std::string, SliceBorders> byPath_;
};
