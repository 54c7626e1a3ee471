#include "SceneObject.h"

#include <algorithm>

#include "TextMeasure.h"

namespace {
// Assigns and tells whether anything changed, so that only real changes bump the version and
// count as a change of what is drawn.
template <class T, class U>
bool Change(T& field, U&& value) {
    if (field == value) return false;
    field = std::forward<U>(value);
    SceneChanges::Note();
    return true;
}
}  // namespace

void TextLabel::SetText(std::string_view text) {
    if (Change(text_, text)) ++version_;
}

// The colour is applied when drawing, so it leaves the rasterised picture (and the version) alone.
void TextLabel::SetColor(Color c) { Change(color_, c); }

void TextLabel::SetOutline(Color color, float width) {
    Change(outlineColor_, color);
    Change(outlineWidth_, width);
}

void TextLabel::SetFontSize(float size) {
    if (Change(fontSize_, size)) ++version_;
}

void TextLabel::SetAlign(TextAlign a) {
    if (Change(align_, a)) ++version_;
}

void TextLabel::SetFont(std::string path) {
    if (Change(font_, std::move(path))) ++version_;
}

float TextLabel::preferredWidth() const {
    if (measuredVersion_ != version_) {
        measuredWidth_ = MeasureTextWidth(*this);
        measuredVersion_ = version_;
    }
    return measuredWidth_;
}

float TextLabel::FitScale(float width) const {
    const float needed = preferredWidth();
    return needed > width ? std::max(width, 0.0f) / needed : 1;
}
