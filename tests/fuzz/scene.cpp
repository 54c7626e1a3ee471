// A scene file: any text as content/scenes/NAME.json. Building the scene from it and running its
// first frame must not fail, whatever the file holds; nor must reading ahead the pictures it shows,
// each named once.

#include <algorithm>

#include "FuzzWorld.h"
#include "Component.h"
#include "Scene.h"
#include "SceneLoader.h"
#include "SceneObject.h"
#include "ScreenEngine.h"
#include "SettingsEngine.h"

namespace {
// Stands for the game's components: the loader attaches it wherever a file names it.
class Probe : public Component {};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const FuzzFolder content;
    content.Write("scenes/fuzz.json", InputText(data, size));
    EngineContext engine;
    SceneManager::RegisterComponent("Probe", [](SceneObject& o) { o.AddComponent<Probe>(); });
    SceneManager::SetSceneList({"fuzz"});
    Screen::SetSize(1080, 1920);
    Settings::SetContentDir(content.path());
    const std::vector<std::string> shown = SceneLoader::ShownPictures("fuzz");
    for (auto picture = shown.begin(); picture != shown.end(); ++picture)
        FUZZ_CHECK(!picture->empty() && std::find(shown.begin(), picture, *picture) == picture);
    SceneHost::LoadFirstScene();
    SceneHost::RunFrame(1.0f / 60);
    return 0;
}
