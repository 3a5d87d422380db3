// The zombie survival scene played as a separate fpsgame process, the way CI runs it: the lost
// run of assets/sessions/zombie_lose.json, twice on fresh data dirs, the same run killed at its
// milestones, a run given up on its third wave killed after each of its saves, and a plain half
// minute of the scene with nobody playing.

#include "platform/services/prefs.h"
#include "support/game_process.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fps::test {
namespace {

// A run that does not end is killed after five minutes, which fails the test instead of hanging.
GameRun play(const std::string& args) {
    return run_game("play " + args, 300);
}

class ZombieLoseSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("fpsgame-zombie-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
};

TEST_F(ZombieLoseSessionTest, TheLostRunEndsOnTheScorePageTheSameWayTwice) {
    const std::string script = std::string(FPS_SOURCE_DIR) + "/assets/sessions/zombie_lose.json";
    std::vector<std::vector<Json>> events;
    std::vector<Json> values;
    for (int run = 0; run < 2; ++run) {
        const std::filesystem::path data = dir_ / ("data" + std::to_string(run));
        const GameRun r = play("--script " + script + " --data-dir " + data.string());
        ASSERT_EQ(r.code, 0) << r.out;
        EXPECT_NE(r.out.find("session finished"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("[error]"), std::string::npos) << r.out;
        events.push_back(analytics_events(data));
        values.push_back(saved_values(data));
    }
    const Json& v = values[0];
    ASSERT_TRUE(v.is_object()) << "no saved values";
    // One heart spent, the record of a run that ended in the first wave, and a page that paid
    // nothing for it.
    EXPECT_EQ(v.value("Hearts", Json()), Json({{"int", 0}}));
    EXPECT_EQ(v.value("ZombieFirstLevelWaveNumberRecord", Json()), Json({{"int", 1}}));
    EXPECT_EQ(v.value("Coins", Json()), Json({{"int", 250}}));
    EXPECT_EQ(v.value("PlayerLevel", Json()), Json({{"int", 0}}));
    ASSERT_TRUE(v.contains("ZombieFirstLevelTimeFinishedRecord"));
    EXPECT_GT(v["ZombieFirstLevelTimeFinishedRecord"].value("float", 0.0), 0.0);

    EXPECT_EQ(events[0], events[1]) << "the same seed must send the same events";
    EXPECT_EQ(values[0], values[1]) << "the same seed must save the same values";
}

// Killed at any moment of a run the game leaves a preference file that reads, and once the run
// has ended on the score page the file holds its wave record: the lost run is killed at each of
// its milestones in turn, the last one after the give-up.
TEST_F(ZombieLoseSessionTest, KilledAtAnyMomentTheSavedProgressReadsAndAFinishedRunKeepsItsRecord) {
    Json script = Json::parse(read_text(std::string(FPS_SOURCE_DIR) + "/assets/sessions/zombie_lose.json"),
                              nullptr, true, true);
    script["steps"].insert(script["steps"].begin(), Json{{"log", "the run begins"}});
    script["steps"].push_back({{"log", "the run is over"}});
    script["steps"].push_back({{"wait_real_seconds", 100000}});
    script["seconds"] = 100000;
    const std::filesystem::path file = dir_ / "killed.json";
    std::ofstream(file) << script.dump(2);
    // The session's log lines go out unbuffered, as they happen.
    const char* milestones[] = {"the run begins",
                                "wave 1 has started",
                                "the first extra life is used",
                                "the resume-chance page is open",
                                "one heart continues the run",
                                "the run is over"};
    for (const char* milestone : milestones) {
        SCOPED_TRACE(milestone);
        const std::filesystem::path data = dir_ / "killed";
        std::filesystem::remove_all(data);
        const GameRun r = run_game_and_signal(
            {"play", "--script", file.string(), "--data-dir", data.string()}, milestone, SIGKILL);
        ASSERT_EQ(r.code, 1000 + SIGKILL) << r.out;
        const PrefsFileRead saved = read_prefs_file(data / "prefs.json");
        ASSERT_TRUE(saved.ok) << saved.error;
        if (std::string_view(milestone) != "the run is over") continue;
        ASSERT_FALSE(saved.missing);
        const auto record = saved.values.find("ZombieFirstLevelWaveNumberRecord");
        ASSERT_NE(record, saved.values.end());
        EXPECT_EQ(std::get<int32_t>(record->second), 1);
    }
}

// The score page pays coins and experience and raises the wave record and the lifetime counters.
// A run that fights two waves and gives up from the pause menu is killed right after each write
// of prefs.json in turn (the file can be left in no other state): every file it leaves holds the
// whole of the page's result or none of it.
TEST_F(ZombieLoseSessionTest, KilledAfterAnySaveTheScorePageLeavesAllOfItsResultOrNone) {
    const Json script = {
        {"name", "give_up_on_wave_three"},
        {"seed", 20},
        {"scene", 11},
        {"seconds", 900},
        {"steps", Json::array({{{"set_pref", "FPSSensitivityValue"}, {"float", 2}},
                               {{"set_pref", "Rifle1Equip"}, {"string", "On"}},
                               {{"set_pref", "Pistol1Equip"}, {"string", "On"}},
                               {{"set_pref", "Coins"}, {"int", 0}},
                               {{"set_pref", "PlayerLevel"}, {"int", 0}},
                               {{"load_scene", 11}},
                               {{"wait_until", {{"scene", 11}}}, {"timeout", 30}},
                               {{"fight_waves", {{"through", 2}}}},
                               {{"tap", "PauseCanvas/Controls/PauseButton"}},
                               {{"tap", "PauseCanvas/Pausemenu/MainButtonsPage/GiveUpButton"}},
                               {{"tap", "PauseCanvas/Pausemenu/GiveUpPage/YesButton"}},
                               {{"expect", {{"active", "ScorePage/EndLoseButtons"}}}}})}};
    const std::filesystem::path file = dir_ / "give_up.json";
    std::ofstream(file) << script.dump(2);
    const char* result_keys[] = {"Coins",
                                 "PlayerLevel",
                                 "ZombieFirstLevelWaveNumberRecord",
                                 "ZombieFirstLevelTimeFinishedRecord",
                                 "AllDeadZombies",
                                 "AllHeadShotKilledZombies",
                                 "AllDestroyedDrones"};
    auto result_of = [&](const Json& values) {
        Json r = Json::object();
        for (const char* key : result_keys) r[key] = values.is_object() ? values.value(key, Json()) : Json();
        return r;
    };
    const std::filesystem::path data = dir_ / "whole";
    const GameRun whole = play("--script " + file.string() + " --data-dir " + data.string());
    ASSERT_EQ(whole.code, 0) << whole.out;
    const Json paid = result_of(saved_values(data));
    ASSERT_EQ(paid["ZombieFirstLevelWaveNumberRecord"], Json({{"int", 3}})) << paid.dump();
    ASSERT_NE(paid["Coins"], Json({{"int", 0}})) << "the page pays for two waves";
    ASSERT_NE(paid["PlayerLevel"], Json({{"int", 0}}));
    const Json unpaid = {{"Coins", {{"int", 0}}},
                         {"PlayerLevel", {{"int", 0}}},
                         {"ZombieFirstLevelWaveNumberRecord", nullptr},
                         {"ZombieFirstLevelTimeFinishedRecord", nullptr},
                         {"AllDeadZombies", nullptr},
                         {"AllHeadShotKilledZombies", nullptr},
                         {"AllDestroyedDrones", nullptr}};

    int killed_unpaid = 0, killed_paid = 0;
    for (int save = 1; save < 500; ++save) {
        SCOPED_TRACE("killed after save " + std::to_string(save));
        const std::filesystem::path killed = dir_ / "killed";
        std::filesystem::remove_all(killed);
        const GameRun r = run_game("play --script " + file.string() + " --data-dir " + killed.string(), 300,
                                   "LD_PRELOAD=" + std::string(FPS_KILL_AT_SAVE_LIB) +
                                       " FPS_KILL_AT_SAVE=" + std::to_string(save) +
                                       " ASAN_OPTIONS=$ASAN_OPTIONS:verify_asan_link_order=0");
        if (r.code == 0) break;  // the run has made fewer saves than that
        ASSERT_EQ(r.out.find("session finished"), std::string::npos) << r.out;
        const PrefsFileRead saved = read_prefs_file(killed / "prefs.json");
        ASSERT_TRUE(saved.ok) << saved.error;
        Json left = result_of(saved_values(killed));
        if (left == paid) {
            ++killed_paid;
        } else {
            // Before the page: the values the script set, and no record or counter yet.
            for (const char* key : {"Coins", "PlayerLevel"})
                if (left[key].is_null()) left[key] = Json({{"int", 0}});
            EXPECT_EQ(left, unpaid) << "a part of the page's result was saved";
            ++killed_unpaid;
        }
    }
    EXPECT_GT(killed_unpaid, 0) << "no kill landed before the score page";
    EXPECT_GT(killed_paid, 0) << "no kill landed after the score page had saved";
}

TEST_F(ZombieLoseSessionTest, HalfAMinuteOfTheSceneLogsNoError) {
    const GameRun r = play("--scene 11 --seconds 30 --data-dir " + (dir_ / "data").string());
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("scene 11 ZombieFirstLevel"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("[error]"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("session finished"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace fps::test
