#pragma once
// The scene's prefab templates, shared by the scene-file reader (which makes them) and the
// writer (which names references to them by the prefab's path). Internal to the data module.

#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/core/scene.h"

#include <cstdint>
#include <map>
#include <string>

namespace fps {

inline constexpr const char* kTemplateHolderName = "[prefab templates]";

// The scene's template copies of prefabs, kept under one inactive holder object so that
// nothing of them runs and lookups of active objects do not see them.
class PrefabTemplates final : public SceneSystem {
public:
    explicit PrefabTemplates(Scene& scene) : scene_(scene) {}

    GameObject* holder(GameObject* under) {
        if (GameObject* h = holder_.get()) return h;
        GameObject* h = scene_.create_object(kTemplateHolderName, under);
        h->set_active(false);
        holder_ = h;
        return h;
    }
    const GameObject* holder() const { return holder_.get(); }
    GameObject* find(const std::string& path) const {
        auto it = by_path_.find(path);
        return it == by_path_.end() ? nullptr : it->second.get();
    }
    void add(const std::string& path, GameObject* root) {
        by_path_[path] = root;
        by_root_[root->handle().index] = path;
    }
    const std::string* path_of(const GameObject* root) const {
        auto it = by_root_.find(root->handle().index);
        if (it == by_root_.end()) return nullptr;
        auto p = by_path_.find(it->second);
        return p != by_path_.end() && p->second.get() == root ? &it->second : nullptr;
    }

private:
    Scene& scene_;
    Ref<GameObject> holder_;
    std::map<std::string, Ref<GameObject>> by_path_;
    std::map<uint32_t, std::string> by_root_;
};

}  // namespace fps
