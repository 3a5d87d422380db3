#pragma once
// Writing scenes back out: the scene (templates left out) or one object with its children, in
// the scene-file format (platform/data/scene_file.h), with the current value of every registered
// field. References are written as full paths; references to templates as the prefab's path.

#include "platform/data/json_fwd.h"

namespace fps {

class GameObject;
class Scene;

Json dump_scene(const Scene& scene);
Json dump_object(const GameObject& obj);

}  // namespace fps
