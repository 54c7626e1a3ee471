#pragma once
// How wide a label's text is, in UI units at its font size. Engine-internal: TextLabel asks it
// (and caches the answer per label version); the text renderer, which owns the fonts, answers.

class TextLabel;

// Width of the widest line of the label's current text; 0 for an empty text or an unusable font.
float MeasureTextWidth(const TextLabel& label);
