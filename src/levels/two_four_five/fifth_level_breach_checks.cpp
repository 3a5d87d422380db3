// Content rules of level five's breach and escort that field types cannot express.

#include "levels/two_four_five/drone_cinematic_manager.h"
#include "levels/two_four_five/fifth_level_breach_tags.h"
#include "levels/two_four_five/fifth_level_gerogan_cinematic.h"
#include "levels/two_four_five/fifth_level_scene_manager.h"
#include "platform/data/content_check.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics.h"

#include <string>
#include <vector>

namespace fps {

namespace {

std::string path_below(const GameObject& o, const GameObject& root) {
    std::string path = o.name();
    for (const GameObject* p = o.parent(); p && p != &root; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

// True when the object, or one of its parents below the file's root, is switched off in the file.
bool starts_off(const GameObject& o, const GameObject& root) {
    for (const GameObject* p = &o; p && p != &root; p = p->parent())
        if (!p->active_self()) return true;
    return false;
}

// Any collider inside the breach trigger switches the player's guns away from the soldiers, so
// the trigger may only come on with the hostage point, which the level's director switches on at
// 17 kills. The breach needs a charge spot for the C4 button to show.
void check_breach(const GameObject& root, const std::string& file, bool is_scene,
                  std::vector<std::string>& problems) {
    if (!is_scene) return;
    const auto breaches = root.get_components_in_children<FifthLevelGeroganCinematic>(true);
    if (breaches.empty()) return;
    const auto directors = root.get_components_in_children<FifthLevelSceneManager>(true);
    for (const FifthLevelGeroganCinematic* b : breaches) {
        const GameObject& self = b->game_object();
        const std::string here = file + ": " + path_below(self, root) + ": FifthLevelGeroganCinematic";
        const GameObject* point = nullptr;
        for (const FifthLevelSceneManager* d : directors)
            for (const GameObject* p = &self; p && p != &root; p = p->parent())
                if (d->HostageCinematicCylinder.get() == p) point = p;
        if (!point)
            problems.push_back(
                here +
                ": must sit on the level director's HostageCinematicCylinder (or below it), which "
                "comes on at 17 kills");
        else if (point->active_self())
            problems.push_back(here + ": the hostage point '" + path_below(*point, root) +
                               "' must start switched off; its trigger would take the guns off the soldiers");
        const auto* trigger = self.get_component<CapsuleCollider>();
        if (!trigger || !trigger->is_trigger())
            problems.push_back(here + ": its object needs a trigger capsule collider at the door");
    }
    bool charge_spot = false;
    for (const Collider* c : root.get_components_in_children<Collider>(true))
        charge_spot = charge_spot || c->game_object().compare_tag(tags::C4);
    if (!charge_spot)
        problems.push_back(file +
                           ": the hostage breach has no collider tagged \"C4\"; the C4 button never shows");
}

// The escort starts when the breach switches its object on 47 s after the hostage-taker's death,
// and moves two agents of its own: the breach switches its room doubles off in the same step.
void check_escort(const GameObject& root, const std::string& file, bool is_scene,
                  std::vector<std::string>& problems) {
    if (!is_scene) return;
    const auto breaches = root.get_components_in_children<FifthLevelGeroganCinematic>(true);
    for (const DroneCinematicManager* e : root.get_components_in_children<DroneCinematicManager>(true)) {
        const std::string here = file + ": " + path_below(e->game_object(), root) + ": DroneCinematicManager";
        if (!starts_off(e->game_object(), root))
            problems.push_back(here + ": must start switched off; the breach switches the escort on");
        for (auto [agent, field] : {std::pair{&e->PlayerCinematic, "PlayerCinematic"},
                                    std::pair{&e->FriendCinematic, "FriendCinematic"}}) {
            const NavMeshAgent* a = agent->get();
            if (!a) continue;
            for (const FifthLevelGeroganCinematic* b : breaches)
                for (const GameObject* double_ : {b->PlayerCinematic.get(), b->FriendCinematic.get()})
                    if (double_ == &a->game_object())
                        problems.push_back(
                            here + "." + field + ": '" + path_below(*double_, root) +
                            "' is also a room double of the breach, which switches it off as the "
                            "escort starts; give the escort an agent of its own");
        }
    }
}

const bool kBreachChecksAdded = (add_content_check(&check_breach), add_content_check(&check_escort), true);

}  // namespace

}  // namespace fps
