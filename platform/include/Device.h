#pragma once
// The screen and what the device offers around it.

#include <string>

struct PixelRect {
    float x = 0;  // origin at the bottom-left corner of the screen, in pixels
    float y = 0;
    float width = 0;
    float height = 0;
};

namespace Screen {
int width();   // pixels
int height();  // pixels
PixelRect safeArea();

}  // namespace Screen

namespace Device {
// Opens a web address in the device's browser or store application. Nothing is returned.
void OpenURL(const std::string& url);
}
