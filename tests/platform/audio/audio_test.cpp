/*
 * Checks the AudioSource component and the clip and mixer assets it uses. Test clips have a name
 * and a length but no sound data, so playback is judged by is_playing, time and one_shot_count
 * after advance has let seconds pass. Volume and output group are also taken through the codec
 * that scene files use, in both directions. The mixer is a shared asset whose levels outlast a
 * single user, so the test that changes them resets them before and after. Bad input must give a
 * precise message and leave earlier values alone.
 */
#include "platform/audio/audio.h"
#include "platform/data/scene_file.h"

#include "platform/data/field_codec.h"
#include "support/engine_fixture.h"
#include "support/test_assets.h"

#include <cmath>
#include <limits>

using namespace fps;
using namespace fps::test;

namespace {

// Builds a clip in memory, with its length in seconds and a made-up path such as "test/Shot.json".
AssetRef<AudioClip> clip(const std::string& name, float length) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    c->length = length;
    c->path = "test/" + name + ".json";
    return AssetRef<AudioClip>(c);
}

// Field reading as scene files do it, with assets from the database.
const FieldInfo& source_field(const char* name) {
    const TypeInfo* t = TypeRegistry::instance().find("AudioSource");
    EXPECT_NE(t, nullptr);
    const FieldInfo* f = t ? t->find_field(name) : nullptr;
    EXPECT_NE(f, nullptr) << name;
    return *f;
}

class AudioTest : public EngineTest {
protected:
    // The object's name matters to tests that read the log: errors begin with "AudioSource on
    // 'Speaker'".
    AudioSource* make(const char* name = "Speaker") {
        return scene().create_object(name)->add_component<AudioSource>();
    }
};

}  // namespace

struct PitchCase {
    float pitch;
    double sounding;  // seconds a 1-second clip sounds
};

class AudioPitchTest : public AudioTest, public ::testing::WithParamInterface<PitchCase> {};

TEST_P(AudioPitchTest, IsPlayingLastsTheClipLengthOverAbsolutePitch) {
    const PitchCase& c = GetParam();
    AudioSource* s = make();
    s->set_clip(clip("Shot", 1.0f));
    s->set_pitch(c.pitch);
    s->play();
    EXPECT_TRUE(s->is_playing());
    advance(c.sounding * 0.5);
    EXPECT_NEAR(s->time(), 0.5, 0.02) << "halfway through the clip, from either end";
    advance(c.sounding * 0.4);
    EXPECT_TRUE(s->is_playing());
    advance(c.sounding * 0.2);
    EXPECT_FALSE(s->is_playing());
    EXPECT_EQ(s->time(), 0.0f);
}

// Pitch -1 takes as long as pitch 1, since the sign changes the direction and not the duration.
INSTANTIATE_TEST_SUITE_P(AudioPitches, AudioPitchTest,
                         ::testing::Values(PitchCase{1, 1.0}, PitchCase{2, 0.5}, PitchCase{0.5f, 2.0},
                                           PitchCase{-1, 1.0}));

TEST_F(AudioTest, NegativePitchPlaysFromTheEnd) {
    AudioSource* s = make();
    s->set_clip(clip("Shot", 1.0f));
    s->set_pitch(-1);
    s->play();
    // Starts at the clip's end and runs backwards: 1 - 0.25 = 0.75.
    advance(0.25);
    EXPECT_NEAR(s->time(), 0.75, 0.02);
}

TEST_F(AudioTest, IsPlayingCoversEveryOverlappingOneShot) {
    AudioSource* s = make();
    s->play_one_shot(clip("Long", 1.0f));
    advance(0.8);
    s->play_one_shot(clip("Short", 0.5f), 0.5f);
    EXPECT_EQ(s->one_shot_count(), 2);
    advance(0.3);  // the first has ended, the second sounds until 1.3
    EXPECT_TRUE(s->is_playing());
    EXPECT_EQ(s->one_shot_count(), 1);
    s->pause();  // one-shots alone pause too
    EXPECT_FALSE(s->is_playing());
    // Longer than the 0.2 seconds the second one-shot had left at 1.1, so it would be gone if time
    // counted during the pause.
    advance(0.5);
    s->unpause();
    EXPECT_TRUE(s->is_playing());
    advance(0.3);
    EXPECT_FALSE(s->is_playing());

    // The clip and a longer one-shot: playing until the one-shot ends; stop ends both.
    s->set_clip(clip("Loop", 0.5f));
    s->play();
    s->play_one_shot(clip("Tail", 2.0f));
    // Despite its name the clip does not loop, as set_loop was not called. It ends after 0.5
    // seconds, while "Tail" has 1 second left.
    advance(1.0);
    EXPECT_TRUE(s->is_playing());
    EXPECT_EQ(s->time(), 0.0f) << "the clip itself has ended";
    s->stop();
    EXPECT_FALSE(s->is_playing());
    EXPECT_EQ(s->one_shot_count(), 0);
}

TEST_F(AudioTest, PauseHoldsPlaybackUntilUnpause) {
    AudioSource* s = make();
    s->set_clip(clip("Music", 1.0f));
    s->play();
    s->play_one_shot(clip("Hit", 0.8f));
    advance(0.5);
    s->pause();
    EXPECT_FALSE(s->is_playing());
    EXPECT_TRUE(s->is_paused());
    const float held = s->time();
    // More than either sound had left, 0.5 seconds for the clip and 0.3 for the one-shot, yet
    // neither may move or end.
    advance(2.0);
    EXPECT_EQ(s->time(), held);
    EXPECT_EQ(s->one_shot_count(), 1);
    s->unpause();
    EXPECT_TRUE(s->is_playing());
    // 0.9 seconds of playing in all: the one-shot is over and the clip alone keeps the source
    // playing. The next 0.2 take the clip past its end.
    advance(0.4);
    EXPECT_TRUE(s->is_playing());
    advance(0.2);
    EXPECT_FALSE(s->is_playing());
}

TEST_F(AudioTest, LoopingClipKeepsPlayingAndWraps) {
    AudioSource* s = make();
    s->set_clip(clip("Engine", 0.5f));
    s->set_loop(true);
    s->play();
    // Two full rounds of 0.5 seconds and 0.2 into the third.
    advance(1.2);
    EXPECT_TRUE(s->is_playing());
    EXPECT_NEAR(s->time(), 0.2, 0.02);
}

TEST_F(AudioTest, PlaybackRunsOnRealTimeAtTimeScaleZero) {
    AudioSource* s = make();
    s->set_clip(clip("Menu", 1.0f));
    // Scaled time stands still, which would stop an animator, but the 1-second clip still ends
    // after 1.1 real seconds.
    engine().set_time_scale(0);
    s->play();
    advance(1.1);
    EXPECT_FALSE(s->is_playing());
}

TEST_F(AudioTest, VolumesAndSettingsRoundTripExactly) {
    AudioSource* s = make();
    s->set_volume(0.6f);
    EXPECT_EQ(s->volume(), 0.6f);
    // Values above 1 are cut to 1.
    s->set_volume(1.5f);
    EXPECT_EQ(s->volume(), 1.0f);
    // NaN is refused and logged, and the volume stays at the 1 set before it.
    s->set_volume(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(s->volume(), 1.0f);
    require_error("volume NaN is not a number");

    // Through the scene-file codec and back.
    SceneFieldReader reader(scene());
    std::string error;
    const FieldInfo& volume = source_field("volume");
    // The JSON number is a double, and it has to arrive as exactly the float 0.6f.
    ASSERT_TRUE(field_from_json(volume, s, Json(0.6), reader, error)) << error;
    EXPECT_EQ(s->volume(), 0.6f);
    AudioSource* copy = make("Copy");
    // Writes the field from one source and reads the result into another, so a loss in either
    // direction would show in the exact comparison below.
    ASSERT_TRUE(field_from_json(volume, copy, field_to_json(volume, s, FieldWriter()), reader, error))
        << error;
    EXPECT_EQ(copy->volume(), 0.6f);
    EXPECT_TRUE(volume.equal(s, copy));
}

TEST_F(AudioTest, OutputGroupIsWrittenAsMixerPathAndGroupName) {
    AudioSource* s = make();
    SceneFieldReader reader(scene());
    std::string error;
    const FieldInfo& group = source_field("output_group");
    ASSERT_TRUE(field_from_json(group, s, Json("audio/main.mixer.json#SFX"), reader, error)) << error;
    ASSERT_TRUE(s->output_group());
    EXPECT_EQ(s->output_group().name(), "SFX");
    // A group stores its parent as an index into the mixer's group list, so the parent's name is
    // looked up there.
    EXPECT_EQ(s->output_group().mixer->groups[static_cast<size_t>(s->output_group().group()->parent)].name,
              "Master");
    EXPECT_EQ(field_to_json(group, s, FieldWriter()), Json("audio/main.mixer.json#SFX"));

    // The mixer exists but the group does not, and the message lists the groups to choose from.
    // The next case leaves out the "#" and the group altogether.
    EXPECT_FALSE(field_from_json(group, s, Json("audio/main.mixer.json#Voices"), reader, error));
    EXPECT_NE(error.find("has no group \"Voices\" (it has Master, Music, SFX)"), std::string::npos) << error;
    EXPECT_FALSE(field_from_json(group, s, Json("audio/main.mixer.json"), reader, error));
    EXPECT_NE(error.find("mixer path#group"), std::string::npos) << error;
    EXPECT_EQ(s->output_group().name(), "SFX") << "a rejected value leaves the field as it was";
}

TEST_F(AudioTest, ShippedMixerExposesTheThreeDecibelLevels) {
    AssetRef<AudioMixer> mixer = AssetDatabase::instance().load<AudioMixer>("audio/main.mixer.json");
    ASSERT_TRUE(mixer);
    // The database hands out one shared mixer, so levels set elsewhere could still be in it.
    mixer->reset_parameters();
    float db = 1;
    for (const char* name : {"MasterAudioVol", "MusicAudioVol", "SFXAudioVol"}) {
        ASSERT_TRUE(mixer->get_float(name, db)) << name;
        EXPECT_EQ(db, 0.0f) << name;
    }
    // Half loudness as a level in decibels, about -6.02.
    const float half = 20 * std::log10(0.5f);
    EXPECT_TRUE(mixer->set_float("MusicAudioVol", half));
    EXPECT_TRUE(mixer->set_float("SFXAudioVol", -20));
    // log10 of 0 is minus infinity, which the mixer stores as its lowest level, -80.
    EXPECT_TRUE(mixer->set_float("MasterAudioVol", 20 * std::log10(0.0f)));  // minus infinity
    ASSERT_TRUE(mixer->get_float("MusicAudioVol", db));
    EXPECT_EQ(db, half);
    ASSERT_TRUE(mixer->get_float("SFXAudioVol", db));
    EXPECT_EQ(db, -20.0f);
    ASSERT_TRUE(mixer->get_float("MasterAudioVol", db));
    EXPECT_EQ(db, -80.0f);

    // The asset is shared: whoever loads it sees the same levels.
    AssetRef<AudioMixer> again = AssetDatabase::instance().load<AudioMixer>("audio/main.mixer.json");
    // Compares the pointers: both loads must give the same object, not two equal ones.
    ASSERT_TRUE(again.get() == mixer.get());
    ASSERT_TRUE(again->get_float("SFXAudioVol", db));
    EXPECT_EQ(db, -20.0f);

    // A value no level had here, to show that a failed get_float leaves the caller's variable
    // untouched.
    db = 5;
    EXPECT_FALSE(mixer->get_float("VoiceAudioVol", db));
    EXPECT_EQ(db, 5.0f);
    EXPECT_FALSE(mixer->set_float("VoiceAudioVol", -3));
    // The same mistake a second time, for the count of one log line below.
    EXPECT_FALSE(mixer->set_float("VoiceAudioVol", -3));
    EXPECT_EQ(log().count("set_float(\"VoiceAudioVol\")"), 1);
    require_error("AudioMixer 'audio/main.mixer.json': get_float(\"VoiceAudioVol\"): no exposed parameter");
    require_error("set_float(\"VoiceAudioVol\"): no exposed parameter");
    // Puts the shared levels back to their defaults for whoever loads the mixer next.
    mixer->reset_parameters();
}

TEST_F(AudioTest, SwitchingOffStopsAndPlayOnAwakePlaysOnSwitchOn) {
    GameObject* o = scene().create_object("Radio");
    // Off before the source is added, so that it cannot start before the test switches it on.
    o->set_active(false);
    auto* s = o->add_component<AudioSource>();
    s->set_clip(clip("Song", 2.0f));
    s->play();
    EXPECT_FALSE(s->is_playing());
    EXPECT_EQ(log().count("play() on a source that is switched off"), 1);
    // set_play_on_awake has not been called yet, so the flag is on by default. The earlier play
    // was refused, not saved up.
    o->set_active(true);  // play on awake
    EXPECT_TRUE(s->is_playing());
    s->play_one_shot(clip("Click", 1.0f));
    s->set_enabled(false);
    EXPECT_FALSE(s->is_playing());
    EXPECT_EQ(s->one_shot_count(), 0);
    // With the flag off, switching on starts nothing, and what was cut off above does not resume.
    s->set_play_on_awake(false);
    s->set_enabled(true);
    EXPECT_FALSE(s->is_playing());
}

TEST_F(AudioTest, BadInputIsLoggedOnceAndPlaysNothing) {
    AudioSource* s = make();
    s->play();
    // The repeat must not add a second log line.
    s->play();
    EXPECT_FALSE(s->is_playing());
    EXPECT_EQ(log().count("AudioSource on 'Speaker': play() without a clip"), 1);
    // An empty clip reference is refused with an error of its own.
    s->play_one_shot({});
    EXPECT_FALSE(s->is_playing());
    require_error("AudioSource on 'Speaker': play_one_shot() was given no clip");
}

TEST_F(AudioTest, ClipFileWithoutLengthIsRejectedNamingTheFile) {
    AssetRootScope root(FPS_TEST_FIXTURES);
    std::string error;
    EXPECT_TRUE(AssetDatabase::instance().load("audio/shot.clip.json", AudioClip::kAssetType, error))
        << error;
    EXPECT_FALSE(AssetDatabase::instance().load("audio/no_length.clip.json", AudioClip::kAssetType, error));
    EXPECT_EQ(error, "asset 'audio/no_length.clip.json': an audio clip needs a \"length\" in seconds");

    // Here "length" is present but unusable: zero in the first text, a string in the second.
    for (const char* bad : {R"({"name": "A", "length": 0})", R"({"name": "A", "length": "long"})"}) {
        EXPECT_FALSE(parse_audio_clip(Json::parse(bad), error)) << bad;
        EXPECT_NE(error.find("length"), std::string::npos) << error;
    }
}

TEST(AudioMixerFile, BadGroupsAndParametersAreRejected) {
    // Each entry pairs a mixer text with a part of the message it must give. A parent has to be
    // listed before its child, so "Music" placed ahead of "Master" is rejected, and a default of
    // 30 lies above the upper limit of 20.
    struct Case {
        const char* json;
        const char* error;
    } cases[] = {
        {R"({"groups": []})", "non-empty list \"groups\""},
        {R"({"groups": [{"name": "Music", "parent": "Master"}, {"name": "Master"}]})",
         "groups[0]: parent \"Master\" is not a group listed before it"},
        {R"({"groups": [{"name": "M"}, {"name": "M"}]})", "a second group named \"M\""},
        {R"({"groups": [{"name": "M"}], "parameters": [{"name": "V", "group": "X"}]})",
         "parameters[0]: no group is named \"X\""},
        {R"({"groups": [{"name": "M"}], "parameters": [{"name": "V", "default": 30}]})",
         "default 30 lies outside -80..20"},
    };
    for (const Case& c : cases) {
        // Fresh in each round, so an earlier message cannot satisfy the check.
        std::string error;
        EXPECT_FALSE(parse_audio_mixer(Json::parse(c.json), error)) << c.json;
        EXPECT_NE(error.find(c.error), std::string::npos) << "got: " << error;
    }
}

TEST_F(AudioTest, SceneFileSetsEverySourceFieldAndReportsAClipWithoutLengthOnce) {
    AssetRootScope root(FPS_TEST_FIXTURES);
    std::vector<std::string> problems;
    load_scene_text(scene(), R"({ "objects": [
        { "name": "Speaker", "components": [ { "type": "AudioSource", "fields": {
            "clip": "audio/shot.clip.json", "volume": 0.6, "pitch": 2, "loop": true, "mute": true,
            "spatial_blend": 1, "output_group": "audio/test.mixer.json#Music", "play_on_awake": true } } ] },
        { "name": "Broken", "components": [ { "type": "AudioSource", "fields": {
            "clip": "audio/no_length.clip.json", "volume": 0.3 } } ] } ] })",
                    "sound.json", problems);
    // One bad field gives one problem, and the rest of the scene still loads. ASSERT guards the
    // reads of problems[0].
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("Broken"), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find("AudioSource.clip"), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find("'audio/no_length.clip.json': an audio clip needs a \"length\""),
              std::string::npos)
        << problems[0];

    auto* s = scene().find("Speaker")->get_component<AudioSource>();
    // ASSERT, because the next line reads through the clip.
    ASSERT_TRUE(s->clip());
    EXPECT_EQ(s->clip()->length, 0.8f);
    EXPECT_EQ(s->volume(), 0.6f);
    EXPECT_EQ(s->pitch(), 2.0f);
    EXPECT_TRUE(s->loop());
    EXPECT_TRUE(s->mute());
    EXPECT_EQ(s->spatial_blend(), 1.0f);
    EXPECT_EQ(s->output_group().name(), "Music");
    EXPECT_TRUE(s->is_playing()) << "play on awake, muted or not";
    auto* broken = scene().find("Broken")->get_component<AudioSource>();
    // The rejected clip leaves the field empty, while the volume from the same component is kept.
    EXPECT_FALSE(broken->clip());
    EXPECT_EQ(broken->volume(), 0.3f) << "the valid fields are still set";
}
