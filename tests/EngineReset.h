#pragma once
// Puts every engine service back as a fresh process starts it, so that no test sees what another
// left behind: scenes, objects and sequences ended; the clock at zero; no touch; the random
// stream of seed 0; the wall clock; the device's own language; no HTTP client; no save still on
// its way to a data folder the test is about to remove; all of the screen safe. Fixtures call it
// before and after each test; the screen and the content folder are theirs to choose.

#include "DeviceLanguage.h"
#include "Http.h"
#include "Input.h"
#include "LocalClock.h"
#include "Random.h"
#include "SceneHost.h"
#include "Time.h"
#include "DeviceLanguageEngine.h"
#include "HttpEngine.h"
#include "InputEngine.h"
#include "LocalClockEngine.h"
#include "PrefsStoreEngine.h"
#include "SafeArea.h"
#include "TimeEngine.h"

inline void ResetEngine() {
    SceneHost::Shutdown();
    PrefsStore::WaitUntilWritten();
    Time::Reset();
    Input::Reset();
    Random::Seed(0);
    LocalClock::UseWallClock();
    DeviceLocale::Override("");
    Http::SetClient(nullptr);
    Screen::SetSafeAreaSource(Screen::WholeScreen);
}
