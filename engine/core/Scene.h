#pragma once
// A loaded scene: its name, build index and root objects in order. Objects marked to survive
// loads live in the world's persistent scene instead.
#include <string>
#include <vector>

namespace engine {

class GameObject;

struct Scene {
    std::string name;
    int buildIndex = -1;
    std::vector<GameObject*> roots;
    bool activated = false;  // objects get their activation steps only once the scene is activated
};

}  // namespace engine
