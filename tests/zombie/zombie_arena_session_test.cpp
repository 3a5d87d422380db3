// A short fight in the zombie arena: a zombie that reaches the player hurts the shield before
// the overlay, then the player's rifle downs three zombies (one by a head shot) and the drone.
// Each shot is the ray from the screen centre towards the target, resolved by the zombie-mode
// hit rules as the gun's shot resolution applies them.

#include "zombie/zombie_arena.h"

#include "combat/fps_character_controller.h"
#include "combat/zombie_hits.h"
#include "platform/render/camera.h"

namespace fps::test {
namespace {

class ZombieArenaSessionTest : public ZombieArenaTest {
protected:
    FPSCharacterController* rifle() const {
        return object("PlayerRig/Player/RecoilParent/Main Camera/RiflesAndSnipersPage/Rifle1")
            ->get_component<FPSCharacterController>();
    }
    // Turns the camera onto `target` and fires one shot along the screen centre's ray; true when
    // the ray met `target` or one of its descendants.
    bool shoot_at(GameObject& target) {
        GameObject* cam = object("PlayerRig/Player/RecoilParent/Main Camera");
        cam->look_at(target.position());
        auto hit = Physics::raycast(cam->position(), cam->forward(), 500);
        if (!hit || !(hit->game_object == &target || hit->game_object->is_child_of(&target))) return false;
        if (hit->game_object->compare_tag("Drone")) apply_drone_hit(*rifle(), *hit);
        apply_zombie_hit(*rifle(), *hit);
        step();
        return true;
    }
    int shots_until(GameObject& target, const std::function<bool()>& down, int limit = 40) {
        for (int shots = 1; shots <= limit; ++shots) {
            if (!shoot_at(target)) return -1;
            if (down()) return shots;
        }
        return 0;
    }
};

TEST_F(ZombieArenaSessionTest, AZombieHurtsTheShieldFirstAndTheRifleDownsThreeZombiesAndTheDrone) {
    load_arena();
    object("Enemies/Drone")->set_active(false);
    object("Enemies/Police")->set_active(false);
    object("Enemies/Butcher")->set_active(false);

    // The walker comes in and hits the shield; the overlay stays clear while the shield holds.
    ZombieController* walker = zombie("Walker");
    ASSERT_TRUE(run_until([&] { return vitals->Player_Shield < 100; }, 20));
    EXPECT_EQ(overlay_alpha(), 0);

    // One head shot takes the walker down, with the head-shot bonus.
    GameObject& walker_head = *object("Enemies/Walker/Head");
    EXPECT_EQ(shots_until(walker_head, [&] { return walker->ZombieDied; }), 1);
    EXPECT_EQ(director->HeadShotKilledZombiesNumber, 1);

    // Body shots for the police zombie and the butcher once they have come closer.
    object("Enemies/Police")->set_active(true);
    object("Enemies/Butcher")->set_active(true);
    advance(1);
    for (const char* name : {"Police", "Butcher"}) {
        SCOPED_TRACE(name);
        ZombieController* z = zombie(name);
        const float health = z->ZombieHealth;
        EXPECT_EQ(
            shots_until(*object(std::string("Enemies/") + name + "/Body"), [&] { return z->ZombieDied; }),
            static_cast<int>(health));
    }

    object("Enemies/Drone")->set_active(true);
    ZombieDroneController* dr = drone();
    EXPECT_EQ(shots_until(*object("Enemies/Drone"), [&] { return dr->DroneHasBeenDestroyed; }), 15);

    EXPECT_EQ(director->KilledZombiesNumber, 3);
    EXPECT_EQ(director->DestroyedDronesNumber, 1);
    EXPECT_EQ(director->killedUnitsNumber, 4);
    EXPECT_GT(director->MoneyAmount, 500 + 30 + 10 + 40 + 45 + 60 - 1);
}

}  // namespace
}  // namespace fps::test
