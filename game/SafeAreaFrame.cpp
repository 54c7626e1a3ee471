/*
 * Shrinks an object by its safe margins and recentres it: left 40, right 0 gives width -40, x +20.
 */
#include "SafeAreaFrame.h"

#include "SafeInsets.h"
#include "SceneObject.h"

void SafeAreaFrame::Fit(SceneObject& object) {
    const Insets safe = SafeInsets();
    object.rect().sizeDelta = {-(safe.left + safe.right), -(safe.top + safe.bottom)};
    object.rect().anchoredPosition = {(safe.left - safe.right) / 2, (safe.bottom - safe.top) / 2};
}
