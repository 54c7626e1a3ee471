/*
 * Checks MeasureTextWidth through labels built by Width, mostly by comparing widths with one
 * another, so that the tests do not depend on the exact metrics of the font.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Device.h"
#include "SceneObject.h"
#include "TextMeasure.h"
#include "ScreenEngine.h"

namespace {
float Width(const std::string& text, float fontSize, const std::string& font = "") {
    TextLabel label;
    label.SetText(text);
    label.SetFontSize(fontSize);
    if (!font.empty()) label.SetFont(font);
    return MeasureTextWidth(label);
}

TEST(TextMeasure, WidthFollowsTheTextAndTheFontSize) {
    EXPECT_EQ(Width("", 40), 0);
    EXPECT_EQ(Width("Score", 0), 0);
    float score = Width("Score", 40);
    EXPECT_GT(score, 40);
    // Five letters must average less than one font size each, so the width stays below 200.
    EXPECT_LT(score, 40 * 5);
    EXPECT_GT(Width("WWWW", 40), Width("iiii", 40));
    EXPECT_NEAR(Width("Score", 80), 2 * score, 0.05f * score);
    // Sizes between whole pixels scale too.
    EXPECT_NEAR(Width("Score", 40.5f), score * 40.5f / 40, 0.02f * score);
}

TEST(TextMeasure, MultiLineTextIsAsWideAsItsWidestLine) {
    EXPECT_FLOAT_EQ(Width("ab\nabcdef\nabc", 40), Width("abcdef", 40));
}

TEST(TextMeasure, IsTheSameOnEveryScreen) {
    // The label's size is the same on both screens, so measuring must not pick up the screen's
    // scale.
    Screen::SetSize(540, 960);
    float small = Width("1234", 60);
    Screen::SetSize(1080, 1920);
    EXPECT_FLOAT_EQ(Width("1234", 60), small);
}

TEST(TextMeasure, AFontThatCannotBeOpenedMeasuresWithTheDefault) {
    EXPECT_FLOAT_EQ(Width("Best", 40, "fonts/no-such-font.ttf"), Width("Best", 40));
}
}  // namespace
