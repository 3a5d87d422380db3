#include "platform/physics/physics_test_fixture.h"

#include <gmock/gmock.h>

using namespace fps;
using namespace fps::test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Holds one trigger and one mover, each with its own log. The pointers are null until zone() runs,
// so a test that uses them calls it first; nothing here deletes them.
class PhysicsContactTest : public PhysicsTest {
protected:
    // A trigger box around the origin and a kinematic sphere to move through it.
    void zone() {
        trigger_ = box("Zone", Vec3(0), Vec3(2, 2, 2));
        trigger_->set_is_trigger(true);
        zone_log_ = trigger_->game_object().add_component<ContactLog>();
        // The trigger spans -1 to 1 and this sphere ends at x = -4.5, so the two start well apart.
        mover_ = sphere("Mover", Vec3(-5, 0, 0), 0.5f);
        Rigidbody* rb = body(mover_);
        // Having a body is what lets the pair report, as two colliders without one stay silent.
        // Kinematic keeps gravity from moving it, so it stays where the test puts it.
        rb->set_is_kinematic(true);
        mover_log_ = mover_->game_object().add_component<ContactLog>();
    }
    BoxCollider* trigger_ = nullptr;
    SphereCollider* mover_ = nullptr;
    ContactLog* zone_log_ = nullptr;
    ContactLog* mover_log_ = nullptr;
};

TEST_F(PhysicsContactTest, TriggerEntersStaysEachStepAndExits) {
    zone();
    step(2);
    EXPECT_THAT(zone_log_->lines, IsEmpty());
    mover_->game_object().set_position(Vec3(0.5f, 0, 0));
    EXPECT_THAT(zone_log_->lines, IsEmpty()) << "nothing before the next physics step";
    step(1);
    EXPECT_THAT(zone_log_->lines, ElementsAre("trigger_enter:Mover"));
    // Two further steps inside give two stays; the step that reported the enter gave none.
    step(2);
    mover_->game_object().set_position(Vec3(5, 0, 0));
    step(1);
    // The pair is already apart here, so a repeated exit or a late stay would show up in the lists
    // below.
    step(2);
    EXPECT_THAT(zone_log_->lines, ElementsAre("trigger_enter:Mover", "trigger_stay:Mover",
                                              "trigger_stay:Mover", "trigger_exit:Mover"));
    EXPECT_THAT(mover_log_->lines, ElementsAre("trigger_enter:Zone", "trigger_stay:Zone", "trigger_stay:Zone",
                                               "trigger_exit:Zone"));
}

TEST_F(PhysicsContactTest, TwoStaticCollidersNeverReport) {
    BoxCollider* a = box("A", Vec3(0), Vec3(2, 2, 2));
    BoxCollider* b = box("B", Vec3(0.5f, 0, 0), Vec3(2, 2, 2));
    BoxCollider* t = box("T", Vec3(0, 0.5f, 0), Vec3(2, 2, 2));
    t->set_is_trigger(true);
    // A plain collider moved by its transform, without a body, is still static.
    SphereCollider* s = sphere("S", Vec3(5, 0, 0), 0.5f);
    ContactLog* la = a->game_object().add_component<ContactLog>();
    ContactLog* lb = b->game_object().add_component<ContactLog>();
    ContactLog* lt = t->game_object().add_component<ContactLog>();
    step(2);
    // S has no log of its own. It now overlaps A, B and T, and a report would appear in theirs.
    s->game_object().set_position(Vec3(0, 0.5f, 0));
    step(2);
    EXPECT_THAT(la->lines, IsEmpty());
    EXPECT_THAT(lb->lines, IsEmpty());
    EXPECT_THAT(lt->lines, IsEmpty());
}

TEST_F(PhysicsContactTest, ATriggerSwitchedOnAroundABodyEntersAtTheNextStep) {
    zone();
    mover_->game_object().set_position(Vec3(0));
    // Switched off before the first step, or the mover already at its centre would be reported by
    // it.
    trigger_->game_object().set_active(false);
    step(2);
    EXPECT_THAT(zone_log_->lines, IsEmpty());
    trigger_->game_object().set_active(true);
    EXPECT_THAT(zone_log_->lines, IsEmpty());
    step(1);
    EXPECT_THAT(zone_log_->lines, ElementsAre("trigger_enter:Mover"));
    // Switching only the collider off and on behaves the same.
    trigger_->set_enabled(false);
    // The step with the collider off adds no line, neither stay nor exit, which is why the final
    // list has two enters in a row.
    step(1);
    trigger_->set_enabled(true);
    step(1);
    EXPECT_THAT(zone_log_->lines, ElementsAre("trigger_enter:Mover", "trigger_enter:Mover"));
}

TEST_F(PhysicsContactTest, AnObjectSwitchedOffInsideATriggerLeavesWithoutExit) {
    zone();
    mover_->game_object().set_position(Vec3(0));
    step(2);
    mover_->game_object().set_active(false);
    step(3);
    EXPECT_THAT(zone_log_->lines, ElementsAre("trigger_enter:Mover", "trigger_stay:Mover"));
    mover_->game_object().set_active(true);
    // Coming back counts as a new contact, so an enter follows the stay with no exit between them.
    step(1);
    EXPECT_THAT(zone_log_->lines,
                ElementsAre("trigger_enter:Mover", "trigger_stay:Mover", "trigger_enter:Mover"));
    // Destroyed inside: no exit either.
    destroy(&mover_->game_object());
    step(3);
    // Counts exits instead of comparing the whole list, because destruction takes effect at the
    // end of a frame and a stay may still be logged before that.
    EXPECT_EQ(zone_log_->count("trigger_exit:Mover"), 0);
}

// Switches its own object off when something enters, like a one-shot level trigger.
class OneShot : public Component {
public:
    bool fired = false;
    // Switches the object off from inside the event, while the other side may still be waiting for
    // its own event of the same contact.
    void on_trigger_enter(Collider&) override {
        fired = true;
        game_object().set_active(false);
    }
};

TEST_F(PhysicsContactTest, ATriggerThatSwitchesItselfOffStillLetsTheOtherSideHearTheEnter) {
    zone();
    // Sits on the same object as zone_log_, so that log's object goes inactive too; both logs must
    // still hold this step's enter.
    auto* shot = trigger_->game_object().add_component<OneShot>();
    mover_->game_object().set_position(Vec3(0));
    step(1);
    EXPECT_TRUE(shot->fired);
    EXPECT_FALSE(trigger_->game_object().active_self());
    EXPECT_THAT(mover_log_->lines, ElementsAre("trigger_enter:Zone"));
    EXPECT_THAT(zone_log_->lines, ElementsAre("trigger_enter:Mover"));
    step(3);
    EXPECT_THAT(mover_log_->lines, ElementsAre("trigger_enter:Zone")) << "gone without an exit";
    EXPECT_THAT(zone_log_->lines, ElementsAre("trigger_enter:Mover"));
}

TEST_F(PhysicsContactTest, AFallingBodyHittingTheGroundReportsOneEnterWithAnUpwardNormal) {
    BoxCollider* ground = floor();
    ContactLog* ground_log = ground->game_object().add_component<ContactLog>();
    SphereCollider* grenade = sphere("Grenade", Vec3(0, 2, 0), 0.1f);
    body(grenade, 0.4f);
    ContactLog* log = grenade->game_object().add_component<ContactLog>();
    // The sphere's underside starts 1.9 m above the floor and needs about 0.62 s to fall, which
    // leaves most of a second at rest for the stays counted below.
    advance(1.5);
    ASSERT_EQ(log->count("collision_enter:Floor"), 1);
    EXPECT_EQ(ground_log->count("collision_enter:Grenade"), 1);
    EXPECT_GT(log->count("collision_stay:Floor"), 5);
    // Refers to an entry inside the log, so it is read before the next step can change the log.
    const Collision& c = log->collisions.at(0);
    EXPECT_EQ(c.collider, ground);
    EXPECT_EQ(c.this_collider, grenade);
    EXPECT_EQ(c.rigidbody, nullptr);
    ASSERT_FALSE(c.contacts.empty());
    // The normal points from the other collider towards the log's owner: up for the grenade, down
    // in the ground's record of the same contact.
    EXPECT_NEAR(c.contacts[0].normal.y, 1, 1e-3f);
    EXPECT_NEAR(c.contacts[0].point.y, 0, 0.05f);
    EXPECT_NEAR(c.contacts[0].point.x, 0, 0.05f);
    // Falling about 1.9 m: some 6 m/s at impact, the ground still.
    EXPECT_NEAR(glm::length(c.relative_velocity), std::sqrt(2 * 9.81f * 1.9f), 0.5f);
    EXPECT_GT(c.relative_velocity.y, 0) << "the ground's velocity minus the grenade's";
    const Collision& g = ground_log->collisions.at(0);
    EXPECT_EQ(g.collider, grenade);
    EXPECT_NEAR(g.contacts.at(0).normal.y, -1, 1e-3f) << "seen from the ground it points down";

    grenade->game_object().set_position(Vec3(0, 5, 0));
    step(1);
    EXPECT_EQ(log->lines.back(), "collision_exit:Floor");
}

TEST_F(PhysicsContactTest, ContactsOfAChildColliderReachTheBodysObjectToo) {
    floor();
    GameObject* root = object("Crate", Vec3(0, 1, 0));
    root->add_component<Rigidbody>();
    ContactLog* root_log = root->add_component<ContactLog>();
    // The root has the body but no collider, so what its log hears comes through this child.
    BoxCollider* part = box("Part", Vec3(0, 1, 0), Vec3(1, 1, 1), root);
    ContactLog* part_log = part->game_object().add_component<ContactLog>();
    advance(1.0);
    EXPECT_EQ(root_log->count("collision_enter:Floor"), 1);
    EXPECT_EQ(part_log->count("collision_enter:Floor"), 1);
}

// Writes down, per stay callback, the other side and the contact points as this side sees them.
class StayLog : public Component {
public:
    struct Seen {
        std::string other;
        std::vector<ContactPoint> contacts;
    };
    std::vector<Seen> stays;
    void on_collision_stay(const Collision& c) override {
        stays.push_back({c.game_object->name(), c.contacts});
    }
};

TEST_F(PhysicsContactTest, BodiesAtRestKeepReportingEveryContactEachStepAfterTheyFallAsleep) {
    // Crates resting side by side and one on top of another: many pairs touching at once,
    // long past the time the bodies go to sleep.
    BoxCollider* ground = floor();
    StayLog* ground_log = ground->game_object().add_component<StayLog>();
    std::vector<BoxCollider*> crates;
    std::vector<StayLog*> logs;
    for (int i = 0; i < 4; ++i) {
        crates.push_back(box("Crate" + std::to_string(i), Vec3(3.0f * i, 0.5f, 0), Vec3(1, 1, 1)));
        body(crates.back());
        logs.push_back(crates.back()->game_object().add_component<StayLog>());
    }
    BoxCollider* top = box("Top", Vec3(0, 1.5f, 0), Vec3(1, 1, 1));
    body(top);
    StayLog* top_log = top->game_object().add_component<StayLog>();
    advance(4.0);
    ASSERT_NEAR(top->game_object().position().y, 1.5f, 0.05f) << "the stack stands";

    ground_log->stays.clear();
    for (StayLog* l : logs) l->stays.clear();
    top_log->stays.clear();
    step(3);
    // The floor hears each crate once a step, and the crates come in the order they were made.
    ASSERT_EQ(ground_log->stays.size(), 12u);
    for (int s = 0; s < 3; ++s)
        for (int i = 0; i < 4; ++i) {
            const StayLog::Seen& seen = ground_log->stays[s * 4 + i];
            EXPECT_EQ(seen.other, "Crate" + std::to_string(i));
            ASSERT_FALSE(seen.contacts.empty());
            for (const ContactPoint& p : seen.contacts) {
                EXPECT_NEAR(p.normal.y, -1, 1e-3f) << "seen from the floor the normal points down";
                EXPECT_EQ(p.this_collider, ground);
                EXPECT_EQ(p.other_collider, crates[i]);
            }
        }
    // The bottom crate of the stack hears the floor and the top crate each step, with points
    // facing it; the others only the floor.
    ASSERT_EQ(logs[0]->stays.size(), 6u);
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(logs[0]->stays[2 * s].other, "Floor");
        EXPECT_EQ(logs[0]->stays[2 * s + 1].other, "Top");
        for (const ContactPoint& p : logs[0]->stays[2 * s + 1].contacts) EXPECT_NEAR(p.normal.y, -1, 1e-3f);
        EXPECT_EQ(logs[0]->stays[2 * s].contacts.size(), ground_log->stays[s * 4].contacts.size());
    }
    for (int i = 1; i < 4; ++i) {
        ASSERT_EQ(logs[i]->stays.size(), 3u);
        for (const StayLog::Seen& seen : logs[i]->stays) {
            EXPECT_EQ(seen.other, "Floor");
            for (const ContactPoint& p : seen.contacts) EXPECT_NEAR(p.normal.y, 1, 1e-3f);
        }
    }
    ASSERT_EQ(top_log->stays.size(), 3u);
    for (const StayLog::Seen& seen : top_log->stays) {
        EXPECT_EQ(seen.other, "Crate0");
        ASSERT_FALSE(seen.contacts.empty());
        for (const ContactPoint& p : seen.contacts) EXPECT_NEAR(p.normal.y, 1, 1e-3f);
    }
}

TEST_F(PhysicsContactTest, TheLayerMatrixDecidesWhatMeets) {
    Layers::set_name(9, "Ghost");
    floor();
    SphereCollider* ghost = sphere("Ghost", Vec3(0, 1, 0), 0.25f);
    ghost->game_object().set_layer(9);
    body(ghost);
    // The control: it stays on the default layer and comes to rest with its centre one radius,
    // 0.25, above the floor.
    SphereCollider* solid = sphere("Solid", Vec3(2, 1, 0), 0.25f);
    body(solid);
    // Set before the first step, so the ghost is not held up at all. Free fall takes it from 1 to
    // about -3.9 in one second, well under the limit of -1.
    Layers::set_collides(9, 0, false);
    advance(1.0);
    EXPECT_LT(ghost->game_object().position().y, -1) << "falls through the floor";
    EXPECT_NEAR(solid->game_object().position().y, 0.25f, 0.03f);
}

TEST_F(PhysicsContactTest, TwoBodiesOfOneHierarchyStillMeetButPartsOfOneBodyDoNot) {
    // A body with a trigger part overlapping its own solid part reports nothing.
    GameObject* root = object("Root", Vec3(0, 5, 0));
    Rigidbody* rb = root->add_component<Rigidbody>();
    rb->set_use_gravity(false);
    ContactLog* root_log = root->add_component<ContactLog>();
    box("Solid", Vec3(0, 5, 0), Vec3(1, 1, 1), root);
    // Twice as wide as the solid part and around the same centre, so the two overlap during all
    // three steps.
    BoxCollider* sensor = box("Sensor", Vec3(0, 5, 0), Vec3(2, 2, 2), root);
    sensor->set_is_trigger(true);
    step(3);
    EXPECT_THAT(root_log->lines, IsEmpty());
    // Shows that the sensor belongs to this body, so the empty log comes from both parts sharing
    // it.
    EXPECT_EQ(sensor->attached_rigidbody(), rb);
}

// Static colliders and kinematic solids only look for pairs among dynamic bodies and triggers:
// whichever side moves, by small steps inside its broadphase margin or by a jump, and whatever
// became of a side since it entered the world, the pair is found.
TEST_F(PhysicsContactTest, PairsAreFoundWhicheverSideMoves) {
    enum class Mover { KinematicBody, StaticTrigger, KinematicTrigger };
    struct Case {
        const char* name;
        Mover mover;
        bool jump;             // one move of the whole way instead of 2 cm a step
        bool rest_kinematic;   // the box at rest is a kinematic body, not a dynamic one asleep
        const char* expected;  // on the resting box's log
    };
    const Case cases[] = {
        {"kinematic body walking into a resting box", Mover::KinematicBody, false, false,
         "collision_enter:Mover"},
        {"kinematic body jumping onto a resting box", Mover::KinematicBody, true, false,
         "collision_enter:Mover"},
        {"trigger on a kinematic body walking over a resting box", Mover::KinematicTrigger, false, false,
         "trigger_enter:Mover"},
        {"trigger without a body moved over a kinematic box", Mover::StaticTrigger, false, true,
         "trigger_enter:Mover"},
    };
    // Side by side on one floor, 10 m apart.
    floor();
    std::vector<BoxCollider*> movers;
    std::vector<ContactLog*> logs;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const float z = 10.0f * static_cast<float>(i);
        BoxCollider* rest = box("Rest", Vec3(0, 0.5f, z), Vec3(1, 1, 1));
        body(rest)->set_is_kinematic(c.rest_kinematic);
        logs.push_back(rest->game_object().add_component<ContactLog>());
        BoxCollider* mover = box("Mover", Vec3(-3, 0.5f, z), Vec3(1, 1, 1));
        if (c.mover != Mover::StaticTrigger) body(mover)->set_is_kinematic(true);
        if (c.mover != Mover::KinematicBody) mover->set_is_trigger(true);
        movers.push_back(mover);
    }
    advance(2.0);  // the dynamic boxes fall asleep on the floor
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        ASSERT_EQ(logs[i]->count(cases[i].expected), 0);
    }
    const float goal = -0.9f;
    for (int k = 0; - 3 + 0.02f * static_cast<float>(k) < goal; ++k) {
        for (size_t i = 0; i < std::size(cases); ++i) {
            const float x = cases[i].jump ? goal : -3 + 0.02f * static_cast<float>(k);
            movers[i]->game_object().set_position(Vec3(x, 0.5f, 10.0f * static_cast<float>(i)));
        }
        step(1);
    }
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_GE(logs[i]->count(cases[i].expected), 1);
    }
}

// A ragdoll's parts are kinematic until it is let go: then they meet the static ground.
TEST_F(PhysicsContactTest, AKinematicBodyLetGoMeetsTheStaticGround) {
    floor();
    SphereCollider* part = sphere("Part", Vec3(0, 1, 0), 0.25f);
    Rigidbody* rb = body(part);
    rb->set_is_kinematic(true);
    ContactLog* log = part->game_object().add_component<ContactLog>();
    step(5);
    part->game_object().set_position(Vec3(0, 0.26f, 0));
    step(5);
    EXPECT_THAT(log->lines, IsEmpty()) << "kinematic on static: nothing to report";
    rb->set_is_kinematic(false);
    advance(0.5);
    EXPECT_EQ(log->count("collision_enter:Floor"), 1);
    EXPECT_NEAR(part->game_object().position().y, 0.25f, 0.03f);
}

}  // namespace
