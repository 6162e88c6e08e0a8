#pragma once
// Builds a scene from a JSON scene file.
//
//   {"objects": [
//     {"name": "Canvas", "tag": "Untagged", "active": true,
//      "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//      "components": [{"type": "Text", "enabled": true, "fields": {"text": "0"}}],
//      "children": [ ... ]},
//     {"template": "templates/Car.json", "name": "Car2", "active": false,
//      "overrides": [{"path": "Body", "component": "BoxCollider", "fields": {"size": [2, 1, 4]}},
//                    {"path": "Lights", "active": false}],
//      "children": [ ... ]}
//   ]}
//
// A template file holds one object in the same form; an instance may replace its name, tag,
// active flag and pose, override fields, active flags and component enabled flags of objects
// inside it ({"path": "", "component": "CarController", "enabled": false}), and add components
// to its root and children.
// References are paths of names from the scene root ("Canvas/StuntPanel"); a path that
// starts with "./" is taken from the root of the file it is written in (a template's own
// root), so templates can point into themselves wherever they are placed.
//
// Loading validates everything before the scene is used: every fault is reported, one
// message each, naming the file and the JSON path, and a faulty file builds nothing.
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

struct Scene;
class World;

class SceneLoader {
public:
    /// templateRoot: the folder template paths are relative to.
    explicit SceneLoader(std::filesystem::path templateRoot) : templateRoot_(std::move(templateRoot)) {}

    /// Builds the file into a new scene of the world, not yet switched to. On any fault it
    /// returns nullptr, leaves nothing behind and fills errors ("file: /json/path: reason").
    Scene* build(World& world, const std::filesystem::path& file, const std::string& sceneName, int buildIndex,
                 std::vector<std::string>& errors) const;

private:
    std::filesystem::path templateRoot_;
};

}  // namespace engine
