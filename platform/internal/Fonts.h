#pragma once
// Fonts of text labels: opened once per font file, measured and rasterised at any pixel size.
// Engine-internal; works without a window, so labels can be measured in headless runs.

#include <SDL_ttf.h>

class TextLabel;

namespace Fonts {
// The label's text rasterised in white at `pixelSize` (the colour is applied when drawing), lines
// aligned as the label says; nullptr for an empty text or when no font can be opened.
SDL_Surface* RenderLabel(const TextLabel& label, int pixelSize);
// Closes every font and the font library; fonts reopen on the next use.
void CloseAll();
}  // namespace Fonts
