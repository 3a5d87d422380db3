// The grenade, knife and syringe hands in the weapons arena: one throw per accepted press and
// never below zero grenades, the throw along the hands, the knife's two attacks, the blade's
// stabs (once per half second, on every zombie tag, only in the attack window, re-armed after
// being switched off), the field of view the hands come up with, and the syringe's sprint.

#include "zombie/weapons_arena.h"

#include "platform/animation/animator.h"
#include "platform/navigation/navigation.h"
#include "platform/packages/first_person_controller.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/ui/ui.h"
#include "zombie/knife_trigger_check.h"
#include "zombie/player_grenade_controller.h"
#include "zombie/player_knife_controller.h"

namespace fps::test {
namespace {

// Starts without zombies, so the hands can be tried alone. BladeTest builds on this and asks for
// the Walker back.
class LightHandsTest : public WeaponsArenaTest {
protected:
    void SetUp() override {
        load_arena();
        keep_zombies({});
    }
    // Puts the category page's hands away and switches `path` on.
    GameObject* bring_up(const std::string& path) {
        // Put away before the new hands come up, so one set is active when the frame runs.
        object(std::string(kCamera) + "/RiflesAndSnipersPage")->set_active(false);
        GameObject* hands = object(path);
        hands->set_active(true);
        step();
        return hands;
    }
    // Looks at root objects only, which is where thrown grenades are placed.
    int grenades_in_flight() const {
        int n = 0;
        for (GameObject* r : Engine::current().scene().roots())
            if (r->name() == "HandGrenade(Clone)") ++n;
        return n;
    }
    Camera* main_camera() const { return object(kCamera)->get_component<Camera>(); }
};

TEST_F(LightHandsTest, APressWithGrenadesLeftThrowsOneAndTheCountNeverGoesBelowZero) {
    auto* hands = bring_up("ZombieHands/Grenade")->get_component<PlayerGrenadeController>();
    Animator* anim = hands->Anim.get();
    hands->RemainGrenadesNumber = 2;

    input.click_mouse_button(0);
    step();
    // The press only raises the flag. The count drops later, when the animation calls
    // ThrowGrenade, so the flag and the count are checked at different times.
    EXPECT_TRUE(anim->get_bool("Shoot"));
    step();
    EXPECT_FALSE(anim->get_bool("Shoot")) << "one frame per accepted press";
    advance(1);  // the throw animation's event throws
    EXPECT_EQ(hands->RemainGrenadesNumber, 1);
    EXPECT_EQ(grenades_in_flight(), 1);
    EXPECT_EQ(object("PlayerRig/HUD/BulletsText")->get_component<Text>()->text, "1");

    hands->RemainGrenadesNumber = 0;
    input.click_mouse_button(0);
    step();
    EXPECT_FALSE(anim->get_bool("Shoot"));
    // A throw event with nothing left (a second event of one throw, a count spent meanwhile).
    hands->ThrowGrenade();
    // ThrowGrenade checks the count itself. Relying on the check made at the press would leave -1
    // here and a second grenade in flight.
    EXPECT_EQ(hands->RemainGrenadesNumber, 0);
    EXPECT_EQ(grenades_in_flight(), 1);

    // Restocked, so that the pause is the one reason left for refusing the press.
    hands->RemainGrenadesNumber = 2;
    Time::set_time_scale(0);
    input.click_mouse_button(0);
    step();
    EXPECT_FALSE(anim->get_bool("Shoot")) << "no throw starts while paused";
    // The time scale is global and would stay 0 for whatever runs next. The checks above are
    // EXPECTs, which do not return early, so this line is reached even when one fails.
    Time::set_time_scale(1);
}

TEST_F(LightHandsTest, TheGrenadeLeavesAlongTheHandsWhateverTheCameraAims) {
    GameObject* hands_object = bring_up("ZombieHands/Grenade");
    auto* hands = hands_object->get_component<PlayerGrenadeController>();
    hands_object->set_rotation(euler_to_quat(Vec3(0, 90, 0)));  // the hands face +x
    // The camera faces -x, opposite to the hands, so a throw that followed the camera would show
    // up as a negative x velocity.
    object(kCamera)->set_rotation(euler_to_quat(Vec3(0, -90, 0)));
    hands->RemainGrenadesNumber = 1;
    hands->ThrowGrenade();
    GameObject* grenade = nullptr;
    for (GameObject* r : scene().roots())
        if (r->name() == "HandGrenade(Clone)") grenade = r;
    ASSERT_NE(grenade, nullptr);
    // Checked before any frame runs, while the grenade is still where it was created.
    EXPECT_LT(glm::length(grenade->position() - object("ZombieHands/Grenade/ThrowPoint")->position()), 1e-4f);
    step(2);
    const Vec3 v = grenade->get_component<Rigidbody>()->velocity();
    EXPECT_GT(v.x, 5);
    // The y speed is left out because gravity changes it.
    EXPECT_NEAR(v.z, 0, 0.1f);
}

TEST_F(LightHandsTest, GrenadeAndKnifeHandsComeUpWithTheFieldOfViewFifty) {
    for (const char* path : {"ZombieHands/Grenade", "ZombieHands/Knife"}) {
        SCOPED_TRACE(path);
        // A value other than 50, so the 50 below can only come from switching the hands on. No
        // frame runs in between, so it must be set during set_active itself.
        main_camera()->field_of_view = 70;
        object(path)->set_active(true);
        EXPECT_EQ(main_camera()->field_of_view, 50);
        object(path)->set_active(false);
    }
}

TEST_F(LightHandsTest, AKnifePressPicksOneOfTwoAttacksBeforeTriggeringIt) {
    auto* knife = bring_up("ZombieHands/Knife")->get_component<PlayerKnifeController>();
    Animator* anim = knife->Anim.get();
    bool seen[2] = {false, false};
    // Twelve presses have to show both attacks. With an even pick, one of them would be missing
    // with a chance of 2 / 2^12, about 1 in 2048.
    for (int press = 0; press < 12; ++press) {
        input.click_mouse_button(0);
        step();
        const int index = anim->get_integer("AttackIndex");
        // An assertion and not an expectation, because the index is used on the array in the next
        // line.
        ASSERT_TRUE(index == 0 || index == 1);
        seen[index] = true;
        EXPECT_TRUE(anim->is_in_state(index == 0 ? "Attack0" : "Attack1"))
            << "the trigger found the index set";
        // Long enough for the attack to finish, so the next press starts from rest.
        advance(1);
        EXPECT_FALSE(knife->IsAttacking) << "the attack's window closed again";
    }
    EXPECT_TRUE(seen[0] && seen[1]);

    Time::set_time_scale(0);
    input.click_mouse_button(0);
    step();
    EXPECT_TRUE(anim->is_in_state("Idle")) << "no attack starts while paused";
    // A trigger left set during the pause would start an attack as soon as time ran again.
    EXPECT_FALSE(anim->get_bool("AttackTrigger"));
    Time::set_time_scale(1);
}

class BladeTest : public LightHandsTest {
protected:
    // The base set-up must come first: it loads the arena and removes the zombies, and only then
    // can the knife come up and the Walker be kept.
    void SetUp() override {
        LightHandsTest::SetUp();
        knife = bring_up("ZombieHands/Knife")->get_component<PlayerKnifeController>();
        blade = object("ZombieHands/Knife/Blade")->get_component<KnifeTriggerCheck>();
        keep_zombies({"Walker"});
        walker = zombie("Walker");
        // A zombie that stands still with its body on the blade.
        walker->set_enabled(false);
        object("Enemies/Walker")->get_component<NavMeshAgent>()->set_enabled(false);
        const Vec3 tip = blade->game_object().position();
        // The root is put 0.95 below the blade, which brings the body up to it. Contact is then
        // real, and the blade stabs by itself in any frame that runs while the attack window is
        // open.
        object("Enemies/Walker")->set_position(tip - Vec3(0, 0.95f, 0));
        step();
    }
    // The named child and its collider must exist, as the result is dereferenced unchecked.
    Collider& part(const char* name) {
        return *object(std::string("Enemies/Walker/") + name)->get_component<Collider>();
    }
    PlayerKnifeController* knife = nullptr;
    KnifeTriggerCheck* blade = nullptr;
    ZombieController* walker = nullptr;
};

TEST_F(BladeTest, EachZombieTagTakesExactlyOneAndOnlyInTheAttackWindow) {
    for (const char* name : {"Body", "Head", "ForeArm"}) {
        SCOPED_TRACE(name);
        walker->ZombieHealth = 5;
        // Closes the window whatever the previous round left behind, so the first contact has to
        // be ignored.
        knife->KnifeAttackFinish();
        blade->on_trigger_stay(part(name));
        EXPECT_EQ(walker->ZombieHealth, 5) << "the window is closed";
        knife->KnifeAttackStart();
        blade->on_trigger_stay(part(name));
        // A second contact with no time in between. The first took one point and cleared
        // CanAttack, so this one changes nothing and 5 becomes 4, not 3.
        blade->on_trigger_stay(part(name));
        EXPECT_EQ(walker->ZombieHealth, 4);
        EXPECT_FALSE(blade->CanAttack);
        // Closed before time passes; otherwise the blade resting in the Walker would stab again
        // once it was re-armed.
        knife->KnifeAttackFinish();
        advance(0.6);
        EXPECT_TRUE(blade->CanAttack);
    }
}

TEST_F(BladeTest, ABladeHeldInAZombieStabsEveryHalfSecond) {
    walker->ZombieHealth = 10;
    knife->KnifeAttackStart();
    // Three stabs fit, at about 0, 0.5 and 1 second, taking 10 to 7. The fourth would come at
    // about 1.5 s, so 1.2 s leaves room for frame rounding on both sides.
    advance(1.2);
    knife->KnifeAttackFinish();
    EXPECT_EQ(walker->ZombieHealth, 7) << "at the first contact, after about 0.5 s and about 1 s";
}

TEST_F(BladeTest, ABladeSwitchedOffWhileDisarmedIsArmedAgain) {
    walker->ZombieHealth = 10;
    knife->KnifeAttackStart();
    blade->on_trigger_stay(part("Body"));
    ASSERT_FALSE(blade->CanAttack);
    knife->KnifeAttackFinish();

    // Off within the re-arm, back after it: armed at once.
    advance(0.2);
    object("ZombieHands/Knife")->set_active(false);
    // 0.7 s have now passed since the stab, more than the half second, but the blade was off when
    // it ran out. The check follows the switch-on with no frame between, so coming back on is what
    // arms it.
    advance(0.5);
    object("ZombieHands/Knife")->set_active(true);
    EXPECT_TRUE(blade->CanAttack);

    // Off and back within the re-arm: armed when the half second is over.
    knife->KnifeAttackStart();
    blade->on_trigger_stay(part("Body"));
    knife->KnifeAttackFinish();
    advance(0.1);
    object("ZombieHands/Knife")->set_active(false);
    object("ZombieHands/Knife")->set_active(true);
    // Only 0.1 s into the wait, so switching off and on must not be a way to skip it.
    EXPECT_FALSE(blade->CanAttack);
    // This makes 0.6 s since the stab. If switching off had lost the pending re-arm, the blade
    // would stay disarmed here.
    advance(0.5);
    EXPECT_TRUE(blade->CanAttack);
}

TEST_F(BladeTest, AZombieTaggedObjectWithoutAZombieStillBleedsAndDisarms) {
    GameObject* prop = scene().create_object("Prop");
    prop->set_tag("Zombie");
    auto* box = prop->add_component<BoxCollider>();
    knife->KnifeAttackStart();
    int before = 0;
    // Each comparison adds 1 or 0. No frame runs between the two counts, so the blade's contact
    // with the Walker cannot add an effect of its own.
    for (GameObject* r : scene().roots()) before += r->name() == "BlastEffect(Clone)";
    blade->on_trigger_stay(*box);
    int after = 0;
    for (GameObject* r : scene().roots()) after += r->name() == "BlastEffect(Clone)";
    EXPECT_EQ(after - before, 1);
    EXPECT_FALSE(blade->CanAttack);
    knife->KnifeAttackFinish();
    advance(0.6);
    // The re-arm runs on this path too, although there was no health to take.
    EXPECT_TRUE(blade->CanAttack);
}

TEST_F(LightHandsTest, TheSyringeKeepsTheSprintEnergyWorkingWithoutAnimation) {
    bring_up("FirstAid");
    auto* controller = object("PlayerRig/Player")->get_component<FirstPersonController>();
    director->EnergyAmount = 50;
    input.press_key("LeftShift");
    advance(1);
    // One second of sprinting costs about 6 energy, 50 to 44. The tolerance covers a frame or so
    // at either end.
    EXPECT_NEAR(director->EnergyAmount, 44, 0.2f);
    EXPECT_FALSE(controller->is_walking);
    EXPECT_EQ(controller->run_speed, 10);
    input.release_key("LeftShift");
    advance(1);
    // Walking gives back about 10 per second, so 44 rises to 54.
    EXPECT_NEAR(director->EnergyAmount, 54, 0.2f);
    EXPECT_TRUE(controller->is_walking);
}

}  // namespace
}  // namespace fps::test
