#include "InputEngine.h"
#include "TimeEngine.h"
#pragma once
// Engine side of scenes: the frame host. The application loop (App) drives it; game code never
// includes this header.
//
// One frame, in order:
//   1. Time::BeginFrame(dt); when the screen changed size or safe area since the last frame,
//      OnScreenResized of every component; host messages are delivered; HTTP transfers are polled;
//   2. Input::BeginFrame() turns queued touch events into this frame's touch;
//   3. buttons: a press that began on a button and ends on it calls the handler bound to it; then
//      the back key, pressed since the last frame, goes to OnBackPressed (BackKey.h);
//   4. OnStart of every component that has not started yet (the first frame of a scene emits the
//      trace event "scene" with its index just before);
//   5. OnUpdate of every shown component, in creation order;
//   6. sequences are stepped, in the order they were started;
//   7. destroyed objects are freed; a pending scene load replaces the active scene (the old scene's
//      objects and sequences end, persistent roots stay), and the new scene's components are created.

#include <functional>
#include <string_view>

class Scene;
class SceneObject;

namespace SceneHost {
// Loads scene 0 of the scene list; its components are created at once.
void LoadFirstScene();
void RunFrame(float dt);
// Calls OnApplicationPause on every component (persistent ones included); when pausing, then
// flushes the preferences store.
void ApplicationPause(bool paused);
// Ends every scene, sequence and object, persistent ones included.
void Shutdown();
int activeSceneIndex();
// Roots in drawing order: the active scene's roots, then the persistent roots.
void ForEachRoot(const std::function<void(SceneObject&)>& fn);
// The first shown object with that name in the active scene or among the persistent roots.
SceneObject* FindShown(std::string_view name);
// The first shown button bound to that handler ("NewGame(true)"), searched the same way.
SceneObject* FindShownButton(std::string_view handler);
}  // namespace SceneHost
