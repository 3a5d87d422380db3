// The tutorial's props: the breakable bottle (as the gun reaches it), the walk marker, the
// launcher round and the car.

#include "support/engine_fixture.h"

#include "combat/bottle_target.h"
#include "platform/audio/audio.h"
#include "platform/physics/physics.h"
#include "platform/render/render_state.h"
#include "tutorial/tutorial_bottle.h"
#include "tutorial/tutorial_car_explode.h"
#include "tutorial/tutorial_cylinder_trigger.h"
#include "tutorial/tutorial_grenade_luncher_bullet.h"
#include "tutorial/tutorial_manager.h"

#include <set>

namespace fps::test {
namespace {

// Checks the tutorial's props in small scenes built by hand, reading most results from the
// director's fields, the props' components and the log. The fixture makes a disabled director and
// a floor, and its helpers build a bottle, a car or a launcher round on demand; the derived
// fixture adds a walk marker and a player. A test places its props, lets frames pass, then calls
// the prop or lets physics bring about the contact. The helpers leave sounds, effects and loose
// pieces switched off, so finding them on afterwards shows that the prop did it.
AssetRef<AudioClip> clip(const char* name) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    c->length = 1;
    return AssetRef<AudioClip>(c);
}

// The constructor runs before each test body, so every test has its own director, with counters
// and flags that no earlier test has touched.
class TutorialPropsTest : public EngineTest {
protected:
    TutorialPropsTest() {
        GameObject* d = scene().create_object("TutorialManager");
        director = d->add_component<TutorialManager>();
        director->set_enabled(false);  // the props write its fields; its own chain is not under test
        GameObject* floor = scene().create_object("Floor");
        // A box 1 thick centred at y = -0.5 has its top at y = 0, so the heights used in the tests
        // are heights above the ground.
        floor->set_position({0, -0.5f, 0});
        floor->add_component<BoxCollider>()->set_size({40, 1, 40});
    }

    // Builds an intact bottle wired to the director. Pass clips = 0 for an empty sound list;
    // larger values add that many separate clips, so the picked index can range from 0 to clips -
    // 1.
    TutorialBottle* bottle_at(Vec3 p, int clips = 1) {
        GameObject* o = scene().create_object("Bottle");
        o->set_tag("Bottle");
        o->set_position(p);
        o->add_component<CapsuleCollider>();
        o->add_component<RadarMarker>();
        auto* src = o->add_component<AudioSource>();
        src->set_play_on_awake(false);
        auto* b = o->add_component<TutorialBottle>();
        b->AudioSrc = src;
        for (int i = 0; i < clips; ++i) b->GlassBreakSounds.push_back(clip("Glass"));
        b->TutorialManagerObj = &director->game_object();
        // Pointers to the five named fields let one loop fill them in order; a shard left out here
        // would stay an empty reference.
        Ref<GameObject>* shards[] = {&b->Child1, &b->Child2, &b->Child3, &b->Child4, &b->Child5};
        for (int i = 0; i < 5; ++i) {
            GameObject* s = scene().create_object("Shard", o);
            // Shards stand 0.1 apart, twice their radius of 0.05, so neighbours meet without
            // overlapping and are not pushed apart when their colliders come on.
            s->set_local_position({0.1f * static_cast<float>(i), 0.3f, 0});
            s->add_component<SphereCollider>()->set_radius(0.05f);
            // Collider and gravity start off so the shards hang in place until the break; the
            // break test relies on this when it expects both to be on.
            s->get_component<SphereCollider>()->set_enabled(false);
            s->add_component<Rigidbody>()->set_use_gravity(false);
            *shards[i] = s;
        }
        return b;
    }

    // Builds an intact car wired to the director. The name only tells two cars apart; the tag is
    // the same for each, which the two-car test depends on.
    TutorialCarExplode* car_at(Vec3 p, const char* name = "Car") {
        GameObject* o = scene().create_object(name);
        o->set_tag("Car");
        o->set_position(p);
        o->add_component<BoxCollider>()->set_size({4, 2, 2});
        o->add_component<AudioSource>()->set_play_on_awake(false);
        o->get_component<AudioSource>()->set_clip(clip("Boom"));
        auto* car = o->add_component<TutorialCarExplode>();
        car->TutorialManagerObj = &director->game_object();
        GameObject* fx1 = scene().create_object("ExplosionParticle1", o);
        GameObject* fx2 = scene().create_object("ExplosionFire", o);
        // Both effects start inactive, so active_self() after a hit can only come from the
        // explosion.
        fx1->set_active(false);
        fx2->set_active(false);
        car->ExplosionParticle1 = fx1;
        car->ExplosionFire = fx2;
        Ref<GameObject>* parts[] = {&car->CarChild1, &car->CarChild2, &car->CarChild3, &car->CarChild4,
                                    &car->CarChild5, &car->CarChild6, &car->CarChild7, &car->CarChild8};
        for (int i = 0; i < 8; ++i) {
            GameObject* part = scene().create_object("Part", o);
            // The parts run along x from -1.5 to 1.3 in steps of 0.4, leaving 0.1 between boxes
            // 0.3 wide. At 1.5 above the centre they also clear the body's box, whose top is at 1,
            // so enabling their colliders causes no overlap that could throw them about by itself.
            part->set_local_position({-1.5f + 0.4f * static_cast<float>(i), 1.5f, 0});
            part->add_component<BoxCollider>()->set_size({0.3f, 0.3f, 0.3f});
            part->get_component<BoxCollider>()->set_enabled(false);
            part->add_component<Rigidbody>()->set_use_gravity(false);
            *parts[i] = part;
        }
        return car;
    }

    // A launcher round, as the launcher's template makes it, flying at `velocity`.
    TutorialGrenadeLuncherBullet* round_at(Vec3 p, Vec3 velocity) {
        GameObject* o = scene().create_object("Grenade(Clone)");
        o->set_position(p);
        o->add_component<SphereCollider>()->set_radius(0.1f);
        auto* body = o->add_component<Rigidbody>();
        body->set_velocity(velocity);
        o->add_component<AudioSource>()->set_play_on_awake(false);
        o->get_component<AudioSource>()->set_clip(clip("Bang"));
        auto* g = o->add_component<TutorialGrenadeLuncherBullet>();
        // One inactive template serves all rounds of a test. It is named without the "(Clone)"
        // suffix, so counting "Explosion(Clone)" counts the copies and not the template.
        if (!explosion) {
            explosion = scene().create_object("Explosion");
            explosion->set_active(false);
        }
        g->DefaultExplosion = explosion;
        return g;
    }

    // Counts objects with exactly this name. Those already marked for destruction are left out,
    // since they may still be listed until the frame finishes with them.
    int live_named(const std::string& name) {
        int n = 0;
        for (GameObject* o : scene().objects())
            if (o->name() == name && !o->is_destroying()) ++n;
        return n;
    }

    TutorialManager* director = nullptr;
    // Null until the first round_at() call of the test.
    GameObject* explosion = nullptr;
};

TEST_F(TutorialPropsTest, AShotBreaksTheBottleThroughTheGunsInterface) {
    TutorialBottle* b = bottle_at({0, 1, 5});
    step();
    // Looked up by the interface type and not as TutorialBottle, because that is the way the gun
    // reaches it; the break must work through this pointer alone.
    auto* target = b->game_object().get_component<BottleTarget>();
    ASSERT_NE(target, nullptr) << "the gun finds the bottle by the combat interface";
    target->break_by_shot();

    EXPECT_FALSE(b->get_component<CapsuleCollider>()->enabled()) << "the intact bottle can no longer be hit";
    EXPECT_FALSE(b->get_component<RadarMarker>()->active);
    EXPECT_EQ(b->AudioSrc->one_shot_count(), 1);
    EXPECT_EQ(director->BrokeBottlesNumber, 1);
    // A shot that arrives along the same line now passes where the bottle stood.
    EXPECT_FALSE(Physics::raycast({0, 1, 0}, {0, 0, 1}, 10).has_value() &&
                 Physics::raycast({0, 1, 0}, {0, 0, 1}, 10)->game_object == &b->game_object());

    // Taken after the break but before another frame runs, so it is the height the shard falls
    // from: 1 for the bottle plus 0.3, which must drop below 1.2 within 0.3 s.
    const float shard_y = b->Child3->position().y;
    for (const Ref<GameObject>* s : {&b->Child1, &b->Child2, &b->Child3, &b->Child4, &b->Child5}) {
        EXPECT_TRUE((*s)->get_component<SphereCollider>()->enabled());
        EXPECT_TRUE((*s)->get_component<Rigidbody>()->use_gravity());
    }
    advance(0.3);
    EXPECT_LT(b->Child3->position().y, shard_y - 0.1f) << "the shards fall";
}

TEST_F(TutorialPropsTest, EveryGlassClipCanBePickedAndOverlapsThePlayingOnes) {
    TutorialBottle* b = bottle_at({0, 1, 5}, 3);
    step();
    std::set<int> picked;
    // With three equally likely clips, the chance that 60 picks miss one of them is about 3 ×
    // (2/3)^60, below one in ten billion, so a random failure is not a concern. No frame passes
    // between the calls, so the earlier sounds are still playing when the next begins.
    for (int i = 0; i < 60; ++i) {
        b->BottleBreak();
        // The range is asserted, not expected, so the loop stops at the first bad index.
        ASSERT_GE(b->RandomGlassBreakSound, 0);
        ASSERT_LT(b->RandomGlassBreakSound, 3);
        picked.insert(b->RandomGlassBreakSound);
    }
    EXPECT_EQ(picked, (std::set<int>{0, 1, 2})) << "the last clip of the list is played too";
    EXPECT_GT(b->AudioSrc->one_shot_count(), 1) << "each break sound overlaps the ones still playing";
    EXPECT_EQ(director->BrokeBottlesNumber, 60) << "no latch of its own: every call counts";
}

TEST_F(TutorialPropsTest, ABottleWithoutClipsBreaksSilentlyWithAWarning) {
    TutorialBottle* b = bottle_at({0, 1, 5}, 0);
    step();
    // An empty list must cost only the sound: the break still has to reach the director's count,
    // or the lesson could not go on.
    b->BottleBreak();
    EXPECT_EQ(director->BrokeBottlesNumber, 1);
    EXPECT_EQ(b->AudioSrc->one_shot_count(), 0);
    EXPECT_TRUE(log().contains(LogLevel::Warning, "GlassBreakSounds holds no clip"))
        << "the scene mistake is named";
}

// Adds the opening texts, a joystick, the marker at z = 10 and a player at the origin, well
// outside the marker.
class WalkMarkerTest : public TutorialPropsTest {
protected:
    WalkMarkerTest() {
        GameObject* page = scene().create_object("TextsPage");
        director->TextsPage = page;
        Ref<GameObject>* texts[] = {&director->Text1, &director->Text2, &director->Text3,
                                    &director->Text4, &director->Text5, &director->Text6};
        // The texts are children of the page, so whether they show depends on the page as well as
        // on their own flag.
        for (Ref<GameObject>* t : texts) *t = scene().create_object("Text", page);
        director->Text10 = scene().create_object("Text10", page);
        director->Text10->set_active(false);
        joystick = scene().create_object("Joystick");

        marker = scene().create_object("Cylinder");
        marker->set_position({0, 1, 10});
        auto* trigger = marker->add_component<BoxCollider>();
        // Centred at (0, 1, 10), the trigger covers z from 9 to 11; walk_in() puts the player in
        // its middle and walk_out() returns it 9 units short of the near face.
        trigger->set_size({2, 2, 2});
        trigger->set_is_trigger(true);
        marker->add_component<MeshRenderer>();
        marker->add_component<RadarMarker>();
        cylinder = marker->add_component<TutorialCylinderTrigger>();
        cylinder->Joystick = joystick;
        cylinder->TutorialManagerObj = &director->game_object();

        player = scene().create_object("Player");
        player->set_tag("Player");
        player->add_component<CapsuleCollider>();
        // Kinematic, so the player stays exactly where a test puts it, neither falling nor being
        // pushed.
        player->add_component<Rigidbody>()->set_is_kinematic(true);
        player->set_position({0, 1, 0});
    }
    // Moves the player in one jump; the time afterwards gives physics the steps it needs to notice
    // the overlap and report the entry.
    void walk_in() {
        player->set_position({0, 1, 10});
        advance(0.1);
    }
    // Needed before a second walk_in(), because only leaving and coming back makes a new entry.
    void walk_out() {
        player->set_position({0, 1, 0});
        advance(0.1);
    }

    GameObject* marker = nullptr;
    GameObject* player = nullptr;
    GameObject* joystick = nullptr;
    TutorialCylinderTrigger* cylinder = nullptr;
};

TEST_F(WalkMarkerTest, ThePlayerWalkingInEndsTheOpeningTextsAndStartsThePickUpRay) {
    step();
    walk_in();
    EXPECT_FALSE(joystick->active_self());
    EXPECT_EQ(marker->get_component<MeshRenderer>(), nullptr) << "the visible mesh is removed";
    EXPECT_NE(marker->get_component<BoxCollider>(), nullptr) << "the trigger stays for the leash";
    EXPECT_FALSE(marker->get_component<RadarMarker>()->active);
    EXPECT_TRUE(director->CanSendRay);
    // Checked in the hierarchy, so it also fails if the whole page was hidden along with the
    // opening texts.
    EXPECT_TRUE(director->Text10->active_in_hierarchy());
    for (const Ref<GameObject>* t : {&director->Text1, &director->Text2, &director->Text3, &director->Text4,
                                     &director->Text5, &director->Text6})
        EXPECT_FALSE((*t)->active_self());
}

TEST_F(WalkMarkerTest, ASecondVisitAndOtherCollidersDoNothing) {
    // Set up like the player, with a collider and a kinematic body, but without the tag, so the
    // tag is what decides. It stays inside the trigger for the rest of the test.
    GameObject* crate = scene().create_object("Crate");
    crate->add_component<BoxCollider>();
    crate->add_component<Rigidbody>()->set_is_kinematic(true);
    crate->set_position({0, 1, 10});
    advance(0.1);
    EXPECT_TRUE(cylinder->DoForOnce) << "only the collider tagged \"Player\" counts";
    EXPECT_TRUE(joystick->active_self());

    walk_in();
    walk_out();
    // Puts back by hand what the first visit changed, so a second reaction would show up in the
    // three checks below.
    joystick->set_active(true);
    director->Text10->set_active(false);
    director->CanSendRay = false;
    walk_in();
    EXPECT_TRUE(joystick->active_self());
    EXPECT_FALSE(director->Text10->active_self());
    EXPECT_FALSE(director->CanSendRay);
}

TEST_F(TutorialPropsTest, ARoundOnTheGroundExplodesOnceStopsAndIsRemovedTwoSecondsLater) {
    TutorialGrenadeLuncherBullet* g = round_at({0, 1, 0}, {0, -5, 0});
    // This reference turns false once the object is destroyed, which makes the removal testable;
    // the plain pointer g must not be used after that.
    Ref<GameObject> round = &g->game_object();
    ASSERT_TRUE(run_until([&] { return !g->DoForOnce; }, 2));
    EXPECT_EQ(live_named("Explosion(Clone)"), 1);
    EXPECT_TRUE(round->get_component<Rigidbody>()->is_kinematic()) << "it stops where it hit";
    EXPECT_TRUE(round->get_component<AudioSource>()->is_playing());
    // The waits add up from the explosion: 1.8 s is before the 2 s removal, 2.1 s is after it, and
    // the final 6.1 s is past the explosion's 6 s.
    advance(1.8);
    EXPECT_TRUE(round) << "still there before 2 s";
    advance(0.3);
    EXPECT_FALSE(round) << "removed 2 s after the explosion";
    EXPECT_EQ(live_named("Explosion(Clone)"), 1) << "the explosion lasts 6 s";
    advance(4.0);
    EXPECT_EQ(live_named("Explosion(Clone)"), 0);
}

TEST_F(TutorialPropsTest, ARoundOnTheCarBlowsItApartAndTellsTheDirector) {
    TutorialCarExplode* car = car_at({0, 1, 6});
    // The car's near face is at z = 5, so at 30 units per second a round of radius 0.1 arrives
    // after about 0.16 s, too soon to fall from 1.2 to the floor. The car is therefore the first
    // thing it hits.
    TutorialGrenadeLuncherBullet* g = round_at({0, 1.2f, 0}, {0, 0, 30});
    Ref<GameObject> round = &g->game_object();
    std::vector<float> part_y;
    for (const Ref<GameObject>* p : {&car->CarChild1, &car->CarChild7}) part_y.push_back((*p)->position().y);

    ASSERT_TRUE(run_until([&] { return director->CarExplodeTrue; }, 2));
    EXPECT_FALSE(round) << "the round is removed at once on the car";
    EXPECT_EQ(live_named("Explosion(Clone)"), 0) << "no ground explosion on the car";
    EXPECT_FALSE(car->get_component<BoxCollider>()->enabled());
    EXPECT_TRUE(car->get_component<AudioSource>()->is_playing());
    EXPECT_TRUE(car->ExplosionParticle1->active_self());
    EXPECT_TRUE(car->ExplosionFire->active_self());
    // Gives physics time to turn the push into velocity before it is read.
    advance(0.05);
    EXPECT_GT(car->CarChild1->get_component<Rigidbody>()->velocity().y, 0.5f)
        << "the parts are blown upwards";
    EXPECT_GT(car->CarChild7->get_component<Rigidbody>()->velocity().y, 0.1f);
    // The last of the eight parts is checked to show that the release reaches the end of the list.
    EXPECT_TRUE(car->CarChild8->get_component<BoxCollider>()->enabled());
    EXPECT_TRUE(car->CarChild8->get_component<Rigidbody>()->use_gravity());
}

TEST_F(TutorialPropsTest, ARoundThatLandedFirstStillBlowsUpTheCarWhileItsRemovalIsPending) {
    TutorialCarExplode* car = car_at({0, 1, 3});
    // Lands short of the car, explodes on the ground, then rolls on into it.
    TutorialGrenadeLuncherBullet* g = round_at({0, 0.1f, 1.2f}, {0, -1, 0});
    Ref<GameObject> round = &g->game_object();
    ASSERT_TRUE(run_until([&] { return !g->DoForOnce; }, 2));
    EXPECT_EQ(live_named("Explosion(Clone)"), 1);
    ASSERT_TRUE(round);
    // Kinematic now, so it no longer touches a static car by itself; the car comes to it.
    round->get_component<Rigidbody>()->set_is_kinematic(false);
    // The round's front is at z = 1.3 and the car's face at z = 2, so at 20 units per second it
    // arrives in about 0.04 s, long before the 2 s removal falls due.
    round->get_component<Rigidbody>()->set_velocity({0, 0, 20});
    ASSERT_TRUE(run_until([&] { return director->CarExplodeTrue; }, 1));
    EXPECT_FALSE(car->get_component<BoxCollider>()->enabled());
    // One more frame lets the removal complete before the reference is tested.
    step();
    EXPECT_FALSE(round) << "removed at once, ahead of its pending 2-s removal";
    advance(2.5);  // the pending removal finds nothing left to remove
}

TEST_F(TutorialPropsTest, TwoCarsTaggedCarBlowUpTheFirstWithAWarning) {
    // Stands at x = 10 and spans x from 8 to 12, clear of the round flying along x = 0. The round
    // hits the second car, yet this one explodes, which shows that the car is found by its tag and
    // not by the collider that was hit.
    TutorialCarExplode* first = car_at({10, 1, 6}, "CarA");
    TutorialCarExplode* second = car_at({0, 1, 6}, "CarB");
    round_at({0, 1.2f, 0}, {0, 0, 30});
    ASSERT_TRUE(run_until([&] { return director->CarExplodeTrue; }, 2));
    EXPECT_TRUE(log().contains(LogLevel::Warning, "2 active objects are tagged \"Car\""))
        << "the mistake is named";
    EXPECT_FALSE(first->get_component<BoxCollider>()->enabled()) << "the first found by the tag explodes";
    EXPECT_TRUE(second->get_component<BoxCollider>()->enabled());
}

TEST_F(TutorialPropsTest, ASecondExplosionOfTheCarChangesNothing) {
    TutorialCarExplode* car = car_at({0, 1, 6});
    step();
    car->CarExplode();
    advance(0.05);
    const Vec3 v = car->CarChild1->get_component<Rigidbody>()->velocity();
    // Without this check the final comparison could pass with no push at all, since gravity alone
    // keeps lowering the upward speed. A second push would instead leave it above v.y.
    ASSERT_GT(v.y, 0.5f);
    car->CarExplode();
    advance(0.05);
    EXPECT_LT(car->CarChild1->get_component<Rigidbody>()->velocity().y, v.y)
        << "no second push, only gravity";
}

}  // namespace
}  // namespace fps::test
