// The enemy drone: its speed ladder and ranges, holding its height, firing and the gun pause,
// the sidestep, destruction once, and what it does without a target or while the game is paused.

#include "zombie/zombie_arena.h"

#include "platform/physics/physics.h"
#include "platform/render/particles.h"

namespace fps::test {
namespace {

class ZombieDroneTest : public ZombieArenaTest {
protected:
    ZombieDroneController* arena_with_drone() {
        load_arena();
        for (const char* z : {"Walker", "Police", "Butcher"})
            object(std::string("Enemies/") + z)->set_active(false);
        step(30);  // the player settles on the floor
        return drone();
    }
    // Puts the drone `d` metres from the player along +z at the player's height (or `height`
    // above it), standing still and pushing neither up nor down.
    void place(ZombieDroneController& dr, float d, float height = 0) {
        const Vec3 p = object("PlayerRig/Player")->position();
        dr.game_object().set_position(Vec3(p.x, p.y + height, p.z + d));
        dr.Dis_RiseGround = 0;
        dr.MoveSpeed = 0;
        dr.get_component<Rigidbody>()->set_velocity(vec3_zero());
    }
    bool flashing(ZombieDroneController& dr) { return dr.DroneFireMuzzleFlash->is_playing(); }
};

TEST_F(ZombieDroneTest, TheSpeedLadderGoesByTheMeasuredDistance) {
    ZombieDroneController* dr = arena_with_drone();
    dr->DroneStopDistance = 30;
    struct Rung {
        float distance, speed;
    };
    for (const Rung& r : {Rung{181, 16}, Rung{180, 6}, Rung{179, 8}, Rung{100.5f, 8}, Rung{100, 6},
                          Rung{31, 6}, Rung{30, 0}, Rung{12, 0}}) {
        place(*dr, r.distance);
        step();
        EXPECT_FLOAT_EQ(dr->Dis_Player, r.distance);
        EXPECT_EQ(dr->MoveSpeed, r.speed) << "at " << r.distance << " m";
    }
}

TEST_F(ZombieDroneTest, ItAimsWithinFiftyMetresAndFiresWithinForty) {
    ZombieDroneController* dr = arena_with_drone();
    dr->DroneStopDistance = 60;  // stays where it is put
    place(*dr, 50.01f);
    const Vec3 gun_forward = dr->DroneGunObj->forward();
    step();
    EXPECT_EQ(dr->DroneGunObj->forward(), gun_forward);
    place(*dr, 50);
    step();
    const Vec3 to_player = normalized(object("PlayerRig/Player")->position() - dr->DroneGunObj->position());
    EXPECT_GT(glm::dot(dr->DroneGunObj->forward(), to_player), 0.9999f);
    EXPECT_FALSE(flashing(*dr));
    place(*dr, 40);
    step();
    EXPECT_TRUE(flashing(*dr));
    // The ray met the player: the shield took the hit and the gun pauses, flash still on.
    EXPECT_LT(vitals->Player_Shield, 100);
    EXPECT_FALSE(dr->CanShoot);
    advance(0.1);
    EXPECT_TRUE(flashing(*dr));
    advance(0.2);
    EXPECT_TRUE(dr->CanShoot || vitals->Player_Shield < 95);
    place(*dr, 40.5f);
    step();
    EXPECT_FALSE(flashing(*dr));
}

TEST_F(ZombieDroneTest, APausedGameTakesNoDroneFire) {
    ZombieDroneController* dr = arena_with_drone();
    dr->DroneStopDistance = 60;
    place(*dr, 20);
    engine().set_time_scale(0);
    step(10);
    EXPECT_EQ(vitals->Player_Shield, 100);
    engine().set_time_scale(1);
    step(2);
    EXPECT_LT(vitals->Player_Shield, 100);
}

TEST_F(ZombieDroneTest, ItHoldsItsHeightBetweenItsRiseHeightAndTwentySixMetres) {
    struct Case {
        float height;
        int direction;
    };
    for (const Case& c : {Case{20, 1}, Case{25, 0}, Case{26, -1}}) {
        engine().set_scene(nullptr);
        ZombieDroneController* dr = arena_with_drone();
        dr->Dis_RiseGround = 24;
        dr->game_object().set_position(Vec3(40, c.height, 55));  // beyond aiming range of the player
        dr->MoveSpeed = 0;
        dr->DroneStopDistance = 100;
        step();  // forces left from before the move are spent
        dr->get_component<Rigidbody>()->set_velocity(vec3_zero());
        step(2);
        const float vy = dr->get_component<Rigidbody>()->velocity().y;
        SCOPED_TRACE(c.height);
        if (c.direction > 0) {
            EXPECT_GT(vy, 0);
        } else if (c.direction == 0) {
            EXPECT_EQ(vy, 0);
        } else {
            EXPECT_LT(vy, 0);
        }
    }
}

TEST_F(ZombieDroneTest, ItSidestepsWhenAnotherDroneIsStraightAhead) {
    ZombieDroneController* dr = arena_with_drone();
    dr->DroneStopDistance = 60;
    place(*dr, 45, 2);
    GameObject* other = scene().create_object("OtherDrone");
    other->set_tag("Drone");
    other->set_position(dr->game_object().position() - Vec3(0, 0, 15));
    other->add_component<BoxCollider>()->set_size(Vec3(1.2f, 0.4f, 1.2f));
    step();
    advance(2.05);
    EXPECT_GT(std::abs(dr->get_component<Rigidbody>()->velocity().x), 1);
}

TEST_F(ZombieDroneTest, ADroneDownedOnceFallsPaysOnceAndGoesWithItsExplosion) {
    ZombieDroneController* dr = arena_with_drone();
    place(*dr, 70, 10);
    const float money = director->MoneyAmount;
    dr->DroneHealth = -3;  // a shell and a bullet in the same frame
    step();
    dr->DroneHealth -= 1;
    step();
    EXPECT_EQ(director->killedUnitsNumber, 1);
    EXPECT_EQ(director->DestroyedDronesNumber, 1);
    EXPECT_GE(director->MoneyAmount - money, 60);
    EXPECT_LE(director->MoneyAmount - money, 99);
    EXPECT_TRUE(dr->DroneHasBeenDestroyed);
    Ref<GameObject> explosion = dr->ExplosionParticle;
    EXPECT_EQ(explosion->parent(), nullptr);
    EXPECT_FALSE(dr->get_component<Rigidbody>()->use_gravity());
    advance(0.55);
    EXPECT_TRUE(dr->get_component<Rigidbody>()->use_gravity());
    EXPECT_FALSE(dr->GlowParticle1->active_self());
    Ref<GameObject> body = &dr->game_object();
    advance(15);
    EXPECT_FALSE(body);
    EXPECT_FALSE(explosion);
}

TEST_F(ZombieDroneTest, WithoutItsTargetReferencesItIsReportedAndNeitherAimsNorFires) {
    ZombieDroneController* dr = arena_with_drone();
    dr->MainPlayer = nullptr;
    dr->PlayerTransform = nullptr;
    place(*dr, 10);
    step(5);
    EXPECT_TRUE(log().contains("MainPlayer is not set"));
    EXPECT_EQ(vitals->Player_Shield, 100);
    EXPECT_FALSE(flashing(*dr));
}

}  // namespace
}  // namespace fps::test
