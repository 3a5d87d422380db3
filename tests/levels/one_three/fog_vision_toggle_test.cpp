// The fog-vision button in the objectives fixture: each press swaps the view's profile; going on
// outlines the living soldiers and sounds, going off takes every outline away.

#include "levels/one_three/level_three_fixture.h"

#include "combat/third_level_enemy.h"
#include "levels/one_three/fog_vision_toggle.h"
#include "platform/audio/audio.h"
#include "platform/data/assets.h"
#include "platform/render/render_state.h"

namespace fps::test {
namespace {

// The toggle is built by hand on top of the loaded fixture. No frame runs between adding it and
// the first press, so all its fields are filled before it is used.
class FogVisionToggleTest : public LevelThreeFixtureTest {
protected:
    void SetUp() override {
        load("third_level_objectives.json");
        GameObject* o = scene().create_object("FogVision");
        sound = o->add_component<AudioSource>();
        // With this left on, the clip could already be playing before the first press, and
        // is_playing() would prove nothing about the button.
        sound->set_play_on_awake(false);
        sound->set_clip(AssetDatabase::instance().load<AudioClip>("audio/fog_vision.clip.json"));
        toggle = o->add_component<FogVisionToggle>();
        toggle->PostProObj = at("Looks/Main");
        toggle->MainPostPro =
            AssetDatabase::instance().load<PostProcessProfile>("render/third_level_main.postprocess.json");
        toggle->FogPostPro = AssetDatabase::instance().load<PostProcessProfile>(
            "render/third_level_fog_vision.postprocess.json");
        volume = at("Looks/Main")->get_component<PostProcessVolume>();
    }
    bool outlined(const char* name) {
        return at(std::string("Soldiers/") + name)->get_component<Outline>()->enabled();
    }

    FogVisionToggle* toggle = nullptr;
    AudioSource* sound = nullptr;
    PostProcessVolume* volume = nullptr;
};

TEST_F(FogVisionToggleTest, OnOutlinesTheLivingSoldiersOnlyAndOffTakesEveryOutlineAway) {
    at("Soldiers/B")->get_component<ThirdLevelEnemy>()->EnemyHealth = 0;
    toggle->FogVisionChange();
    EXPECT_TRUE(toggle->FogVision);
    EXPECT_EQ(volume->profile, toggle->FogPostPro);
    EXPECT_TRUE(outlined("A"));
    EXPECT_FALSE(outlined("B")) << "a dead soldier is not outlined";
    EXPECT_FALSE(outlined("BodyPart")) << "an outline without a soldier is passed over going on";
    EXPECT_TRUE(sound->is_playing());

    // Going on passed this outline over, so it is switched on by hand. Otherwise the check that
    // going off removes it would hold without the toggle doing anything.
    at("Soldiers/BodyPart")->get_component<Outline>()->set_enabled(true);
    // Silences the clip started by the first press, so that anything heard after the second press
    // must come from that press.
    sound->stop();
    toggle->FogVisionChange();
    EXPECT_FALSE(toggle->FogVision);
    EXPECT_EQ(volume->profile, toggle->MainPostPro);
    EXPECT_FALSE(outlined("A"));
    EXPECT_FALSE(outlined("BodyPart")) << "going off takes every outline of the tag";
    EXPECT_FALSE(sound->is_playing()) << "no sound going off";
}

TEST_F(FogVisionToggleTest, WithNoSoldiersTheProfileStillSwapsAndTheSoundStillPlays) {
    // Switching off the parent takes every soldier below it out of play in one go, which leaves
    // the toggle with nothing to outline. The swap and the sound must not depend on finding one.
    at("Soldiers")->set_active(false);
    toggle->FogVisionChange();
    EXPECT_EQ(volume->profile, toggle->FogPostPro);
    EXPECT_TRUE(sound->is_playing());
}

}  // namespace
}  // namespace fps::test
