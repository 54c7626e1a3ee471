#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "SceneObject.h"

namespace {
struct LabelChange {
    const char* name;
    std::function<void(TextLabel&)> apply;
    bool redraws;
};

// The renderer rasterises a label again only when its version moves, so a missed bump shows stale
// text and a needless one costs a texture per frame.
TEST(TextLabel, TheVersionMovesExactlyWhenThePictureChanges) {
    const LabelChange changes[] = {
        {"new text", [](TextLabel& l) { l.SetText("Best"); }, true},
        {"same text", [](TextLabel& l) { l.SetText("Score"); }, false},
        {"new size", [](TextLabel& l) { l.SetFontSize(20); }, true},
        {"same size", [](TextLabel& l) { l.SetFontSize(40); }, false},
        {"new alignment", [](TextLabel& l) { l.SetAlign(TextAlign::Right); }, true},
        {"same alignment", [](TextLabel& l) { l.SetAlign(TextAlign::Center); }, false},
        {"new font", [](TextLabel& l) { l.SetFont("fonts/other.ttf"); }, true},
        {"same font", [](TextLabel& l) { l.SetFont(""); }, false},
        {"new colour, applied when drawing", [](TextLabel& l) { l.SetColor({1, 0, 0, 1}); }, false},
    };
    for (const LabelChange& c : changes) {
        SCOPED_TRACE(c.name);
        TextLabel label;
        label.SetText("Score");
        const auto before = label.version();
        c.apply(label);
        EXPECT_EQ(label.version() != before, c.redraws);
    }
}
}  // namespace
