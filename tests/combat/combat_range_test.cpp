// The gun's ray in the combat range obeys the engine's query rules: it starts inside the player's
// own capsule, which it ignores, and passes trigger volumes.

#include "combat/combat_range.h"

#include "combat/shot_resolution.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"

namespace fps::test {
namespace {

TEST_F(CombatRangeTest, TheGunsRayPassesTriggersAndThePlayersOwnCapsule) {
    load_combat_range(false);
    GameObject* pane = object("World/Surfaces/GlassPane");
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    GameObject& eye = cam->game_object();
    eye.look_at(pane->position());
    bool inside_own_body = false;
    for (Collider* c : Physics::sphere_overlap(eye.position(), 0.01f))
        inside_own_body |= c->game_object().compare_tag("Player");
    ASSERT_TRUE(inside_own_body) << "the ray starts inside the player's capsule";
    GameObject* volume = scene().create_object("TriggerVolume");
    volume->set_position(lerp(eye.position(), pane->position(), 0.5f));
    auto* box = volume->add_component<BoxCollider>();
    box->set_size(Vec3(2, 2, 2));
    box->set_is_trigger(true);
    ASSERT_TRUE(resolve_shot(*gun_in_hand()));
    EXPECT_FALSE(pane->active_self()) << "the shot reached the pane behind the trigger";
}

}  // namespace
}  // namespace fps::test
