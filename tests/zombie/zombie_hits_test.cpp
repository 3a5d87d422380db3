// The zombie mode's ray-hit rules as the player's gun applies them: damage by body part, the
// shooter's kill test, dismemberment, blood and the hit marker, and the drone hit.

#include "zombie/zombie_arena.h"

#include "combat/fps_character_controller.h"
#include "combat/zombie_hits.h"
#include "platform/animation/animator.h"

namespace fps::test {
namespace {

class ZombieHitsTest : public ZombieArenaTest {
protected:
    FPSCharacterController* rifle() const {
        return object("PlayerRig/Player/RecoilParent/Main Camera/RiflesAndSnipersPage/Rifle1")
            ->get_component<FPSCharacterController>();
    }
    bool head_off(ZombieController& z) const { return z.ZombieDismemberedHead->parent() == nullptr; }
    bool fore_arm_off(ZombieController& z) const { return z.ZombieForeArm->local_scale() == vec3_zero(); }
    bool animator_on(ZombieController& z) const { return z.Anim->enabled(); }
    int blood_copies() const {
        int n = 0;
        for (GameObject* o : Engine::current().scene().objects())
            if (o->name() == "BlastEffect(Clone)") ++n;
        return n;
    }
    std::string marker_state() const {
        return object("ZombieHUD/HitRawImage")->get_component<Animator>()->current_state_name();
    }
};

struct HitCase {
    float health;
    const char* part;
    float health_after;
    bool ragdoll;  // the shooter switched the animator off
    bool head_off;
    bool fore_arm_off;
};

TEST_F(ZombieHitsTest, DamageAndDismembermentFollowThePartHitAndTheHealthBeforeTheShot) {
    const HitCase cases[] = {
        {5, "Body", 4, false, false, false},
        {5, "ForeArm", 3, false, false, true},
        // Lethal by the head test (5 - 5 <= 0): the head comes off while alive, then 6 in all.
        {5, "Head", -1, true, true, false},
        // The shooter's kill test looks at one bullet only: no ragdoll, and the zombie's own
        // forearm operation does nothing at 0.
        {2, "ForeArm", 0, false, false, false},
        // 6 - 5 > 0: no head dismemberment, yet the head shot still brings it to 0.
        {6, "Head", 0, false, false, false},
        // Already down: the kill test runs again.
        {0, "Body", -1, true, false, false},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(std::string(c.part) + " at health " + std::to_string(c.health));
        engine().set_scene(nullptr);
        load_arena();
        ZombieController* z = zombie("Walker");
        ASSERT_NE(z, nullptr);
        z->ZombieHealth = c.health;
        ASSERT_EQ(rifle()->BulletDamage, 1.0f);
        EXPECT_TRUE(apply_zombie_hit(*rifle(), hit_on(std::string("Enemies/Walker/") + c.part)));
        EXPECT_FLOAT_EQ(z->ZombieHealth, c.health_after);
        EXPECT_EQ(!animator_on(*z), c.ragdoll);
        EXPECT_EQ(head_off(*z), c.head_off);
        EXPECT_EQ(fore_arm_off(*z), c.fore_arm_off);
        EXPECT_TRUE(z->ZombieReceivedToPlayer);  // every hit reacts
        EXPECT_EQ(marker_state(), "ThirdLevelHitRawImageAnimation 0");
    }
}

TEST_F(ZombieHitsTest, ALethalHeadShotPaysTheBonusAtOnceAndTheKillMoneyInTheNextFrame) {
    load_arena();
    ZombieController* z = zombie("Walker");
    const float money = director->MoneyAmount;
    apply_zombie_hit(*rifle(), hit_on("Enemies/Walker/Head"));
    EXPECT_EQ(director->HeadShotKilledZombiesNumber, 1);
    const float bonus = director->MoneyAmount - money;
    EXPECT_GE(bonus, 10);
    EXPECT_LE(bonus, 14);
    EXPECT_EQ(director->KilledZombiesNumber, 0);
    step();
    EXPECT_EQ(director->KilledZombiesNumber, 1);
    EXPECT_EQ(director->killedUnitsNumber, 1);
    const float kill = director->MoneyAmount - money - bonus;
    EXPECT_GE(kill, 30);
    EXPECT_LE(kill, 44);
    EXPECT_TRUE(z->ZombieDied);
}

TEST_F(ZombieHitsTest, ALethalHeadShotThrowsTheLooseHeadUnlessTheShotSaysNot) {
    for (const bool push : {true, false}) {
        SCOPED_TRACE(push ? "pushed" : "not pushed");
        engine().set_scene(nullptr);
        load_arena();
        ZombieController* z = zombie("Walker");
        z->ZombieHealth = 5;
        ZombieShot shot = zombie_shot_of(*rifle());
        shot.push_loose_head = push;
        ASSERT_TRUE(apply_zombie_hit(shot, hit_on("Enemies/Walker/Head")));
        GameObject* loose = z->ZombieDismemberedHead.get();
        ASSERT_NE(loose, nullptr);
        ASSERT_TRUE(head_off(*z));
        step();
        const Vec3 v = loose->get_component<Rigidbody>()->velocity();
        const float across = glm::length(Vec3(v.x, 0, v.z));
        if (push)
            EXPECT_GT(across, 0.5f) << "the head flies off along the shot";
        else
            EXPECT_LT(across, 0.5f);
    }
}

TEST_F(ZombieHitsTest, BloodAndTheMarkerComeOnlyWithAZombieAboveTheCollider) {
    load_arena();
    const int before = blood_copies();
    EXPECT_FALSE(apply_zombie_hit(*rifle(), hit_on("World/Floor")));
    EXPECT_EQ(blood_copies(), before);
    EXPECT_EQ(marker_state(), "Idle");
    EXPECT_TRUE(apply_zombie_hit(*rifle(), hit_on("Enemies/Walker/Body")));
    EXPECT_EQ(blood_copies(), before + 1);
    advance(2.1);
    EXPECT_EQ(blood_copies(), before);  // the blood is removed 2 s later
}

TEST_F(ZombieHitsTest, ADroneHitCostsItsDamageWithOrWithoutTheImpactTemplateAndShowsNoMarker) {
    load_arena();
    ZombieDroneController* d = drone();
    ZombieShot shot;
    shot.damage = 1;
    auto impacts = [] {
        int n = 0;
        for (GameObject* o : Engine::current().scene().objects())
            if (o->name() == "Explosion(Clone)") ++n;
        return n;
    };
    EXPECT_TRUE(apply_drone_hit(shot, hit_on("Enemies/Drone")));
    EXPECT_EQ(d->DroneHealth, 14);
    EXPECT_EQ(impacts(), 0) << "no template, no impact effect";
    shot.impact = object("Enemies/Drone/Explosion");  // any template will do
    EXPECT_TRUE(apply_drone_hit(shot, hit_on("Enemies/Drone")));
    EXPECT_EQ(d->DroneHealth, 13);
    EXPECT_EQ(impacts(), 1) << "the impact effect is copied";
    EXPECT_EQ(marker_state(), "Idle");
    // Not a drone's collider: no impact and no damage.
    EXPECT_FALSE(apply_drone_hit(shot, hit_on("Enemies/Walker/Body")));
}

}  // namespace
}  // namespace fps::test
