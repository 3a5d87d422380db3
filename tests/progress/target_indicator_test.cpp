// Off-screen target indicators: placement on and off screen, the registry's templates and slots.

#include "progress/services_fixture.h"

#include "platform/render/camera.h"
#include "platform/ui/ui.h"
#include "progress/target_indicator.h"
#include "progress/target_indicator_object.h"
#include "progress/target_object.h"
#include "progress/ui_arrow_rotate.h"
#include "progress/ui_controller.h"

namespace fps::test {
namespace {

// Holds one built level and the helpers that mark targets in it and read back which of an
// indicator's two looks is showing.
class TargetIndicatorTest : public ServicesTest {
protected:
    LevelScene& build() {
        level_ = build_level_scene(scene(), LevelFlag::FirstLevelNew);
        // One frame runs before the scene is handed out, so tests mark their targets in a level
        // that has already started.
        step();
        return level_;
    }
    // A frame need not contain a fixed step, so frames run until the fixed clock has moved. At
    // least one fixed step has then run. The wait gives up after one second without reporting it.
    void fixed_step() {
        const double before = engine().fixed_time();
        run_until([&] { return engine().fixed_time() > before; }, 1.0);
    }
    // Registers a target at `position` with template 1 and returns its indicator.
    TargetIndicator& mark(Vec3 position) {
        GameObject* t = scene().create_object("Target", level_.world);
        t->set_position(position);
        level_.registry->AddTargetIndicator(t);
        // The registry appends, so the last entry is the one just made. The reference is to the
        // indicator itself and not to the vector's slot, so it outlives later calls that make the
        // vector grow.
        return *level_.registry->targetIndicators.back();
    }
    // The marker is switched through its image component, the arrow through its object's active
    // flag. Both are checked, so an indicator showing both or neither satisfies neither helper.
    static bool shows_marker(const TargetIndicator& ti) {
        return ti.TargetIndicatorImage->enabled() &&
               !ti.OffScreenTargetIndicator->game_object().active_self();
    }
    static bool shows_edge_arrow(const TargetIndicator& ti) {
        return !ti.TargetIndicatorImage->enabled() &&
               ti.OffScreenTargetIndicator->game_object().active_self();
    }

    LevelScene level_;
};

// Positions are in screen pixels, so the default tolerance is a twentieth of a pixel. Depth is
// compared too, which holds indicators to z = 0.
void expect_vec(Vec3 actual, Vec3 expected, float tolerance = 0.05f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(TargetIndicatorTest, TargetInViewGetsTheMarkerOverIt) {
    build();
    TargetIndicator& ti = mark(Vec3(0, 0, 10));
    fixed_step();
    expect_vec(ti.game_object().position(), Vec3(960, 540, 0));
    EXPECT_TRUE(shows_marker(ti));

    GameObject* target = ti.target.get();
    // The second position is off the axis, so its pixel depends on the field of view. The expected
    // value is therefore taken from the camera's own projection, with the depth replaced by 0.
    target->set_position(Vec3(2, 1, 10));
    fixed_step();
    const Vec3 screen = level_.camera->world_to_screen_point(target->position());
    expect_vec(ti.game_object().position(), Vec3(screen.x, screen.y, 0));
}

TEST_F(TargetIndicatorTest, EdgeClampingKeepsTheArrowOnTheRayFromTheCentre) {
    struct Case {
        const char* name;
        Vec3 p;
        Vec3 placed;
        float rotation;  // degrees about the forward axis
    };
    // The arrow is kept 20 pixels inside a 1920 by 1080 screen, so it may lie at most 940 across
    // and 520 up or down from the centre (960, 540). For (-1000, -500) the offset is (-1960,
    // -1040). Scaling by 940 / 1960 gives about (-940, -498.8), which is (20, 41.2). The rotation
    // is read only for the names that begin with "straight"; in the other rows it has no effect.
    const Case cases[] = {
        {"straight right", {3000, 540, 0}, {1900, 540, 0}, -90},
        {"straight above", {960, 2000, 0}, {960, 1060, 0}, 0},
        {"straight left", {-500, 540, 0}, {20, 540, 0}, 90},
        {"straight below", {960, -300, 0}, {960, 20, 0}, 180},
        {"left edge below the centre", {-1000, -500, 0}, {20, 540 - 940.0f * 1040 / 1960, 0}, 0},
        {"top edge right of the centre", {1500, 1500, 0}, {960 + 520.0f * 540 / 960, 1060, 0}, 0},
        {"exactly through a corner", {960 + 1880, 540 + 1040, 0}, {1900, 1060, 0}, 0},
    };
    build();
    TargetIndicator& ti = mark(Vec3(0, 0, 10));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vec3 placed = ti.OutOfRangeindicatorPositionB(c.p);
        expect_vec(placed, c.placed);
        // The placed point lies on the ray from the centre through p.
        const Vec3 d = c.p - Vec3(960, 540, 0), e = placed - Vec3(960, 540, 0);
        // A cross product near zero puts both offsets on one line through the centre; the dot
        // product below rules out the opposite side of it.
        EXPECT_NEAR(d.x * e.y - d.y * e.x, 0.0f, 1.0f);
        EXPECT_GE(d.x * e.x + d.y * e.y, 0.0f);
        if (std::string(c.name).find("straight") == 0) {
            // The angle between the two rotations is compared instead of the Euler numbers, so
            // that equal turns written differently, such as 180 and -180, still match.
            EXPECT_NEAR(quat_angle(euler_to_quat(ti.rotationOutOfSightTargetindicator(placed)),
                                   euler_to_quat(Vec3(0, 0, c.rotation))),
                        0.0f, 0.1f);
        }
    }
}

TEST_F(TargetIndicatorTest, CanvasScaleStretchesTheInset) {
    LevelScene& s = build();
    // A 960 by 540 canvas at scale 2 still covers 1920 by 1080 pixels, but the inset of 20 is in
    // canvas units. The half width is 480 - 20 = 460 units or 920 pixels, and the half height 270
    // - 20 = 250 units or 500 pixels, so the inset is 40 pixels on screen.
    s.hud->get_component<RectTransform>()->size = Vec2(960, 540);
    s.hud->game_object().set_local_scale(Vec3(2, 2, 1));
    TargetIndicator& ti = mark(Vec3(0, 0, 10));
    expect_vec(ti.OutOfRangeindicatorPositionB(Vec3(3000, 540, 0)), Vec3(960 + 460 * 2, 540, 0));
    expect_vec(ti.OutOfRangeindicatorPositionB(Vec3(960, 3000, 0)), Vec3(960, 540 + 250 * 2, 0));
}

TEST_F(TargetIndicatorTest, OffScreenAndBehindTargetsGetAnEdgeArrow) {
    build();
    TargetIndicator& right = mark(Vec3(100, 0, 10));
    TargetIndicator& behind = mark(Vec3(0, 0, -10));
    fixed_step();

    EXPECT_TRUE(shows_edge_arrow(right));
    expect_vec(right.game_object().position(), Vec3(1900, 540, 0));
    EXPECT_NEAR(
        quat_angle(right.OffScreenTargetIndicator->game_object().rotation(), euler_to_quat(Vec3(0, 0, -90))),
        0.0f, 0.1f);

    // Straight behind, the negated point lies below-left of the centre: never shown as on screen.
    EXPECT_TRUE(shows_edge_arrow(behind));
    const Vec3 p = behind.game_object().position();
    // Only the direction towards the lower left is certain, not which border the ray meets first,
    // so touching either the left or the bottom inset is accepted.
    EXPECT_TRUE(std::abs(p.x - 20) < 0.05f || std::abs(p.y - 20) < 0.05f) << p.x << ", " << p.y;

    // Back in view: the marker returns and the arrow goes.
    right.target->set_position(Vec3(0, 0, 10));
    fixed_step();
    EXPECT_TRUE(shows_marker(right));
}

TEST_F(TargetIndicatorTest, TemplatesOneToEightMakeNamedCopiesUnderTheArrowParent) {
    LevelScene& s = build();
    UIController& ui = *s.registry;
    using Adder = void (UIController::*)(GameObject*);
    // Entry i holds the method for template i + 1, so the order of this table is what ties each
    // call to the clone name expected below.
    const std::vector<Adder> adders = {
        &UIController::AddTargetIndicator,  &UIController::AddTargetIndicator2,
        &UIController::AddTargetIndicator3, &UIController::AddTargetIndicator4,
        &UIController::AddTargetIndicator5, &UIController::AddTargetIndicator6,
        &UIController::AddTargetIndicator7, &UIController::AddTargetIndicator8};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i + 1);
        GameObject* target = scene().create_object("Objective " + std::to_string(i + 1), s.world);
        const Adder add = adders.at(static_cast<size_t>(i));
        (ui.*add)(target);
        ASSERT_EQ(ui.targetIndicators.size(), static_cast<size_t>(i + 1));
        TargetIndicator* ti = ui.targetIndicators.back().get();
        const std::string name = "TargetIndicator " + std::to_string(i + 1) + "(Clone)";
        EXPECT_EQ(ti->game_object().name(), name);
        EXPECT_EQ(find_object(name), &ti->game_object()) << "level scripts find it by this name";
        EXPECT_EQ(ti->game_object().parent(), s.arrow_parent);
        // The new copy must have its target, camera, canvas and own rectangle as soon as the call
        // returns, since no frame runs between the call and these checks.
        EXPECT_EQ(ti->target.get(), target);
        EXPECT_EQ(ti->mainCamera.get(), s.camera);
        EXPECT_EQ(ti->canvasRect.get(), s.hud->get_component<RectTransform>());
        EXPECT_EQ(ti->rectTransform.get(), ti->get_component<RectTransform>());
    }
}

TEST_F(TargetIndicatorTest, SlotsCountEveryEntryAndAMarkerRegistersOnce) {
    LevelScene& s = build();
    s.registry->AddTargetIndicator3(scene().create_object("Notebook", s.world));
    s.target->set_enabled(true);
    // Slots count from 1 over the whole list, whichever template was used: the notebook holds slot
    // 1, so the marker gets 2 and its entry is found at index 1.
    EXPECT_EQ(s.target->CurrentSpawnIndicatorNumber, 2);
    EXPECT_EQ(s.registry->targetIndicators[1]->target.get(), &s.target->game_object());

    // Switching either the component or its whole object off and on must not register a second
    // time, so the list stays at two entries.
    s.target->set_enabled(false);
    s.target->set_enabled(true);
    s.target->game_object().set_active(false);
    s.target->game_object().set_active(true);
    EXPECT_EQ(s.registry->targetIndicators.size(), 2u);

    GameObject* other = scene().create_object("Soldier 2", s.world);
    other->add_component<TargetIndicatorObject>();
    EXPECT_EQ(other->get_component<TargetIndicatorObject>()->CurrentSpawnIndicatorNumber, 3);

    // A marked object made later registers when it is created, without a slot of its own.
    scene().create_object("Crate", s.world)->add_component<TargetObject>();
    EXPECT_EQ(s.registry->targetIndicators.size(), 4u);
    EXPECT_EQ(s.registry->targetIndicators.back()->game_object().name(), "TargetIndicator 1(Clone)");
}

TEST_F(TargetIndicatorTest, MarkerWithoutARegistryReportsItAndKeepsSlotZero) {
    // build() is not called here, so the scene has no registry. Slot 0 means unregistered, because
    // real slots start at 1.
    GameObject* lonely = scene().create_object("Lonely");
    auto* marker = lonely->add_component<TargetIndicatorObject>();
    require_error("No UIController component found");
    EXPECT_EQ(marker->CurrentSpawnIndicatorNumber, 0);
}

TEST_F(TargetIndicatorTest, AFailedRegistrationKeepsSlotZeroAndLeavesNoCopyBehind) {
    LevelScene& s = build();
    s.registry->AddTargetIndicator(scene().create_object("Notebook", s.world));
    ASSERT_EQ(s.registry->targetIndicators.size(), 1u);

    GameObject* plain = scene().create_object("Plain template", s.world);
    // The template is switched off and has no TargetIndicator component, so a copy of it can be
    // made but cannot be used as an indicator.
    plain->set_active(false);
    s.registry->TargetIndicatorPrefab = plain;
    auto* marker = scene().create_object("Soldier 2", s.world)->add_component<TargetIndicatorObject>();
    EXPECT_TRUE(log().contains(LogLevel::Warning,
                               "TargetIndicatorPrefab 'World/Plain template' has no TargetIndicator"));
    EXPECT_EQ(marker->CurrentSpawnIndicatorNumber, 0) << "slot 1 belongs to the notebook";
    // The copy is searched for after a frame, so that a removal put off to the end of the frame
    // has taken effect.
    step();
    EXPECT_EQ(find_object("Plain template(Clone)"), nullptr);

    // This is the other way to fail: with no template there is nothing to copy. Neither attempt
    // may add an entry, so the notebook stays the only one.
    s.registry->TargetIndicatorPrefab = nullptr;
    auto* late = scene().create_object("Soldier 3", s.world)->add_component<TargetIndicatorObject>();
    EXPECT_TRUE(log().contains(LogLevel::Warning, "TargetIndicatorPrefab is not set"));
    EXPECT_EQ(late->CurrentSpawnIndicatorNumber, 0);
    EXPECT_EQ(s.registry->targetIndicators.size(), 1u);
}

TEST_F(TargetIndicatorTest, UpdateSkipsGoneTargetsAndPlacesInactiveIndicators) {
    build();
    TargetIndicator& gone = mark(Vec3(0, 0, 10));
    TargetIndicator& hidden = mark(Vec3(0, 0, 10));
    fixed_step();
    // The indicator's own object is off, yet it must still follow its target to the edge, so
    // placement cannot depend on the indicator being active.
    hidden.game_object().set_active(false);
    hidden.target->set_position(Vec3(100, 0, 10));
    destroy(gone.target.get());
    fixed_step();
    fixed_step();
    // An indicator whose target is gone keeps its last place, here the screen centre, and the loop
    // goes on to the entry after it.
    expect_vec(gone.game_object().position(), Vec3(960, 540, 0));
    expect_vec(hidden.game_object().position(), Vec3(1900, 540, 0));
}

TEST_F(TargetIndicatorTest, SingleArrowHidesWhenTheEnemyIsBehindTheCamera) {
    LevelScene& s = build();
    GameObject* enemy = scene().create_object("Enemy", s.world);
    GameObject* arrow = scene().create_object("Arrow", s.world);
    auto* rotate = scene().create_object("ArrowRotate", s.world)->add_component<UIArrowRotate>();
    rotate->Enemy = enemy;
    rotate->Arrow = arrow;
    rotate->DistanceZ = 0;

    enemy->set_position(Vec3(0, 0, 10));
    fixed_step();
    EXPECT_TRUE(arrow->active_self());
    // Straight ahead the arrow points up from the reference point a quarter up the view.
    EXPECT_NEAR(quat_angle(arrow->local_rotation(), quat_identity()), 0.0f, 0.1f);

    // A depth of 0.1 is still in front of the camera, so this tells a near-plane test from a
    // simple test of the sign.
    enemy->set_position(Vec3(0, 0, 0.1f));
    fixed_step();
    EXPECT_FALSE(arrow->active_self()) << "depth below the near clip plane";
    enemy->set_position(Vec3(0, 0, -10));
    fixed_step();
    EXPECT_FALSE(arrow->active_self());
}

}  // namespace
}  // namespace fps::test
