#include "ScriptDriver.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "BackKey.h"
#include "DeviceLanguageEngine.h"
#include "Driver.h"
#include "HostBridge.h"
#include "Input.h"
#include "SafeArea.h"
#include "Scene.h"
#include "SceneHost.h"
#include "ScriptCommand.h"
#include "StateDump.h"
#include "TextFile.h"
#include "Time.h"
#include "InputEngine.h"

namespace {
// How long until-scene waits, in game time, before it gives up.
constexpr double kSceneTimeoutSeconds = 30;
// Moves a drag makes between press and release, like a finger sliding over several frames.
constexpr int kDragMoves = 8;
// How long `await` waits, in real time, for the program writing the rest of the script: one that
// died or forgot ends the run rather than leaving the game waiting for ever.
constexpr auto kAwaitTimeout = std::chrono::seconds(60);

enum class Step { Next, Stop, Fail };

void Report(const std::string& path, int line, const std::string& message) {
    std::fprintf(stderr, "%s:%d: %s\n", path.c_str(), line, message.c_str());
    std::fflush(stderr);
}

class ScriptRun {
public:
    explicit ScriptRun(ScriptHost& host) : host_(host) {}

    // Runs the script file at `path`; a failure has been reported as "FILE:LINE: message".
    Step RunFile(const std::string& path) {
        std::string text;
        if (!ReadTextFile(path, text)) {
            Report(path, 0, "cannot read the script (missing, unreadable, a folder or over 16 MiB)");
            return Step::Fail;
        }
        std::vector<ScriptCommand> commands;
        ScriptError parseError;
        if (!ParseScript(text, commands, parseError)) {
            Report(path, parseError.line, parseError.message);
            return Step::Fail;
        }
        for (const ScriptCommand& cmd : commands) {
            std::string error;
            const Step step = Execute(cmd, error);
            if (step == Step::Fail && !error.empty()) Report(path, cmd.line, error);
            if (step != Step::Next) return step;
        }
        return Step::Next;
    }

private:
    Step Execute(const ScriptCommand& cmd, std::string& error) {
        switch (cmd.op) {
            case ScriptOp::Wait: return RunFor(cmd.seconds) ? Step::Next : Step::Stop;
            case ScriptOp::Frames: return Frames(cmd.count) ? Step::Next : Step::Stop;
            case ScriptOp::UntilScene: return UntilScene(static_cast<int>(cmd.count), error);
            case ScriptOp::Down: return Press(cmd.point) ? Step::Next : Step::Stop;
            case ScriptOp::Move: return MoveTo(cmd.point) ? Step::Next : Step::Stop;
            case ScriptOp::Up: return Release() ? Step::Next : Step::Stop;
            case ScriptOp::Cancel:
                Input::QueueCancel();
                return Frame() ? Step::Next : Step::Stop;
            case ScriptOp::Tap: return Tap(cmd.name, error);
            case ScriptOp::Drag: return Drag(cmd, error);
            case ScriptOp::Resize:
                // Followed between frames, like a platform's report of a new size (and, from a
                // rotated phone, of the margins its notch and bars now cover).
                if (cmd.insets) Screen::SetFixedInsets(*cmd.insets);
                host_.ResizeScreen(cmd.width, cmd.height);
                return Frame() ? Step::Next : Step::Stop;
            case ScriptOp::Back:
                BackKey::Queue();
                return Frame() ? Step::Next : Step::Stop;
            case ScriptOp::PauseApp:
            case ScriptOp::ResumeApp:
                host_.SetAppPaused(cmd.op == ScriptOp::PauseApp);
                return Step::Next;
            case ScriptOp::Host:
                HostBridge::PostMessage(cmd.name, cmd.handler, cmd.data);
                return Frame() ? Step::Next : Step::Stop;
            case ScriptOp::Language:
                // As a phone's settings change it: each scene reads it as it starts.
                DeviceLocale::Override(cmd.name);
                return Step::Next;
            case ScriptOp::Screenshot: return host_.SaveScreenshot(cmd.name, error) ? Step::Next : Step::Fail;
            case ScriptOp::Dump: return WriteDump(cmd.name, error);
            case ScriptOp::Await: return Await(cmd.name, error);
            case ScriptOp::Quit: return Step::Stop;
            case ScriptOp::Kill:
                // Like the process being killed: no pause, no flush, nothing saved.
                std::fflush(nullptr);
                std::_Exit(0);
        }
        return Step::Next;
    }

    bool Frame() {
        int before = SceneHost::activeSceneIndex();
        if (!host_.RunFrame()) return false;
        // A scene that was loaded at the end of this frame has not had a frame of its own yet.
        sceneHadFrame_ = SceneHost::activeSceneIndex() == before;
        return true;
    }

    bool Frames(std::int64_t n) {
        for (std::int64_t i = 0; i < n; ++i)
            if (!Frame()) return false;
        return true;
    }

    bool RunFor(double seconds) {
        if (float dt = host_.fixedDt(); dt > 0) return Frames(std::llround(seconds / static_cast<double>(dt)));
        double end = Time::time() + seconds;
        while (Time::time() < end)
            if (!Frame()) return false;
        return true;
    }

    Step UntilScene(int index, std::string& error) {
        double start = Time::time();
        while (!(sceneHadFrame_ && SceneHost::activeSceneIndex() == index)) {
            if (Time::time() - start >= kSceneTimeoutSeconds) {
                error = "scene " + std::to_string(index) + " not reached within 30 s (active scene: " +
                        std::to_string(SceneHost::activeSceneIndex()) + ")";
                return Step::Fail;
            }
            if (!Frame()) return Step::Stop;
        }
        return Step::Next;
    }

    bool Press(Vec2 pixels) {
        touch_ = pixels;
        Input::QueueDown(pixels);
        return Frame();
    }

    bool MoveTo(Vec2 pixels) {
        touch_ = pixels;
        Input::QueueMove(pixels);
        return Frame();
    }

    bool Release() {
        Input::QueueUp(touch_);
        return Frame();
    }

    Step Tap(const std::string& name, std::string& error) {
        // Scenes name a button either way: by its object ("playBtn") or by its call ("StartGame").
        SceneObject* object = SceneHost::FindShown(name);
        if (!object) object = SceneHost::FindShownButton(name);
        if (!object) {
            error = "tap: no shown object named '" + name + "' and no shown button bound to it";
            return Step::Fail;
        }
        // The pivot need not be the centre; aim at the middle of the rectangle.
        Vec2 centre = (Vec2{0.5f, 0.5f} - object->rect().pivot) * object->size();
        Vec2 pixels = UiSpace::ToPixels(object->LocalToScreen(centre));
        return Press(pixels) && Release() ? Step::Next : Step::Stop;
    }

    Step Drag(const ScriptCommand& cmd, std::string& error) {
        DriverProbe* probe = Driver::probe();
        Vec2 from;
        Vec2 to;
        if (!probe) {
            error = "drag: no game is running";
            return Step::Fail;
        }
        if (!probe->DragPoints(cmd.slot, cmd.col, cmd.row, from, to)) {
            error = "drag: slot " + std::to_string(cmd.slot) + " cannot be dragged to cell " +
                    std::to_string(cmd.col) + " " + std::to_string(cmd.row);
            return Step::Fail;
        }
        if (!Press(from)) return Step::Stop;
        for (int i = 1; i <= kDragMoves; ++i)
            if (!MoveTo(from + (to - from) * (static_cast<float>(i) / kDragMoves))) return Step::Stop;
        return Release() ? Step::Next : Step::Stop;
    }

    static Step WriteDump(const std::string& path, std::string& error) {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        // Labels may hold any bytes; bad UTF-8 is written replaced rather than failing the dump.
        file << BuildStateDump().dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
        if (!file.flush()) {
            error = "dump: cannot write '" + path + "'";
            return Step::Fail;
        }
        return Step::Next;
    }

    // The rest of the script comes from a program that reads the game's dumps as it goes (the
    // crash soak's planner): it writes the next part once it has read the last dump, and renames
    // it into place whole. No frame runs meanwhile, so the game plays as if the part had been
    // there from the start. The part's own failures are reported with its name and lines.
    Step Await(const std::string& path, std::string& error) {
        const auto deadline = std::chrono::steady_clock::now() + kAwaitTimeout;
        std::error_code ec;
        while (!std::filesystem::exists(path, ec)) {
            if (std::chrono::steady_clock::now() > deadline) {
                error = "await: '" + path + "' did not appear within 60 s";
                return Step::Fail;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return RunFile(path);
    }

    ScriptHost& host_;
    Vec2 touch_;
    bool sceneHadFrame_ = false;
};
}  // namespace

bool RunScript(const std::string& path, ScriptHost& host) {
    ScriptRun run(host);
    return run.RunFile(path) != Step::Fail;
}
