#pragma once
// Fonts of text labels: opened once per font file, measured and rasterised at any pixel size.
// Engine-internal; works without a window, so labels can be measured in headless runs.

#include <SDL_ttf.h>

class TextLabel;

namespace Fonts {
// The label's text rasterised in white at `pixelSize` (the colour is applied when drawing), lines
// aligned as the label says; nullptr for an empty text or when no font can be opened.
SDL_Surface* RenderLabel(const TextLabel& label, int pixelSize);
// The rim of the same letters, stroked `outlinePixels` wide, in white: larger than RenderLabel's
// surface by the width on every side, with every glyph that much in from its top left corner.
// nullptr when RenderLabel's would be, or for a width under one pixel.
SDL_Surface* RenderOutline(const TextLabel& label, int pixelSize, int outlinePixels);
// Closes every font and the font library; fonts reopen on the next use.
void CloseAll();
}  // namespace Fonts
