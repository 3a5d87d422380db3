// The sound table: one live table per scene, entries played by name, stored volumes applied.

#include "progress/settings_fixture.h"

#include "platform/data/scene_file.h"
#include "platform/data/scene_loader.h"
#include "progress/audio_manager.h"

namespace fps::test {
namespace {

// Builds sound tables on live test objects, then checks the sources they create, which table is
// the live one, and the levels on the shared mixer. The helpers chain: clip() makes an in-memory
// clip, entry() wraps it in a table row, and make_table() wakes an object holding those rows.
// Sources exist as soon as make_table() returns, but stored volumes reach the mixer, and a
// duplicate table goes away, only once step() has run, so those checks come after a step.
class AudioManagerTest : public SettingsTest {
protected:
    // Set before any test body runs, because the takeover test loads scene 0 through this loader.
    AudioManagerTest() {
        engine().service<SceneLoader>().set_content_root(std::string(FPS_TEST_FIXTURES) +
                                                         "/settings/content");
    }

    std::shared_ptr<AudioClip> clip(const std::string& name, float length = 1) {
        auto c = std::make_shared<AudioClip>();
        c->name = name;
        c->length = length;
        return c;
    }
    Sound entry(const std::string& name, std::shared_ptr<AudioClip> c) {
        Sound s;
        s.name = name;
        s.clip = AssetRef<AudioClip>(std::move(c));
        return s;
    }
    // A table whose object is switched on (and so woken) after its entries are set.
    AudioManager* make_table(std::vector<Sound> sounds, const std::string& name = "AudioManager") {
        // Starts inactive: on an active object the table would wake inside add_component, while
        // its list was still empty, and the entries set later would get no sources.
        GameObject* o = make(name, nullptr, false);
        auto* table = o->add_component<AudioManager>();
        table->Mixer = mixer();
        table->sounds = std::move(sounds);
        o->set_active(true);
        return table;
    }
    // An entry that never got a source counts as silent, so the check never dereferences null.
    static bool playing(const Sound& s) { return s.source && s.source->is_playing(); }
};

TEST_F(AudioManagerTest, EachEntryGetsItsOwnConfiguredSource) {
    Sound music = entry("Music", clip("Loop"));
    music.MixerGroup = AudioMixerGroupRef::find(mixer(), "Music");
    music.volume = 0.6f;
    music.pitch = 1.5f;
    music.loop = true;
    music.SpatialBlend = 0.25f;
    // The second entry keeps its defaults; it is there to show that two rows give two separate
    // sources on the table's own object.
    AudioManager* table = make_table({music, entry("Shot", clip("Shot"))});

    ASSERT_EQ(table->game_object().get_components<AudioSource>().size(), 2u);
    const AudioSource* source = table->sounds[0].source.get();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->clip().get()->name, "Loop");
    EXPECT_EQ(source->output_group().name(), "Music");
    // Exact float comparison is intended: the entry's value has to reach the source without
    // rescaling.
    EXPECT_EQ(source->volume(), 0.6f);
    EXPECT_EQ(source->pitch(), 1.5f);
    EXPECT_TRUE(source->loop());
    EXPECT_EQ(source->spatial_blend(), 0.25f);
    EXPECT_NE(table->sounds[1].source.get(), source);
    EXPECT_FALSE(source->is_playing()) << "entries play only when asked";
    EXPECT_EQ(AudioManager::instance.get(), table);
}

TEST_F(AudioManagerTest, PlayPicksTheFirstExactMatchAndIgnoresUnknownNames) {
    // Two rows share a name and the third differs only in case, so both the order of the search
    // and its case sensitivity show up in which source plays.
    AudioManager* table =
        make_table({entry("FirstIntroSound", clip("A")), entry("FirstIntroSound", clip("B")),
                    entry("firstintrosound", clip("C"))});

    table->Play("FirstIntroSound");
    EXPECT_TRUE(playing(table->sounds[0]));
    EXPECT_FALSE(playing(table->sounds[1]));
    EXPECT_FALSE(playing(table->sounds[2]));

    // Silences the first match, so any source found playing below must have been started by the
    // calls that follow.
    for (auto& s : table->sounds) s.source->stop();
    table->Play("FIRSTINTROSOUND");
    table->Play("NoSuchSound");
    table->Play("");
    for (const auto& s : table->sounds) EXPECT_FALSE(playing(s)) << s.name;
    // By name, as an animation event or a button would.
    ASSERT_TRUE(call_method(table, "Play", std::string("firstintrosound")));
    EXPECT_TRUE(playing(table->sounds[2]));
}

TEST_F(AudioManagerTest, ASecondTableInTheSceneRemovesItselfAndTheNextSceneTakesOver) {
    AudioManager* first = make_table({entry("Shot", clip("Shot"))});
    AudioManager* second = make_table({entry("Shot", clip("Shot"))}, "SecondTable");
    GameObject* second_object = &second->game_object();
    // The raw pointer serves only until step(); afterwards the object is destroyed, and only the
    // Ref can still be asked whether it exists.
    Ref<GameObject> second_ref = second_object;
    // The duplicate backs out while waking, before its object is removed, so it never builds a
    // source.
    EXPECT_TRUE(second_object->get_components<AudioSource>().empty());
    EXPECT_FALSE(second->sounds[0].source);
    step();
    EXPECT_FALSE(second_ref) << "the duplicate's object is gone";
    EXPECT_EQ(AudioManager::instance.get(), first);

    auto& loader = engine().service<SceneLoader>();
    loader.load_scene(0);
    step();
    EXPECT_FALSE(AudioManager::instance) << "the old scene's table went with it";
    AudioManager* next = make_table({entry("Shot", clip("Shot"))});
    EXPECT_EQ(AudioManager::instance.get(), next);
    EXPECT_EQ(next->game_object().get_components<AudioSource>().size(), 1u);
}

TEST_F(AudioManagerTest, StoredVolumesAreAppliedWhenTheTableStarts) {
    Prefs::set_float("MasterVolumeValue", -20);
    Prefs::set_float("MusicVolumeValue", -20);
    Prefs::set_float("SFXVolumeValue", -20);
    make_table({});
    EXPECT_EQ(level("MasterAudioVol"), 0.0f) << "applied at start, not at creation";
    step();
    for (const char* p : {"MasterAudioVol", "MusicAudioVol", "SFXAudioVol"}) EXPECT_EQ(level(p), -20.0f) << p;
}

TEST_F(AudioManagerTest, AbsentVolumesPlayAtZeroDecibels) {
    // Starts away from zero, so the 0 read below must have been written by the table and can't be
    // the mixer's untouched level.
    mixer()->set_float("MusicAudioVol", -40);
    make_table({});
    step();
    EXPECT_EQ(level("MusicAudioVol"), 0.0f);
}

TEST_F(AudioManagerTest, SoundTablePrefabBuildsItsEntriesOnTheGameMixer) {
    std::vector<std::string> problems;
    GameObject* root = instantiate_prefab(scene(), "prefabs/settings/sound_table.json", nullptr, problems);
    ASSERT_NE(root, nullptr);
    for (const auto& p : problems) ADD_FAILURE() << p;
    auto* table = root->get_component<AudioManager>();
    ASSERT_NE(table, nullptr);
    // Compares addresses: the prefab has to resolve to the same mixer object the fixture uses, not
    // to an equal copy.
    EXPECT_EQ(table->Mixer.get(), mixer().get());
    const Sound* intro = nullptr;
    for (const Sound& s : table->sounds)
        if (s.name == "FirstIntroSound") intro = &s;
    ASSERT_NE(intro, nullptr);
    ASSERT_TRUE(intro->source);
    EXPECT_EQ(intro->source->output_group().name(), "SFX");
    EXPECT_EQ(intro->source->volume(), intro->volume);
}

}  // namespace
}  // namespace fps::test
