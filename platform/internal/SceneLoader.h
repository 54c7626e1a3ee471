#pragma once
// Builds a scene from its file content/scenes/NAME.json (format in content/README.md).
// Engine-internal.

#include <memory>
#include <string>
#include <vector>

class Scene;

class SceneLoader {
public:
    // The scene's objects and authored data, with the named components attached (their OnCreate is
    // the caller's business). A missing or unreadable file gives an empty scene; every fault in the
    // file is logged with the scene and object it is in, and the faulty part is left out.
    static std::unique_ptr<Scene> Load(int index, const std::string& name);
    // Whether the scene's file can be read and holds a JSON object; `problem` names the file and
    // what is wrong with it when not. The game cannot start on a scene that fails this.
    static bool CheckFile(const std::string& name, std::string& problem);
    // The pictures of the objects shown as the scene starts (those not made inactive, under
    // parents that are not), each once, in the order the file names them; none when the file
    // cannot be read. Faults are left to Load to report.
    static std::vector<std::string> ShownPictures(const std::string& name);
};
