// A session in the soldier range where the scripted player shoots a soldier in the head until it
// falls: the gun's own shot resolution deals the hits, counts the head shot once and leaves the
// body lying as a ragdoll.

#include "combat/soldier_scene.h"

#include "combat/third_level_enemy.h"
#include "platform/animation/animator.h"
#include "platform/physics/physics.h"
#include "platform/render/render_state.h"
#include "platform/ui/input.h"
#include "progress/time_passed.h"
#include "support/step_runner.h"

namespace fps::test {
namespace {

class ShotSessionTest : public SoldierSceneTest {
protected:
    // Plays the steps; "" when all finished, else the first failure.
    std::string play(const std::string& steps) {
        return test::play(engine(), input, steps, [&] { step(); });
    }
    InputSource input;
};

TEST_F(ShotSessionTest, HeadShotsFellTheGuardCountOnceAndTheRagdollStays) {
    load_range();
    auto* guard = soldier_at<ThirdLevelEnemy>("World/Soldiers/Guard");
    ASSERT_NE(guard, nullptr);
    advance(3);  // the body parts have taken the soldier's tag by now; the head is then marked
    GameObject* head = find_object("World/Soldiers/Guard/Hips/Spine/mixamorig:Head");
    ASSERT_NE(head, nullptr);
    head->set_tag("Head");
    // The root capsule wraps the whole body, head included; out of the way, the ray meets the parts.
    guard->get_component<CapsuleCollider>()->set_enabled(false);
    TimePassed* timer = scene().create_object("Timer")->add_component<TimePassed>();
    for (FPSCharacterController* g : scene().find_objects_of_type<FPSCharacterController>(true)) {
        g->Level_ThirdLevel = true;
        g->PassedTimeManager = &timer->game_object();
        g->maxDistanceToForcePlayAnimation = 1000;  // no kill camera in this range
        g->SlowMotionChanceNumber = -1;
    }
    ASSERT_EQ(
        play(
            R"({"walk_to": [9, 0, 8]}, {"aim_at": {"object": "World/Soldiers/Guard", "child": "mixamorig:Head"}}, {"fire": 1})"),
        "");
    EXPECT_EQ(guard->EnemyHealth, 0) << "a head hit costs 3";
    EXPECT_EQ(timer->HeadShotsNumber, 1);
    step(2);  // the soldier's own death runs at its next physics step
    EXPECT_FALSE(guard->get_component<Outline>()->enabled()) << "the death sequence ran";
    EXPECT_FALSE(guard->Anim->enabled());
    advance(5);
    GameObject* body = find_object("World/Soldiers/Guard");
    ASSERT_NE(body, nullptr) << "the body stays in the scene";
    EXPECT_FALSE(head->get_component<Rigidbody>()->is_kinematic());
}

}  // namespace
}  // namespace fps::test
