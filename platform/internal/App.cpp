#include "App.h"

#include <SDL.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "AppOptions.h"
#include "BackKey.h"
#include "Audio.h"
#include "Backends.h"
#include "DataFolder.h"
#include "Device.h"
#include "DeviceLanguage.h"
#include "DrawTarget.h"
#include "EarlyPictures.h"
#include "EventPump.h"
#include "Fonts.h"
#include "LocalClock.h"
#include "Log.h"
#include "PrefsStore.h"
#include "Random.h"
#include "SceneHost.h"
#include "SceneLoader.h"
#include "SceneStage.h"
#include "ScriptDriver.h"
#include "Settings.h"
#include "Time.h"
#include "Trace.h"
#include "AudioEngine.h"
#include "DeviceLanguageEngine.h"
#include "HttpEngine.h"
#include "LocalClockEngine.h"
#include "PrefsStoreEngine.h"
#include "ScreenEngine.h"
#include "SettingsEngine.h"
#include "TraceEngine.h"

namespace {
constexpr float kDefaultDt = 1.0f / 60;
// A longer frame (a stall, a breakpoint) is played as this long, so nothing jumps across the board.
constexpr float kMaxMeasuredDt = 0.1f;
constexpr int kHeadlessWidth = 1080;
constexpr int kHeadlessHeight = 1920;
constexpr int kWindowWidth = 540;
constexpr int kWindowHeight = 960;
// How often a still board is looked at when the game sets no frame rate and no present waits for vsync.
constexpr int kIdleFrameRate = 60;

// Set by SIGINT and SIGTERM in headless runs (a window gets them as SDL_QUIT instead).
volatile std::sig_atomic_t stopRequested = 0;
void RequestStop(int) { stopRequested = 1; }

class Application final : public ScriptHost {
public:
    explicit Application(const AppOptions& options) : options_(options) {}

    // Opens everything the game needs, in the order later steps rely on; false with `error` set.
    bool Start(std::string& error);
    // Runs until the script, the window or a signal ends the run; false when the script failed.
    bool Loop();
    // Ends the run as closing the window does: the game hears of the pause, prefs are written.
    void Quit();

    bool RunFrame() override;
    float fixedDt() const override { return options_.dt ? *options_.dt : options_.headless ? kDefaultDt : 0; }
    bool SaveScreenshot(const std::string& path, std::string& error) override;
    void SetAppPaused(bool paused) override;
    void ResizeScreen(int width, int height) override;

private:
    // Starts SDL's video system, before the game starts a thread of its own (see Start).
    static bool StartVideo(std::string& error);
    bool OpenWindow(std::string& error);
    // Seconds since the previous frame began (clamped); marks the start of this one.
    float MeasureFrame();
    // Sleeps out the rest of the frame when the frame-rate target leaves time.
    void PaceFrame(bool presented) const;
    // --check-still-frames: the window's decision to skip a still frame, taken on an offscreen
    // target after every headless frame; a frame it would have skipped wrongly ends the run.
    void CheckStillFrame();
    // Once the first frame is on screen: opens what it did not need.
    void StartAfterFirstFrame();
    // A back-key press that no scene used leaves to the host: on Android the host's activity
    // handles the key as its own (it goes to the background or ends); on desktop the run ends as
    // closing the window does. True when the run must end now.
    static bool LeaveToHost();

    const AppOptions& options_;
    bool paused_ = false;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<DrawTarget> target_;  // the window's renderer, or the offscreen one once a screenshot asks
    std::unique_ptr<EventPump> events_;
    std::unique_ptr<DrawTarget> stillCheck_;  // --check-still-frames: its own, kept across resizes as a window's is
    Uint64 frameStart_ = 0;
    bool firstFramePresented_ = false;
    bool startedAfterFirstFrame_ = false;
};

bool Application::Start(std::string& error) {
    if (!options_.lang.empty()) DeviceLocale::Override(options_.lang);
    if (options_.now) LocalClock::SetStart(*options_.now);
    if (!options_.scoreServer.empty()) Settings::SetScoreServer(options_.scoreServer);
    if (!options_.contentDir.empty()) Settings::SetContentDir(options_.contentDir);
    if (!options_.headless) {
        // The video system comes first, while this is the process's only thread: on X it opens the
        // input method, which reads the locale's compose table (half a megabyte) one character at a
        // time through stdio, and stdio takes a lock per character once a second thread has run.
        if (!StartVideo(error)) return false;
        // Then, as early as that allows, the worker that decodes what the first frame shows and
        // opens the libraries it draws with: the rest of the start and opening the window and its
        // renderer keep this thread busy meanwhile.
        if (!SceneStage::sceneList().empty())
            EarlyPictures::Start(SceneLoader::ShownPictures(SceneStage::sceneList().front()));
    }

    std::string dataDir = options_.dataDir.empty() ? SystemDataFolder() : options_.dataDir;
    if (dataDir.empty()) {
        error = std::string("no folder for the game's data: ") + SDL_GetError();
        return false;
    }
    // The trace opens first so that what the store logs about a damaged file reaches it.
    if (!options_.trace.empty() && !Trace::Open(options_.trace)) {
        error = "cannot write the trace file '" + options_.trace + "'";
        return false;
    }
    // The trace is open by now, so what the backends log on opening (a missing sound device) reaches it.
    HttpLimits httpLimits;
    if (!options_.caFile.empty()) Settings::SetCaBundle(options_.caFile);
    httpLimits.caBundle = Settings::caBundle();
    InstallBackends(options_.headless ? HeadlessBackends() : DeviceBackends(), httpLimits);
    // A scene the game cannot read would leave a blank screen for ever: better not to start.
    for (const std::string& scene : SceneStage::sceneList())
        if (!SceneLoader::CheckFile(scene, error)) return false;
    if (options_.safeInsets) Screen::SetFixedInsets(*options_.safeInsets);
    if (!PrefsStore::Open(dataDir)) {
        error = "cannot keep the game's data in '" + dataDir + "'";
        return false;
    }
    // A window gets a new game each run; a headless run must replay exactly.
    auto wallSeed = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    Random::Seed(options_.seed ? *options_.seed : options_.headless ? 0 : wallSeed);

    if (options_.headless) {
        Screen::SetSize(options_.screenWidth ? options_.screenWidth : kHeadlessWidth,
                        options_.screenHeight ? options_.screenHeight : kHeadlessHeight);
        std::signal(SIGINT, RequestStop);
        std::signal(SIGTERM, RequestStop);
    } else if (!OpenWindow(error)) {
        return false;
    }
    SceneHost::LoadFirstScene();
    return true;
}

bool Application::StartVideo(std::string& error) {
    // Mouse and touch stay apart: the mouse must not pose as a finger.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // The game's scenes answer Android's back key first; LeaveToHost hands it on when they do not.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // The board is laid out upright. A phone turns a resizable window with the sensor unless told
    // otherwise, whatever the app's manifest asks.
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start the video system: ") + SDL_GetError();
        return false;
    }
    // With no display SDL falls back to a driver that shows nothing; a window nobody can see is no
    // window, unless that driver was asked for by name.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        error = "no display to open a window on (the video system fell back to '" + driver +
                "'); --headless runs without one";
        return false;
    }
    return true;
}

bool Application::OpenWindow(std::string& error) {
    window_ = SDL_CreateWindow("Zelto", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options_.screenWidth ? options_.screenWidth : kWindowWidth,
                               options_.screenHeight ? options_.screenHeight : kWindowHeight,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    target_ = DrawTarget::ForWindow(window_, error);
    if (!target_) return false;
    events_ = std::make_unique<EventPump>(window_, target_->renderer(), [this](bool paused) { SetAppPaused(paused); });
    events_->UpdateScreenSize();
    frameStart_ = SDL_GetPerformanceCounter();
    return true;
}

bool Application::Loop() {
    if (!options_.script.empty()) return RunScript(options_.script, *this);
    while (RunFrame()) {
    }
    return true;
}

float Application::MeasureFrame() {
    Uint64 now = SDL_GetPerformanceCounter();
    double measured = static_cast<double>(now - frameStart_) / static_cast<double>(SDL_GetPerformanceFrequency());
    frameStart_ = now;
    return measured > static_cast<double>(kMaxMeasuredDt) ? kMaxMeasuredDt : static_cast<float>(measured);
}

void Application::PaceFrame(bool presented) const {
    int fps = Time::targetFrameRate();
    // Without a target the vsync of a present paces the loop; a frame not presented has none.
    if (fps <= 0 && presented) return;
    if (fps <= 0) fps = kIdleFrameRate;
    double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - frameStart_) /
                     static_cast<double>(SDL_GetPerformanceFrequency());
    double left = 1.0 / fps - elapsed;
    if (left > 0.001) SDL_Delay(static_cast<Uint32>(left * 1000));
}

bool Application::RunFrame() {
    if (options_.headless) {
        if (stopRequested) return false;
        SceneHost::RunFrame(fixedDt());
        // Waiting here puts each save's trace line in the frame that saved, whatever the disk's speed.
        PrefsStore::WaitUntilWritten();
        if (options_.checkStillFrames) CheckStillFrame();
        return !LeaveToHost() && !options_.quitAfterFirstFrame;
    }
    if (!events_->Pump()) return false;
    if (firstFramePresented_) StartAfterFirstFrame();
    float measured = MeasureFrame();
    SceneHost::RunFrame(options_.dt ? *options_.dt : measured);
    PrefsStore::HandOff();
    if (events_->TakeLostPicture()) target_->ForgetDrawn();
    // A still board is not drawn again: the last presented frame stays on screen. No platform we
    // ship needs a present per frame; the vsync wait that a present gave is then the pacing's job.
    const bool presented = target_->DrawIfChanged();
    if (presented) target_->Present();
    firstFramePresented_ = firstFramePresented_ || presented;
    PaceFrame(presented);
    return !LeaveToHost() && !(options_.quitAfterFirstFrame && presented);
}

void Application::CheckStillFrame() {
    std::string fault;
    if (!stillCheck_) {
        stillCheck_ = DrawTarget::Offscreen(Screen::width(), Screen::height(), fault);
        if (!stillCheck_) {
            std::fprintf(stderr, "zelto: --check-still-frames: %s\n", fault.c_str());
            std::fflush(nullptr);
            std::_Exit(1);
        }
    }
    fault = stillCheck_->CheckStill();
    if (fault.empty()) return;
    std::fprintf(stderr, "zelto: --check-still-frames: frame %lld (%.3f s, scene %d), taken as still, is not: %s\n",
                 static_cast<long long>(Time::frameCount()), Time::time(), SceneHost::activeSceneIndex(), fault.c_str());
    // Stopped where it went wrong, saving nothing, as a script that cannot go on is.
    std::fflush(nullptr);
    std::_Exit(3);
}

void Application::StartAfterFirstFrame() {
    if (startedAfterFirstFrame_) return;
    startedAfterFirstFrame_ = true;
    // The score request made as the boot scene began leaves once the network stack is open.
    Http::FirstFramePresented();
    Audio::OpenPending();
    EarlyPictures::DropUntaken();
}

bool Application::LeaveToHost() {
    if (!BackKey::TakeLeaveRequest()) return false;
#ifdef __ANDROID__
    SDL_AndroidBackButton();
    return false;
#else
    return true;
#endif
}

bool Application::SaveScreenshot(const std::string& path, std::string& error) {
    if (!target_) {
        target_ = DrawTarget::Offscreen(Screen::width(), Screen::height(), error);
        if (!target_) return false;
    }
    target_->Draw();
    bool saved = target_->SavePng(path, error);
    if (window_) target_->Present();
    return saved;
}

void Application::ResizeScreen(int width, int height) {
    Screen::SetSize(width, height);
    if (window_)
        SDL_SetWindowSize(window_, width, height);
    else
        target_.reset();  // an offscreen target has the old size; the next screenshot makes one anew
}

void Application::SetAppPaused(bool paused) {
    paused_ = paused;
    SceneHost::ApplicationPause(paused);
}

void Application::Quit() {
    if (stillCheck_)
        Log::Info("still frames checked: " + std::to_string(stillCheck_->stillFramesChecked()) + " of " +
                  std::to_string(Time::frameCount()) + " frames, each as the last one worked out");
    if (!paused_) SetAppPaused(true);
    PrefsStore::Flush();
    PrefsStore::WaitUntilWritten();
    SceneHost::Shutdown();
    Audio::Close();
    Trace::Close();
    events_.reset();
    target_.reset();
    Fonts::CloseAll();
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    // A sound system that found no device is still up (see OpenSdlMixerAudio): the process's end
    // takes it down without waiting for its device watcher.
    SDL_QuitSubSystem(SDL_WasInit(SDL_INIT_EVERYTHING) & ~Uint32{SDL_INIT_AUDIO});
}
}  // namespace

int RunApp(int argc, char** argv) {
    AppOptions options;
    std::string error;
    if (!ParseAppOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "zelto: %s\n%s", error.c_str(), AppUsage());
        return 2;
    }
    if (options.help) {
        std::fputs(AppUsage(), stdout);
        return 0;
    }
    Application app(options);
    if (!app.Start(error)) {
        std::fprintf(stderr, "zelto: %s\n", error.c_str());
        return 1;
    }
    if (!app.Loop()) {
        // The script could not go on: stop where we are, saving and flushing nothing.
        std::fflush(nullptr);
        std::_Exit(2);
    }
    app.Quit();
    return 0;
}
