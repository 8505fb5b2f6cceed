#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class World;

/// A loaded scene: it owns its root objects. The persistent scene holds the objects
/// kept across scene loads.
class Scene {
public:
    Scene(std::string name, int buildIndex) : sceneName(std::move(name)), index(buildIndex) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return sceneName; }
    int buildIndex() const { return index; }
    size_t rootCount() const { return roots.size(); }
    GameObject& root(size_t i) const { return *roots[i]; }
    bool isLoaded() const { return loaded; }

private:
    friend class World;
    friend class GameObject;
    std::string sceneName;
    int index = -1;
    bool loaded = true;
    std::vector<std::unique_ptr<GameObject>> roots;
};

}  // namespace engine
