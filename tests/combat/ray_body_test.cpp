// Bodies with a ray: the first hit's tag picks the reaction from the body's table, unlisted tags
// and empty space let it fly on, the cadence of the look, the lifetime and the effect copies.

#include "support/engine_fixture.h"

#include "combat/ray_body.h"
#include "platform/physics/physics.h"

#include <cmath>
#include <deque>
#include <span>

namespace fps::test {
namespace {

// Flies small probe bodies at tagged boxes and checks how the ray-body base classes react. A
// probe's table maps a tag to a member function; the step and frame probes share that table and
// differ in cadence and lifetime. What a probe sees is copied into a record owned by the fixture,
// because a body that ends its flight takes its own fields with it. Boxes and bodies share the
// height y = 1, so a body facing +z looks straight at the box.
constexpr float kEffectLifetime = 0.5f;

// What a body saw, kept by the test: a body that ends its flight is destroyed with its fields.
struct Seen {
    int brushes = 0;
    GameObject* effect_copy = nullptr;
};

// Two test bodies with one table: "Player" is hit (effect, end of flight), "Metal" is brushed
// (counted, flies on); anything else is not listed.
template <typename Self, template <typename> class Cadence>
class Probe : public Cadence<Self> {
public:
    // Places the test boxes on either side of the limit: a near face at 4.5 is within reach, one
    // at 10.5 is not.
    static constexpr float kRayLength = 10;
    Ref<GameObject> Effect;
    int brushes = 0;
    GameObject* effect_copy = nullptr;
    Seen* seen = nullptr;  // also told what the body saw, when set

    // The table sits inside the function, where Self is a complete type and its members can be
    // named. Being static, it outlives the call, so the returned span stays valid.
    static std::span<const RayReaction<Self>> reactions() {
        static constexpr RayReaction<Self> kTable[] = {{"Player", &Self::hit_target},
                                                       {"Metal", &Self::brush}};
        return kTable;
    }
    void hit_target(const RaycastHit& hit) {
        // The effect is placed and recorded before end_flight, since the body is removed with its
        // fields after that. The this-> is required because the base depends on the template
        // parameter.
        effect_copy = this->place_effect(Effect, "Effect", hit, EffectTurn::UpOntoNormal, kEffectLifetime);
        if (seen) seen->effect_copy = effect_copy;
        this->end_flight();
    }
    // Does not end the flight, so the count grows with each look while the box stays ahead; that
    // makes it a measure of the cadence.
    void brush(const RaycastHit&) {
        ++brushes;
        if (seen) ++seen->brushes;
    }
};

class StepProbe : public Probe<StepProbe, StepRayBody> {
public:
    static constexpr float kLifetime = 2;
    static void reflect(TypeBuilder<StepProbe>&) {}
};
FPS_REGISTER_COMPONENT(StepProbe)

class FrameProbe : public Probe<FrameProbe, FrameRayBody> {
public:
    // Zero means no time limit, as the Endless body below shows.
    static constexpr float kLifetime = 0;
    static void reflect(TypeBuilder<FrameProbe>&) {}
};
FPS_REGISTER_COMPONENT(FrameProbe)

class RayBodyTest : public EngineTest {
protected:
    // A 1-m box whose near face is at z = `near_z` on the body's line of flight.
    GameObject* thing(const char* tag, float near_z = 4.5f) {
        GameObject* o = scene().create_object("Thing");
        o->set_tag(tag);
        // The centre lies half a box behind the near face: near_z 4.5 puts it at z = 5.
        o->set_position(Vec3(0, 1, near_z + 0.5f));
        o->add_component<BoxCollider>();
        return o;
    }
    template <typename P>
    P* body() {
        GameObject* o = scene().create_object("Body");
        // Kept inactive until Effect is assigned, so the body does not begin its work without its
        // template.
        o->set_active(false);
        o->set_position(Vec3(0, 1, 0));
        P* p = o->add_component<P>();
        p->Effect = effect_;
        o->set_active(true);
        return p;
    }
    void SetUp() override {
        effect_ = scene().create_object("Spark");
        effect_->set_active(false);
    }
    GameObject* effect_ = nullptr;
    // A deque keeps references to its elements valid when more are added at the end, which the
    // seen pointers held by the bodies depend on.
    std::deque<Seen> seen_;  // one record per body, for the whole test
};

TEST_F(RayBodyTest, TheFirstHitsTagPicksTheReactionAndAnythingElseFliesOn) {
    struct Case {
        const char* name;
        const char* tag;  // null: nothing ahead
        float near_z;
        bool ends;
        bool brushed;
    };
    const Case cases[] = {
        {"listed tag that ends the flight", "Player", 4.5f, true, false},
        {"listed tag that lets it fly on", "Metal", 4.5f, false, true},
        {"unlisted tag", "Glass", 4.5f, false, false},
        {"nothing ahead", nullptr, 0, false, false},
        {"listed tag beyond the ray", "Player", 10.5f, false, false},
    };
    for (bool per_frame : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(per_frame ? "per frame, " : "per step, ") + c.name);
            GameObject* target = c.tag ? thing(c.tag, c.near_z) : nullptr;
            Component* b = nullptr;
            Seen& seen = seen_.emplace_back();
            if (per_frame) {
                auto* p = body<FrameProbe>();
                p->seen = &seen;
                b = p;
            } else {
                auto* p = body<StepProbe>();
                p->seen = &seen;
                b = p;
            }
            // Long enough for several looks at either cadence, yet well short of the effect's half
            // second and StepProbe's two seconds.
            advance(0.2);
            const int brushes = seen.brushes;
            GameObject* copy = seen.effect_copy;
            EXPECT_EQ(scene().find("Body") == nullptr, c.ends);
            EXPECT_EQ(brushes > 1, c.brushed) << "a body that flies on looks again: " << brushes;
            EXPECT_EQ(copy != nullptr, c.ends);
            if (copy) {
                EXPECT_NEAR(copy->position().z, 4.5f, 1e-3);
                const Vec3 up = copy->up();
                EXPECT_NEAR(up.z, -1, 1e-3) << "the effect's up turned onto the surface normal";
                // The reference reads null once the copy is removed; the raw pointer would go on
                // holding the old address.
                Ref<GameObject> kept = copy;
                // The copy is up to 0.2 s old by now. Another 0.25 s makes about 0.45, still
                // inside its 0.5; the 0.1 s after that makes about 0.55, past it.
                advance(kEffectLifetime - 0.25);
                EXPECT_NE(kept.get(), nullptr);
                advance(0.1);
                EXPECT_EQ(kept.get(), nullptr) << "removed after its time";
            }
            // b is followed only while the body can still be found, because after an ended flight
            // it points at a removed component.
            if (scene().find("Body")) destroy(&b->game_object());
            if (target) destroy(target);
            step();
        }
    }
}

TEST_F(RayBodyTest, AStepBodyLooksInEveryFixedStepAFrameBodyInEveryFrameEvenWithTimeStopped) {
    thing("Metal");
    auto* step_body = body<StepProbe>();
    auto* frame_body = body<FrameProbe>();
    frame_dt = 0.05;  // two or three fixed steps of 0.02 s per frame
    // One frame outside the count, so the comparison starts with both bodies already running.
    step();
    const int step_before = step_body->brushes;
    const int frame_before = frame_body->brushes;
    step(10);
    EXPECT_EQ(frame_body->brushes - frame_before, 10);
    // Ten frames of 0.05 s make 0.5 s, which holds 25 fixed steps of 0.02 s. The whole test runs
    // 21 frames, about 1.05 s, so StepProbe's lifetime does not end it midway.
    EXPECT_EQ(step_body->brushes - step_before, 25);
    engine().set_time_scale(0);
    step(10);
    EXPECT_EQ(frame_body->brushes - frame_before, 20);
    EXPECT_EQ(step_body->brushes - step_before, 25) << "no fixed step at time scale 0";
}

TEST_F(RayBodyTest, ALifetimeRemovesTheBodyAndABodyWithoutOneFliesOn) {
    body<StepProbe>();
    // Renamed so that a search for "Body" can find just the step probe.
    body<FrameProbe>()->game_object().set_name("Endless");
    advance(1.9);
    EXPECT_NE(scene().find("Body"), nullptr);
    // Brings the total to 2.05 s, just past the lifetime of 2.
    advance(0.15);
    EXPECT_EQ(scene().find("Body"), nullptr) << "2 s after it was made";
    advance(10);
    EXPECT_NE(scene().find("Endless"), nullptr);
}

// Calls place_effect directly with a hand-made hit and runs no frame, so the probe's own looks
// play no part.
TEST_F(RayBodyTest, EffectCopiesAreTurnedAsAskedAndAMissingTemplateMakesNone) {
    auto* p = body<FrameProbe>();
    p->game_object().set_rotation(euler_to_quat(Vec3(0, 90, 0)));  // flying along +x
    RaycastHit hit;
    hit.point = Vec3(3, 1, 0);
    hit.normal = Vec3(-1, 0, 0);
    GameObject* up = ray_body::place_effect(*p, p->Effect, "Effect", hit, EffectTurn::UpOntoNormal, 1);
    GameObject* right = ray_body::place_effect(*p, p->Effect, "Effect", hit, EffectTurn::RightOntoNormal, 1);
    GameObject* upright = ray_body::place_effect(*p, p->Effect, "Effect", hit, EffectTurn::Upright, 1);
    ASSERT_TRUE(up && right && upright);
    EXPECT_NEAR(distance(up->up(), hit.normal), 0, 1e-4);
    EXPECT_NEAR(distance(right->right(), hit.normal), 0, 1e-4);
    // Upright ignores both the normal and the body's quarter turn: the copy still faces +z
    // although the body faces +x.
    EXPECT_NEAR(distance(upright->forward(), Vec3(0, 0, 1)), 0, 1e-4);
    EXPECT_NEAR(distance(up->position(), hit.point), 0, 1e-4);
    p->Effect = {};
    // An unset template must give a null result plus a logged warning, so callers have to allow
    // for a null copy.
    EXPECT_EQ(ray_body::place_effect(*p, p->Effect, "Effect", hit, EffectTurn::Upright, 1), nullptr);
    EXPECT_TRUE(log().contains(LogLevel::Warning, "Effect is not set"));
}

}  // namespace
}  // namespace fps::test
