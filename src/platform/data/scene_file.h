#pragma once
// Scene and prefab files: JSON (comments allowed) read through the reflection registry.
//
// A scene file lists its root objects; a prefab file is one object:
//
//     { "objects": [
//         { "name": "World", "tag": "Untagged", "layer": "Default", "active": true,
//           "transform": { "position": [0, 1, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1] },
//           "components": [ { "type": "Spawner", "enabled": true,
//                             "fields": { "Rate": 0.5, "Target": "World/Player",
//                                         "Shot": "audio/shot.json", "Template": "prefabs/crate.json" } } ],
//           "children": [ ... ] },
//         { "prefab": "prefabs/soldier.json", "name": "Soldier 1",
//           "transform": { "position": [4, 0, 2] },
//           "overrides": { "Body/Gun": { "active": false,
//                                        "components": { "Gun": { "fields": { "Damage": 3 } } } } } } ] }
//
// References are object paths ("World/Player", or "path#Component"; "#Component" alone is the
// own object; "Soldier[1]" is the second of several siblings named "Soldier"). In a scene file they are read
// from the scene's roots; in a prefab file from the prefab's root ("." is the root itself), so a prefab only
// refers to its own objects. A path ending in ".json" names a prefab: the field gets the scene's template
// copy of it, which `instantiate` copies. Assets are paths under the assets folder, loaded through
// AssetDatabase. docs/data-files.md has the whole format.
//
// Loading runs in two passes inside one batch: every object and component is made first, then
// every field is set (so references may point forwards), and awake runs after that for what is
// active. Every problem is collected as "file: object/path: Component.Field: what is wrong" and
// what is valid is built anyway.

#include "platform/core/reflection.h"
#include "platform/core/scene.h"
#include "platform/data/json_fwd.h"

#include <functional>
#include <string>
#include <vector>

namespace fps {

struct SceneFileOptions {
    // The folder scene and prefab paths are relative to; empty: the assets folder.
    std::string root;
    // When set, the file's root objects are made under this object and scene paths are read
    // from it. Building under an inactive object runs no behaviour at all (validation does that).
    GameObject* under = nullptr;
};

// Reads the scene file at `path` (relative to the root) and adds its objects to `scene`.
// Problems are appended to `problems`; returns true when there was none.
bool load_scene_file(Scene& scene, const std::string& path, std::vector<std::string>& problems,
                     const SceneFileOptions& options = {});
// The same for text or JSON in hand; `file` names it in problems.
bool load_scene_text(Scene& scene, const std::string& text, const std::string& file,
                     std::vector<std::string>& problems, const SceneFileOptions& options = {});
bool load_scene_json(Scene& scene, const Json& doc, const std::string& file,
                     std::vector<std::string>& problems, const SceneFileOptions& options = {});

// Builds a copy of the prefab file at `path` under `parent` (or as a root). Its awake and
// on_enable run inside the call for what is active. Null when the prefab cannot be read.
GameObject* instantiate_prefab(Scene& scene, const std::string& path, GameObject* parent,
                               std::vector<std::string>& problems, const SceneFileOptions& options = {});
// The same for a prefab definition in hand; `file` names it in problems.
GameObject* instantiate_prefab_json(Scene& scene, const Json& def, const std::string& file,
                                    GameObject* parent, std::vector<std::string>& problems,
                                    const SceneFileOptions& options = {});
// The scene's template copy of a prefab (inactive in hierarchy, made on first use), as fields
// naming "prefabs/x.json" get it. Null when the prefab cannot be read.
GameObject* prefab_template(Scene& scene, const std::string& path, std::vector<std::string>& problems,
                            const SceneFileOptions& options = {});
// True for objects that belong to a prefab template.
bool is_prefab_template(const GameObject& obj);

// Writing scenes back out: platform/data/scene_dump.h; the build table:
// platform/data/build_table.h; checking all content: platform/data/content_validation.h.

}  // namespace fps
