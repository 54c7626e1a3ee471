// Messages from the host application: any bytes, split into messages of three lines each (object,
// handler, data), delivered to the start scene. Receivers that post further messages or destroy
// objects while a delivery is under way are part of the test, as a host's listeners may do both.

#include <string_view>
#include <vector>

#include "FuzzWorld.h"
#include "HostBridge.h"
#include "HostMessageQueue.h"
#include "Scene.h"

namespace {
constexpr std::size_t kMaxMessages = 16;

std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> lines;
    while (lines.size() < 3 * kMaxMessages) {
        const std::size_t end = text.find('\n');
        lines.emplace_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// Receivers on the first object of the scene: one sends its data on as a message (object, handler
// and data in its lines), one destroys the object its data names.
void AddReceivers(SceneObject& receiver) {
    receiver.RegisterMessageHandler("Forward", [](const std::string& data) {
        const std::vector<std::string> parts = Lines(data);
        HostBridge::PostMessage(parts[0], parts.size() > 1 ? parts[1] : "", parts.size() > 2 ? parts[2] : "");
    });
    receiver.RegisterMessageHandler("Remove", [](const std::string& data) {
        if (SceneObject* target = SceneManager::active().Find(data)) Destroy(*target);
    });
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzGame game;
    SceneManager::SetSceneList({"startscene"});
    SceneHost::LoadFirstScene();
    SceneHost::RunFrame(1.0f / 60);
    SceneObject* first = SceneManager::active().Find("titleCanvas");
    FUZZ_CHECK(first);
    AddReceivers(*first);

    const std::vector<std::string> lines = Lines(InputText(data, size));
    for (std::size_t i = 0; i < lines.size(); i += 3)
        HostBridge::PostMessage(lines[i], i + 1 < lines.size() ? lines[i + 1] : "", i + 2 < lines.size() ? lines[i + 2] : "");
    // A forwarded message waits for the next frame; a chain of them ends with the input.
    for (std::size_t frame = 0; frame < kMaxMessages; ++frame) SceneHost::RunFrame(1.0f / 60);
    SceneHost::Shutdown();
    // Messages forwarded in the last frame find no scene: they are logged and dropped.
    HostMessages::Deliver();
    return 0;
}
