// The small presentation helpers: surface footsteps, the typed mission title card, the atlas
// sprite and the terrain toggle.

#include "progress/settings_fixture.h"

#include "platform/packages/first_person_controller.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics.h"
#include "progress/audio_manager.h"
#include "progress/first_introduction_manager.h"
#include "progress/player_foot_step_sound.h"
#include "progress/sprites_atlas.h"
#include "progress/terrain_change.h"

namespace fps::test {
namespace {

std::shared_ptr<AudioClip> make_clip(const std::string& name, float length) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    c->length = length;
    return c;
}

// ---- footsteps -------------------------------------------------------------------------------------

class FootStepTest : public SettingsTest {
protected:
    // A trigger volume at the origin and a player standing in it (still: its controller is off).
    void build(const std::string& player_tag, std::size_t clips_before) {
        GameObject* player = make("Player");
        player->set_tag(player_tag);
        player->add_component<CharacterController>();
        controller = player->add_component<FirstPersonController>();
        controller->set_enabled(false);
        // Fills the list with Old0, Old1 and so on, so a test can tell an entry the volume
        // replaced from one it left alone.
        for (std::size_t i = 0; i < clips_before; ++i)
            controller->footstep_sounds.push_back(
                AssetRef<AudioClip>(make_clip("Old" + std::to_string(i), 0.3f)));

        GameObject* volume = make("GravelVolume");
        auto* box = volume->add_component<BoxCollider>();
        // Six units a side around the origin reaches three units each way, so the default player
        // position is inside and x = 50, used later, is well outside.
        box->set_size({6, 6, 6});
        box->set_is_trigger(true);
        footsteps = volume->add_component<PlayerFootStepSound>();
        footsteps->Player = player;
        footsteps->FootStepSound1 = AssetRef<AudioClip>(make_clip("Gravel1", 0.3f));
        footsteps->FootStepSound2 = AssetRef<AudioClip>(make_clip("Gravel2", 0.3f));
    }
    FirstPersonController* controller = nullptr;
    PlayerFootStepSound* footsteps = nullptr;
};

// Each case builds a fresh player and volume, waits a tenth of a second and reads the list back.
// With three old clips the result is Gravel1, Gravel2, Old2: the first two slots are overwritten
// in place and the rest keep their position.
TEST_F(FootStepTest, ThePlayerInsideGetsTheVolumesTwoClipsWhateverItsListHeld) {
    struct Case {
        std::size_t clips_before;
        std::size_t clips_after;
    };
    // Lists shorter than two grow to hold the volume's pair.
    const Case cases[] = {{0, 2}, {1, 2}, {2, 2}, {3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clips_before);
        build("Player", c.clips_before);
        advance(0.1);
        const auto& list = controller->footstep_sounds;
        // Asserted rather than expected, because the indexing below would read past the end of a
        // shorter list.
        ASSERT_EQ(list.size(), c.clips_after);
        EXPECT_EQ(list[0], footsteps->FootStepSound1);
        EXPECT_EQ(list[1], footsteps->FootStepSound2);
        if (c.clips_after == 3) {
            EXPECT_EQ(list[2].get()->name, "Old2");
        }
        // Walks a copy of the root list, so the loop does not depend on whether destroying an
        // object changes the original. The frame after it runs before the next case makes objects
        // with the same names, and without this cleanup an earlier volume and player would still
        // overlap the new ones at the origin.
        for (GameObject* o : std::vector<GameObject*>(scene().roots())) destroy(o);
        step();
    }
}

// The player stands still while its tag changes, so the second check passes only if the volume
// looks at who is inside after entry as well, not just at the moment of entering.
TEST_F(FootStepTest, OnlyThePlayerTagCountsAndTheClipsStayAfterLeaving) {
    build("Untagged", 2);
    advance(0.1);
    EXPECT_EQ(controller->footstep_sounds[0].get()->name, "Old0");

    controller->game_object().set_tag("Player");
    advance(0.1);
    // Must hold before the player is moved away; otherwise the checks after leaving would say
    // nothing about clips being kept.
    ASSERT_EQ(controller->footstep_sounds[0], footsteps->FootStepSound1);
    controller->game_object().set_position({50, 0, 0});
    advance(0.1);
    EXPECT_EQ(controller->footstep_sounds[0], footsteps->FootStepSound1);
    EXPECT_EQ(controller->footstep_sounds[1], footsteps->FootStepSound2);
}

// ---- mission title card ------------------------------------------------------------------------------

class TitleCardTest : public SettingsTest {
protected:
    // Both objects are made inactive, filled in and only then switched on, so their start-up code
    // finds every field set. The sound table goes first, so it is ready when the card starts.
    void build(const std::string& name, const std::string& date, bool with_table = true) {
        if (with_table) {
            GameObject* o = make("AudioManager", nullptr, false);
            table = o->add_component<AudioManager>();
            Sound s;
            s.name = "FirstIntroSound";
            // Shorter than the typing interval, so each character's sound has ended by the next.
            s.clip = AssetRef<AudioClip>(make_clip("Type", 0.05f));
            table->sounds.push_back(s);
            o->set_active(true);
        }
        card = make("TitleCard", nullptr, false);
        intro = card->add_component<FirstIntroductionManager>();
        intro->MissionNameString = name;
        intro->DateString = date;
        intro->MissionNameText = make_with<Text>("MissionName", card);
        intro->DateText = make_with<Text>("Date", card);
        // The card hides the very object that carries its own component and both labels, so one
        // active flag tells the tests whether the whole card is gone.
        intro->FirstIntroductionObj = card;
        card->set_active(true);
    }
    // Steps frames until the scaled clock has reached `t` seconds.
    void run_to(double t) {
        while (engine().time() < t - 1e-9) step();
    }
    // The table is null when the card was built without one, and that counts as not playing. Entry
    // 0 is the only sound that build adds.
    bool type_sound_playing() const { return table && table->sounds[0].source->is_playing(); }

    GameObject* card = nullptr;
    FirstIntroductionManager* intro = nullptr;
    AudioManager* table = nullptr;
};

TEST_F(TitleCardTest, NameAndDateAreTypedOneCharacterEveryTenthOfASecondWithASound) {
    // Ten frames per typed character, fine enough to look between two characters.
    frame_dt = 0.01;
    build("ABC", "2024");
    run_to(1.95);
    EXPECT_EQ(intro->MissionNameText->text, "");
    EXPECT_FALSE(type_sound_playing());
    run_to(2.02);
    EXPECT_EQ(intro->MissionNameText->text, "A");
    EXPECT_TRUE(type_sound_playing());
    // The 0.05 s clip started at about 2.0 has ended by now, while B is not due until 2.1, so
    // silence is expected with the text unchanged.
    run_to(2.07);
    EXPECT_EQ(intro->MissionNameText->text, "A");
    EXPECT_FALSE(type_sound_playing());
    run_to(2.12);
    EXPECT_EQ(intro->MissionNameText->text, "AB");
    EXPECT_TRUE(type_sound_playing()) << "every character plays the sound again";
    run_to(2.25);
    EXPECT_EQ(intro->MissionNameText->text, "ABC");
    run_to(5.95);
    EXPECT_EQ(intro->DateText->text, "");
    run_to(6.05);
    EXPECT_EQ(intro->DateText->text, "2");
    run_to(6.5);
    EXPECT_EQ(intro->DateText->text, "2024");
    run_to(15.95);
    EXPECT_TRUE(card->active_self());
    run_to(16.05);
    EXPECT_FALSE(card->active_self());
}

// These letters take two bytes each in UTF-8, so typing byte by byte would show half a letter at
// some checks. Six letters from 2.0 s on are finished by about 2.5 s, ahead of the last check at
// 2.7.
TEST_F(TitleCardTest, PersianTextIsTypedByWholeCharactersAfterWhatTheLabelHeld) {
    frame_dt = 0.01;
    build("عملیات", "");
    // Set after the card is switched on but before typing starts at 2 s, so it shows that
    // characters are appended to the label and do not replace its text.
    intro->MissionNameText->text = "» ";
    run_to(2.05);
    EXPECT_EQ(intro->MissionNameText->text, "» ع");
    run_to(2.15);
    EXPECT_EQ(intro->MissionNameText->text, "» عم");
    run_to(2.7);
    EXPECT_EQ(intro->MissionNameText->text, "» عملیات");
}

// With no characters to type, the waits still have to run through to the hide at 16 s.
TEST_F(TitleCardTest, AnEmptyNameTypesNothingAndTheCardStillHides) {
    build("", "");
    advance(16.1);
    EXPECT_EQ(intro->MissionNameText->text, "");
    EXPECT_EQ(intro->DateText->text, "");
    EXPECT_FALSE(card->active_self());
}

TEST_F(TitleCardTest, WithoutASoundTableTheCardTypesSilently) {
    build("Go", "1", false);
    advance(16.1);
    EXPECT_EQ(intro->MissionNameText->text, "Go");
    EXPECT_EQ(intro->DateText->text, "1");
    EXPECT_FALSE(card->active_self());
    // Three characters are typed in all, yet the message appears once, so it must not be repeated
    // for each character.
    EXPECT_EQ(log().count("no sound table in the scene"), 1);
}

// In every case the expected pieces joined together give the input back, so no byte is dropped. A
// complete sequence of several bytes stays one piece, while a byte that belongs to no complete
// sequence becomes a piece of its own.
TEST(Utf8Characters, SplitsByCodePointAndKeepsStrayBytes) {
    struct Case {
        std::string text;
        std::vector<std::string> characters;
    };
    const Case cases[] = {
        {"", {}},
        {"ab", {"a", "b"}},
        {"سلام", {"س", "ل", "ا", "م"}},
        {"a\xE2\x82\xAC!", {"a", "\xE2\x82\xAC", "!"}},
        {"\xF0\x9F\x98\x80", {"\xF0\x9F\x98\x80"}},
        {"\xE2\x82", {"\xE2", "\x82"}},  // cut short
        {"\xFFz", {"\xFF", "z"}},
    };
    for (const Case& c : cases) EXPECT_EQ(utf8_characters(c.text), c.characters) << c.text;
}

// ---- atlas sprite and terrain toggle -------------------------------------------------------------------

class AtlasAndTerrainTest : public SettingsTest {};

// The wanted sprite is the second in the atlas, so taking the first one regardless of name would
// fail. Comparing addresses shows that the image holds the atlas's own sprite and not a copy.
TEST_F(AtlasAndTerrainTest, AtlasSpriteIsTakenByNameWhenTheImageIsCreated) {
    auto atlas = std::make_shared<SpriteAtlas>();
    for (const char* n : {"Rifle1Icon", "Pistol1Icon"}) {
        auto s = std::make_shared<Sprite>();
        s->name = n;
        atlas->sprites.push_back(s);
    }
    // Inactive until the atlas and the name are set, because the lookup happens on activation.
    GameObject* o = make("Icon", nullptr, false);
    auto* image = o->add_component<Image>();
    auto* helper = o->add_component<SpritesAtlas>();
    helper->Atlas = AssetRef<SpriteAtlas>(atlas);
    helper->Atlas_Name = "Pistol1Icon";
    o->set_active(true);
    EXPECT_EQ(image->sprite.get(), atlas->sprites[1].get());

    GameObject* missing = make("Missing", nullptr, false);
    auto* missing_image = missing->add_component<Image>();
    auto* missing_helper = missing->add_component<SpritesAtlas>();
    missing_helper->Atlas = AssetRef<SpriteAtlas>(atlas);
    missing_helper->Atlas_Name = "SniperIcon";
    missing->set_active(true);
    // A name the atlas lacks must be reported with that name in the error, and the image is left
    // without a sprite.
    require_error("SniperIcon");
    EXPECT_FALSE(missing_image->sprite);
}

TEST_F(AtlasAndTerrainTest, TerrainToggleShowsOneTerrainEachFrame) {
    GameObject* o = make("TerrainSwitch");
    auto* change = o->add_component<TerrainChange>();
    // The terrains start the opposite way round from what the toggle asks for, so the first frame
    // has to switch both. Afterwards only the toggle changes, and a single frame must be enough to
    // follow it.
    change->Terrain1 = make("Terrain1", nullptr, false);
    change->Terrain2 = make("Terrain2");
    change->TerrainChangeToggle = make_with<Toggle>("Toggle");
    change->TerrainChangeToggle->set_is_on(true);
    step();
    EXPECT_TRUE(change->Terrain1->active_self());
    EXPECT_FALSE(change->Terrain2->active_self());
    change->TerrainChangeToggle->set_is_on(false);
    step();
    EXPECT_FALSE(change->Terrain1->active_self());
    EXPECT_TRUE(change->Terrain2->active_self());
}

}  // namespace
}  // namespace fps::test
