// The tank package on the tank range: driving, the orbit camera and the turret, the cannon, and
// the shell's flight, explosion and destroy hook.

#include "platform/packages/tank_range.h"

#include "platform/audio/audio.h"
#include "platform/data/content_check.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics.h"
#include "platform/render/particles.h"
#include "platform/ui/input.h"

#include <cmath>

using namespace fps;
using namespace fps::test;

namespace {

// Zero is +z and 90 is +x, the same sense as the heading passed to only(), with results from -180
// to 180.
float heading_of(const GameObject& o) {
    const Vec3 f = o.forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

// Counts the collisions its object takes.
class CollisionCounter : public Component {
public:
    int entered = 0;
    // Only the start of a contact is counted, so a collider that stays in touch adds one and not
    // one per step.
    void on_collision_enter(const Collision&) override { ++entered; }
};

class TankTest : public TankRangeTest {
protected:
    void SetUp() override { load_tank_range(); }

    // Makes `model` the one tank on the range, at `at` facing `heading` degrees, driven by the
    // orbit camera from the next frame on.
    GameObject* only(const std::string& model, Vec3 at, float heading = 0) {
        // The chosen model is switched off along with the rest and comes back on only after it has
        // been moved, so it becomes active at its new place.
        for (const char* m : {"AbramsBF3", "Merkava", "T54", "T90"})
            object(std::string("Tanks/") + m)->set_active(false);
        GameObject* t = object("Tanks/" + model);
        t->set_position(at);
        t->set_euler_angles({0, heading, 0});
        t->set_active(true);
        // Being active is not enough to be driven; the orbit camera's current tank is the one that
        // takes the input. The two steps let the camera and the tank take up the change.
        orbit()->current_tank = t;
        step(2);
        return t;
    }

    // Lets the turret settle on what the screen centre meets.
    void lay_gun() {
        // The step comes first so that a view turned just before is taken in; otherwise
        // on_target() could still be true for the old aim.
        step();
        ASSERT_TRUE(run_until([&] { return turret()->on_target(); }, 10));
    }

    GameObject* explosion() {
        // Effects already marked for destruction or inactive are skipped, so an expired blast is
        // not mistaken for a new one. Null means there is none at the moment.
        for (GameObject* o : scene().objects())
            if (o->name() == "BlastEffect(Clone)" && !o->is_destroying() && o->active_in_hierarchy())
                return o;
        return nullptr;
    }

    // A value from set_axis holds over the following frames until it is set again, so tests put it
    // back to 0; add_axis_delta is a single movement used up by the next step.
    InputSource input;
};

}  // namespace

TEST_F(TankTest, EachModelDrivesAtItsTopSpeedAndTurnsAtItsTurnRate) {
    struct Case {
        const char* model;
        float top_speed, turn_rate;
    };
    const Case cases[] = {{"AbramsBF3", 12, 40}, {"Merkava", 11, 36}, {"T54", 9, 32}, {"T90", 12.5f, 42}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        // It starts at z = -90 with heading 0, so it drives along +z. Even 12.5 m/s over 6 s is
        // only 75 m, and x should stay at 0.
        GameObject* t = only(c.model, {0, 0, -90});
        input.set_axis("Vertical", 1);
        advance(4);  // up to speed
        EXPECT_NEAR(t->get_component<TankDrive>()->speed(), c.top_speed, 1e-3f);
        const Vec3 from = t->position();
        // Physics runs in steps of 0.02 s while frames are 1/60 s, so the number of steps in two
        // seconds may vary by one. One step at 12 m/s is 0.24 m, far above the tolerance, hence
        // the expected distance uses the counted steps: 100 steps give 24 m.
        const int steps_before = PhysicsWorld::active().step_count();
        advance(2);
        const int steps = PhysicsWorld::active().step_count() - steps_before;
        const float travelled = glm::length(t->position() - from);
        EXPECT_NEAR(travelled, c.top_speed * 0.02f * static_cast<float>(steps), 0.02f);
        EXPECT_NEAR(t->position().y, 0, 0.1f) << "it keeps to the ground";
        EXPECT_NEAR(t->position().x, 0, 1e-3f);

        input.set_axis("Vertical", 0);
        input.set_axis("Horizontal", 1);
        float turned = 0, last = heading_of(*t);
        const int turn_start = PhysicsWorld::active().step_count();
        advance(1.5);
        const int turn_steps = PhysicsWorld::active().step_count() - turn_start;
        input.set_axis("Horizontal", 0);
        // The steps were counted before this frame, which runs with the axis back at 0 and so adds
        // no turn of its own.
        step();
        // delta_angle handles the wrap at 180 degrees. At 42 degrees per second the turn is about
        // 63, well below the half circle where the direction would become ambiguous.
        turned += delta_angle(last, heading_of(*t));
        last = heading_of(*t);
        EXPECT_NEAR(turned, c.turn_rate * 0.02f * static_cast<float>(turn_steps), 0.01f);
        advance(3);
        EXPECT_NEAR(t->get_component<TankDrive>()->speed(), 0, 1e-4f) << "it brakes to a stand";
    }
}

TEST_F(TankTest, AWallStopsTheTank) {
    // Heading 90 drives along +x, with 9.5 m to the wall's face at x = 39.5.
    GameObject* t = only("AbramsBF3", {30, 0, 0}, 90);
    input.set_axis("Vertical", 1);
    advance(4);
    const float radius = t->get_component<CharacterController>()->radius();
    EXPECT_LE(t->position().x, 39.5f - radius + 1e-3f);
    // With the check above, this brackets the stop: the hull may not enter the wall, nor halt more
    // than 0.2 m short of it.
    EXPECT_GT(t->position().x, 39.5f - radius - 0.2f);
    EXPECT_NEAR(drive()->speed(), 0, 0.05f) << "the wall took its speed";
    const Vec3 stood = t->position();
    // The throttle is still held, so this shows that the tank neither creeps nor slides along the
    // wall while pushing.
    advance(1);
    EXPECT_NEAR(glm::length(t->position() - stood), 0, 0.01f);
}

TEST_F(TankTest, AZoneSeesTheTankEnterStayAndLeave) {
    only("AbramsBF3", {0, 0, 0});
    input.set_axis("Vertical", 1);
    ASSERT_TRUE(run_until([&] { return tank()->position().z > 30; }, 15));
    // A few more frames give the leave event time to arrive after the tank has passed.
    step(5);
    // The whole map is compared, so a second entry by the tank or an entry under another key fails
    // as well.
    EXPECT_EQ(zone()->entered, (std::map<std::string, int>{{"PlayerTank", 1}}));
    EXPECT_EQ(zone()->left, (std::map<std::string, int>{{"PlayerTank", 1}}));
    EXPECT_GT(zone()->stayed["PlayerTank"], 10);
}

TEST_F(TankTest, OnlyTheCurrentTankAnswersAndItsEnginesFollowTheMotion) {
    GameObject* t = only("AbramsBF3", {0, 0, -50});
    // Looks on the first tank even after another is made current, which is what lets the later
    // checks see its engines go quiet.
    auto source = [&](const char* name) { return t->find_child(name)->get_component<AudioSource>(); };
    EXPECT_TRUE(source("Engine Start AudioSource")->is_playing());
    EXPECT_TRUE(source("engineIdleAudio")->is_playing());
    EXPECT_FLOAT_EQ(source("engineRunningAudio")->volume(), 0);
    input.set_axis("Vertical", 1);
    advance(4);
    // At top speed the running sound has fully replaced the idle one, so the two volumes are at
    // opposite ends.
    EXPECT_FLOAT_EQ(source("engineRunningAudio")->volume(), 1);
    EXPECT_FLOAT_EQ(source("engineRunningAudio")->pitch(), 1.5f);
    EXPECT_FLOAT_EQ(source("engineIdleAudio")->volume(), 0);
    EXPECT_FALSE(source("Brake Sound AudioSource")->is_playing());
    input.set_axis("Vertical", 0);
    step(2);
    EXPECT_TRUE(source("Brake Sound AudioSource")->is_playing());

    // Another tank made current: the first stands, engines off, and no longer obeys.
    GameObject* other = object("Tanks/T54");
    other->set_position({20, 0, -50});
    other->set_active(true);
    orbit()->current_tank = other;
    // Three seconds let the first tank roll out, so the position taken next is its resting place
    // and can be compared exactly.
    advance(3);
    const Vec3 parked = t->position();
    input.set_axis("Vertical", 1);
    advance(1);
    EXPECT_EQ(t->position(), parked);
    EXPECT_FALSE(source("engineIdleAudio")->is_playing());
    // The same axis moves the new tank, which rules out that the first one stood still only
    // because the input failed to arrive.
    EXPECT_GT(other->get_component<TankDrive>()->speed(), 1);
}

// The pause menu writes both orbit speeds from the tank sensitivity; the look axes turn the view
// by them.
TEST_F(TankTest, TheOrbitSpeedsTurnTheView) {
    only("AbramsBF3", {0, 0, 0});
    for (float speed : {1.0f, 1.5f, 3.0f}) {
        SCOPED_TRACE(speed);
        orbit()->horizontal_orbit_speed = speed;
        orbit()->vertical_orbit_speed = speed;
        // Read anew in each round, because the view keeps the turns of the earlier speeds and only
        // the change is checked.
        const float yaw = orbit()->yaw(), pitch = orbit()->pitch();
        input.add_axis_delta("Mouse X", 10);
        input.add_axis_delta("Mouse Y", 2);
        step();
        EXPECT_NEAR(delta_angle(yaw, orbit()->yaw()), 10 * speed, 1e-3f);
        EXPECT_NEAR(orbit()->pitch(), pitch - 2 * speed, 1e-3f) << "Mouse Y looks up";
    }
    // The camera stays `distance` behind the pivot above the tank, looking at it.
    GameObject& cam = orbit()->game_object();
    // The pivot is lifted above the tank's position by the orbit's height; measuring from the tank
    // itself would give a different distance and direction.
    const Vec3 pivot = tank()->position() + Vec3(0, orbit()->height, 0);
    EXPECT_NEAR(glm::length(pivot - cam.position()), orbit()->distance, 1e-3f);
    EXPECT_NEAR(glm::dot(normalized(pivot - cam.position()), cam.forward()), 1, 1e-5f);
    // Looking up stops at the orbit's limit.
    input.add_axis_delta("Mouse Y", 100);
    // The speed is still 3 from the last round, so the input asks for 300 degrees, far more than
    // the range up to min_pitch.
    step();
    EXPECT_FLOAT_EQ(orbit()->pitch(), orbit()->min_pitch);
}

TEST_F(TankTest, AShellLandsWhereTheScreenCentrePointed) {
    only("AbramsBF3", {0, 0, 0});
    for (float turn : {0.0f, 30.0f, -75.0f}) {
        SCOPED_TRACE(turn);
        // Dividing by the orbit speed turns the wanted degrees into axis units. The turns add up,
        // so the views are at 0, 30 and then -45 degrees from the start.
        input.add_axis_delta("Mouse X", turn / orbit()->horizontal_orbit_speed);
        lay_gun();
        // Taken before firing, so the landing point is compared with what was aimed at and not
        // with a later view.
        const Vec3 aimed = orbit()->aim_point();
        ASSERT_LT(aimed.y, 0.01f) << "the centre meets the ground";
        input.tap_key("X");
        step();
        ASSERT_EQ(shells().size(), 1u);
        ASSERT_TRUE(run_until([&] { return shells().empty(); }, 3));
        GameObject* blast = explosion();
        ASSERT_NE(blast, nullptr);
        EXPECT_LT(glm::length(blast->position() - aimed), 0.4f)
            << "landed at " << blast->position().x << ", " << blast->position().y << ", "
            << blast->position().z << " aimed " << aimed.x << ", " << aimed.y << ", " << aimed.z << " turret "
            << turret()->traverse() << " elev " << turret()->elevation();
        EXPECT_GT(glm::dot(blast->forward(), vec3_up()), 0.99f) << "turned out of the ground";
        // This wait outlasts the effect and also the 3 s reload, so the next round can fire and
        // finds no old blast.
        advance(3.5);
        EXPECT_EQ(explosion(), nullptr) << "the effect is removed after its time";
    }
}

TEST_F(TankTest, TheCannonFiresTheSelectedShellOncePerReloadAndNotAtTimeScaleZero) {
    only("AbramsBF3", {0, 0, 0});
    // Looking up: the shells fly into the sky and live their lifetime.
    input.add_axis_delta("Mouse Y", 100);
    lay_gun();
    const float reload = gun()->reload_time;
    ASSERT_FLOAT_EQ(reload, 3);

    engine().set_time_scale(0);
    input.tap_key("X");
    // The tap falls into the pause and must not be saved up; the single shell counted after the
    // next tap would otherwise be two.
    step(3);
    EXPECT_TRUE(shells().empty()) << "nothing fires while the game stands still";
    engine().set_time_scale(1);

    gun()->select_ammunition(1);
    input.tap_key("X");
    step();
    ASSERT_EQ(shells().size(), 1u);
    GameObject& shell = shells()[0]->game_object();
    EXPECT_EQ(shell.name(), "TankShellExplosive(Clone)");
    EXPECT_EQ(shell.tag(), "TankBullet");
    const Vec3 muzzle = gun()->muzzle->position();
    EXPECT_NEAR(glm::dot(normalized(shell.get_component<Rigidbody>()->velocity()), gun()->muzzle->forward()),
                1, 1e-4f);
    EXPECT_NEAR(glm::length(shell.get_component<Rigidbody>()->velocity()), 120, 1e-2f);
    // The shell may already have flown for the frame it was fired in, which at 120 m/s is 2 m.
    EXPECT_LT(glm::length(shell.position() - muzzle), 120.0f / 60 + 0.1f);

    advance(reload - 0.5);
    input.tap_key("X");
    step();
    EXPECT_EQ(shells().size(), 1u) << "still loading";
    // With the 2.5 s before, about 3.1 s have passed since the first shot, just over the reload
    // time, and the tap made too early must not have restarted it.
    advance(0.6);
    gun()->select_ammunition(0);
    input.tap_key("X");
    step();
    ASSERT_EQ(shells().size(), 2u);
    EXPECT_EQ(shells()[1]->game_object().name(), "TankShell(Clone)");

    // A shell that meets nothing is gone after its lifetime (6 s).
    advance(6 - reload - 0.2);
    // The first shell is now about 5.9 s old: 3.1 s up to the second shot and 2.8 s since. The
    // next 0.3 s take it past its six seconds, while the second shell, half as old, stays.
    EXPECT_EQ(shells().size(), 2u);
    advance(0.3);
    EXPECT_EQ(shells().size(), 1u);
    // The second shell is about 3.1 s old here, so another 3 s bring it past its lifetime too.
    advance(reload);
    EXPECT_TRUE(shells().empty());
}

TEST_F(TankTest, TheHookActsOncePerShellOnAnEnemyTankAndSetsItsSoundFree) {
    GameObject* templ = gun()->shells[0].get();
    GameObject* copy = instantiate(templ, {-15, 1.25f, -30}, quat_identity());
    // A hovering shell keeps meeting the box ahead, frame after frame.
    copy->get_component<Rigidbody>()->set_use_gravity(false);
    GameObject* sound = copy->find_child("HitSound");
    // The sound has to start out inactive, or the checks after the step could not show that the
    // hook switched it on.
    ASSERT_FALSE(sound->active_self());
    step();
    EXPECT_EQ(enemy()->calls, 1);
    EXPECT_EQ(sound->parent(), nullptr) << "detached";
    EXPECT_TRUE(sound->active_self());
    EXPECT_TRUE(sound->get_component<AudioSource>()->enabled());
    EXPECT_TRUE(sound->get_component<AudioSource>()->is_playing());
    advance(1);
    EXPECT_EQ(enemy()->calls, 1) << "once per shell";
    // Together with the second above this makes 3.8 s, just short of the removal at 4 s; the
    // following 0.4 s go past it.
    advance(2.8);
    EXPECT_FALSE(sound->is_destroying());
    advance(0.4);
    EXPECT_TRUE(scene().find_by_path("HitSound") == nullptr) << "removed 4 s after";

    // A second shell acts once more; one meeting a box with no receiver reports it once.
    instantiate(templ, {-15, 1.25f, -20}, quat_identity());
    step(10);
    EXPECT_EQ(enemy()->calls, 2);
    // It carries the enemy tag and a collider but no component that takes the message. Ten frames
    // run against it, and the report still has to appear once.
    GameObject* dud = scene().create_object("Dud");
    dud->set_tag("EnemyTank");
    dud->set_position({15, 1.5f, -20});
    dud->add_component<BoxCollider>()->set_size({3, 3, 3});
    instantiate(templ, {15, 1.5f, -40}, quat_identity());
    step(10);
    EXPECT_EQ(log().count("'Dud' is tagged \"EnemyTank\" but nothing on it takes \"TankDestroyed\""), 1);
}

TEST_F(TankTest, AShellCrossesTheZoneAndExplodesOnceOnASolidBox) {
    auto* counter = object("Targets/Crate")->add_component<CollisionCounter>();
    GameObject* templ = gun()->shells[0].get();
    // The crate's near face is 58.5 m ahead, about half a second at 120 m/s. The shell moves 2.4 m
    // in a physics step, so neither the zone nor the crate may be missed between two steps.
    const Vec3 from(15, 1.5f, 0);
    GameObject* copy = instantiate(templ, from, quat_identity());
    copy->get_component<Rigidbody>()->set_velocity({0, 0, 120});
    ASSERT_TRUE(run_until([&] { return shells().empty(); }, 2));
    EXPECT_EQ(zone()->entered["TankBullet"], 1) << "the trigger saw it pass";
    EXPECT_EQ(counter->entered, 1);
    GameObject* blast = explosion();
    ASSERT_NE(blast, nullptr);
    EXPECT_NEAR(blast->position().z, 58.5f, 0.2f) << "at the crate's near face";
    EXPECT_NEAR(blast->position().x, 15, 0.2f);
    EXPECT_LT(glm::dot(blast->forward(), vec3_forward()), -0.99f) << "facing back out of the face";
    ASSERT_NE(blast->get_component<ParticleSystem>(), nullptr);
    // Half a second more shows that the spent shell causes no second collision.
    step(30);
    EXPECT_EQ(counter->entered, 1);
}

TEST_F(TankTest, AGunWithoutItsTemplateOrMuzzleIsNamedByTheContentCheckAndStaysSilent) {
    GameObject* holder = scene().create_object("Holder");
    // Switched off before the gun is added, so the incomplete gun can be checked like a prefab
    // without coming into play.
    holder->set_active(false);
    GameObject* broken = scene().create_object("BrokenTank", holder);
    auto* g = broken->add_component<TankGunController>();
    // One template fills slot 0 only, which leaves ammunition 1 without a shell, and the muzzle is
    // left unset as the second gap.
    g->shells = {gun()->shells[0]};
    std::vector<std::string> problems;
    run_content_checks(*holder, "prefabs/broken_tank.json", false, problems);
    const std::vector<std::string> expected = {
        "prefabs/broken_tank.json: BrokenTank: TankGunController.shells: no shell template for ammunition 1",
        "prefabs/broken_tank.json: BrokenTank: TankGunController.muzzle: is not set; the cannon cannot fire",
    };
    EXPECT_EQ(problems, expected);

    // At play time: nothing fires, and each gap is reported once.
    broken->set_parent(nullptr);
    holder->set_active(true);
    // The muzzle is supplied first so that the missing template is the only gap. Afterwards the
    // two swap: ammunition 0 has a shell and the muzzle is taken away.
    g->muzzle = gun()->muzzle;
    g->select_ammunition(1);
    EXPECT_EQ(g->fire(), nullptr);
    // The repeated call still fires nothing, and the count below shows that it adds no second
    // report.
    EXPECT_EQ(g->fire(), nullptr);
    EXPECT_EQ(log().count("shells has no template for ammunition 1 (it holds 1); the cannon does not fire"),
              1);
    g->select_ammunition(0);
    g->muzzle = nullptr;
    EXPECT_EQ(g->fire(), nullptr);
    EXPECT_EQ(log().count("muzzle is not set; the cannon does not fire"), 1);
}

// The hull climbs an edge up to its controller's step offset (0.4 m) and stops at a higher one,
// its round front touching the edge.
TEST_F(TankTest, TheTankClimbsAKerbAndStopsAtALedge) {
    struct Case {
        float height;
        bool climbs;
    };
    for (const Case& c : {Case{0.3f, true}, Case{0.8f, false}}) {
        SCOPED_TRACE(c.height);
        GameObject* block = scene().create_object("Block");
        // Centred at half its height, so it rests on the ground with its top at c.height.
        block->set_position({-20, c.height / 2, 25});  // z 5..45
        block->add_component<BoxCollider>()->set_size({10, c.height, 40});
        GameObject* t = only("AbramsBF3", {-20, 0, -5});
        // The controller stands this far above whatever carries it, so the gap belongs in both
        // expected heights.
        const float skin = t->get_component<CharacterController>()->skin_width();
        input.set_axis("Vertical", 1);
        advance(3);
        input.set_axis("Vertical", 0);
        advance(2);
        if (c.climbs) {
            EXPECT_GT(t->position().z, 10.0f);
            EXPECT_NEAR(t->position().y, c.height + skin, 0.02f) << "on top of it";
        } else {
            // The front is a circle of radius 1.7 m with its centre 1.7 m up. An edge at 0.8 m is
            // 0.9 m below the centre and touches the circle sqrt(2.89 - 0.81) = 1.44 m ahead, so
            // the tank stops near z = 3.56.
            const float reach = std::sqrt(1.7f * 1.7f - (1.7f - c.height) * (1.7f - c.height));
            EXPECT_NEAR(t->position().z, 5 - reach, 0.15f);
            EXPECT_NEAR(t->position().y, skin, 0.02f);
        }
        destroy(block);
        // The step lets the destruction take effect, so the next case meets its own block and not
        // this one.
        step();
    }
}
