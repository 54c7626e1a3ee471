#pragma once
// Keeps a full-screen object to the screen's safe area, so that what it holds stays clear of a
// notch, rounded corners and the gesture bar while a backdrop beside it still covers the screen.
// For an object anchored to the whole of its full-screen parent.

#include "Component.h"

class SafeAreaFrame : public Component {
public:
    void OnCreate() override { Fit(gameObject()); }
    void OnScreenResized() override { Fit(gameObject()); }
    static void Fit(SceneObject& object);
};
