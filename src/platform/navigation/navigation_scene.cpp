// Gathering a scene's navigation-static geometry for the mesh build.

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics.h"

#include <unordered_set>

namespace fps {

bool Navigation::build() {
    from_scene_ = true;
    std::vector<Vec3> vertices;
    std::vector<int> triangles;
    std::unordered_set<const Collider*> seen;
    int sources = 0;
    for (GameObject* obj : scene_.objects()) {
        if (obj->is_destroying() || !obj->active_in_hierarchy()) continue;
        NavMeshStatic* marker = obj->get_component<NavMeshStatic>();
        if (!marker || !marker->enabled()) continue;
        ++sources;
        for (Collider* c : obj->get_components_in_children<Collider>()) {
            // A marked parent and a marked child both reach the child's colliders.
            if (!seen.insert(c).second) continue;
            if (!c->is_active_and_enabled() || c->is_trigger()) continue;
            // Agents stand on the mesh; their own bodies must not cut holes into it.
            if (c->get_component_in_parent<NavMeshAgent>(true)) continue;
            collect_collider_triangles(*c, vertices, triangles);
        }
    }
    if (sources > 0 && triangles.empty())
        log_warning(
            "navigation mesh of scene '{}': {} objects are marked navigation-static but none has a solid "
            "collider; agents fly straight to their destinations",
            scene_.name(), sources);
    if (triangles.empty()) {
        clear();
        from_scene_ = true;  // clear() forgets it; markers enabled this frame still rebuild
        return false;
    }
    return make_mesh(vertices, triangles);
}

}  // namespace fps
