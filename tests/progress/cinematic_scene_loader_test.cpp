// The loaders of the cinematic scenes, as one table over the five members: when the wait ends,
// what Skip does, the ad gate's reading of "CanShowAD", its answers, and the hand-over that
// happens once however often the wait's end and Skip ask for it. The scenes they load are the
// stand-ins of the services fixture.

#include "progress/services_fixture.h"

#include "levels/one_three/first_level_cinematic_load_level.h"
#include "levels/one_three/third_level_cinematic_load_level.h"
#include "levels/one_three/third_level_cinematic_load_level_part_two.h"
#include "levels/two_four_five/fourth_level_cinematic_load_level.h"
#include "levels/two_four_five/fourth_level_cinematic_load_level_part_two.h"
#include "platform/data/scene_loader.h"
#include "platform/services/settings.h"

#include <optional>

namespace fps::test {
namespace {

// What each member is meant to do, written out here rather than read from the loader's table.
struct Expected {
    const char* type;
    int loads;
    float wait;
    const char* complete;
    const char* skip;  // null: Skip sends nothing
    const char* ad;    // the prefix of its "AD_Situation" values; null: no ad gate
    bool skip_through_gate;
};

const Expected kMembers[] = {
    {"FirstLevelCinematicLoadLevel", 2, 146.5f, "FirstLevelCinematicComplete", nullptr, "FirstLevelCinematic",
     false},
    {"ThirdLevelCinematicLoadLevel", 5, 100.0f, "ThirdLevelPart1CinematicComplete",
     "ThirdLevelPart1CinematicSkip", nullptr, false},
    {"ThirdLevelCinematicLoadLevelPartTwo", 6, 46.0f, "ThirdLevelPart2CinematicComplete",
     "ThirdLevelPart2CinematicSkip", "ThirdLevelCinematicPart2", true},
    {"FourthLevelCinematicLoadLevel", 7, 131.0f, "FourthLevelPart1CinematicComplete",
     "FourthLevelPart1CinematicSkip", nullptr, false},
    {"FourthLevelCinematicLoadLevelPartTwo", 8, 82.5f, "FourthLevelPart2CinematicComplete",
     "FourthLevelPart2CinematicSkip", "FourthLevelCinematicPart2", true},
};

template <typename T>
Component* add_member(GameObject& holder, GameObject* loading_screen) {
    T* member = holder.add_component<T>();
    member->LoadingScreen = loading_screen;
    return member;
}

Component* add_member(const char* type, GameObject& holder, GameObject* screen) {
    const std::string t = type;
    if (t == "FirstLevelCinematicLoadLevel") return add_member<FirstLevelCinematicLoadLevel>(holder, screen);
    if (t == "ThirdLevelCinematicLoadLevel") return add_member<ThirdLevelCinematicLoadLevel>(holder, screen);
    if (t == "ThirdLevelCinematicLoadLevelPartTwo")
        return add_member<ThirdLevelCinematicLoadLevelPartTwo>(holder, screen);
    if (t == "FourthLevelCinematicLoadLevel")
        return add_member<FourthLevelCinematicLoadLevel>(holder, screen);
    return add_member<FourthLevelCinematicLoadLevelPartTwo>(holder, screen);
}

// One "CinematicLevels" event as "Level=..." or "AD_Situation=...".
std::vector<std::string> cinematic_events() {
    std::vector<std::string> out;
    for (const auto& e : Analytics::recorder().events()) {
        if (e.name != "CinematicLevels") continue;
        EXPECT_EQ(e.params.size(), 1u) << "one parameter per event";
        for (const auto& [key, value] : e.params) out.push_back(key + "=" + value);
    }
    return out;
}

std::string level(const char* value) {
    return std::string("Level=") + value;
}
std::string situation(const Expected& m, const char* outcome) {
    return std::string("AD_Situation=") + m.ad + outcome;
}

class CinematicSceneLoaderTest : public ServicesTest {
protected:
    // A cinematic scene with the member on its own object and the loading screen off; the
    // member's start (and so its wait) runs in the next frame.
    Component* build(const Expected& m) {
        loading_screen_ = scene().create_object("LoadingScreen");
        loading_screen_->set_active(false);
        member_ = add_member(m.type, *scene().create_object(m.type), loading_screen_);
        return member_;
    }
    void skip() { ASSERT_TRUE(call_method(member_, "SkipCinematic")); }
    SceneLoader& loader() { return engine().service<SceneLoader>(); }
    bool loading_screen_on() const { return loading_screen_->active_self(); }
    std::string story_zone() const {
        return Settings::current().text(setting_keys::kAdZoneStoryInterstitial).reveal();
    }
    int opened(int index) const {
        int n = 0;
        for (const auto& v : Engine::current().service<SceneLoader>().visited()) n += v.index == index;
        return n;
    }
    // The member's _responseId (members with an ad).
    std::string response_id() const {
        if (auto* a = dynamic_cast<FirstLevelCinematicLoadLevel*>(member_)) return a->_responseId;
        if (auto* b = dynamic_cast<ThirdLevelCinematicLoadLevelPartTwo*>(member_)) return b->_responseId;
        if (auto* c = dynamic_cast<FourthLevelCinematicLoadLevelPartTwo*>(member_)) return c->_responseId;
        return "(no ad)";
    }
    // A fresh scripted ad service for each case, so no script of an earlier case is left over.
    FakeAdService& ads() { return *fake_; }
    void new_case() {
        ASSERT_TRUE(loader().load_scene_now(0));
        fake_ = &FakeAdService::install();
        events().clear();
        log().clear();
    }
    // Runs until the wait has ended (its first event), from a member just built.
    void run_to_end_of_wait(const Expected& m) {
        advance(m.wait - 0.05);
        ASSERT_TRUE(cinematic_events().empty());
        ASSERT_TRUE(run_until([] { return !cinematic_events().empty(); }, 0.1));
    }

    GameObject* loading_screen_ = nullptr;
    Component* member_ = nullptr;
    FakeAdService* fake_ = nullptr;
};

// ---- the wait and Skip ------------------------------------------------------------------------------------

TEST_F(CinematicSceneLoaderTest, TheWaitEndsAfterItsScaledTimeWithTheMembersHandOver) {
    for (const Expected& m : kMembers) {
        SCOPED_TRACE(m.type);
        new_case();
        ads().script_request({});  // silence: the answers are the other tests' part
        build(m);
        run_to_end_of_wait(m);
        if (m.ad) {
            EXPECT_EQ(cinematic_events(),
                      (std::vector<std::string>{situation(m, "RequestAD"), level(m.complete)}))
                << "both events leave before any answer";
            ASSERT_FALSE(ads().requests().empty());
            EXPECT_EQ(ads().requests().back().zone_id, story_zone());
            EXPECT_EQ(ads().requests().back().kind, AdKind::Interstitial);
            EXPECT_FALSE(loader().is_loading()) << "the ad comes first";
            EXPECT_FALSE(loading_screen_on());
        } else {
            EXPECT_EQ(cinematic_events(), std::vector<std::string>{level(m.complete)});
            EXPECT_TRUE(loading_screen_on());
            EXPECT_TRUE(loader().is_loading());
        }
        if (!m.ad) {
            ASSERT_TRUE(run_until_scene_swapped());
            EXPECT_EQ(last_loaded_index(), m.loads);
        }
    }
}

TEST_F(CinematicSceneLoaderTest, SkipHandsOverAsTheMemberDoes) {
    for (const Expected& m : kMembers) {
        SCOPED_TRACE(m.type);
        new_case();
        const size_t requests = ads().requests().size();
        ads().script_request({});  // silence, so a gate keeps the scene
        build(m);
        advance(3);
        skip();
        if (m.skip_through_gate) {
            EXPECT_EQ(cinematic_events(),
                      (std::vector<std::string>{situation(m, "RequestAD"), level(m.skip)}));
            EXPECT_EQ(ads().requests().size(), requests + 1);
            EXPECT_FALSE(loader().is_loading());
            advance(5);
            EXPECT_FALSE(loading_screen_on()) << "a silent service leaves the player in the cinematic";
            EXPECT_EQ(loader().active_scene_index(), 0);
            continue;
        }
        EXPECT_EQ(ads().requests().size(), requests) << "no ad on this Skip";
        EXPECT_EQ(cinematic_events(),
                  m.skip ? std::vector<std::string>{level(m.skip)} : std::vector<std::string>{});
        EXPECT_TRUE(loading_screen_on());
        ASSERT_TRUE(run_until_scene_swapped());
        EXPECT_EQ(last_loaded_index(), m.loads);
    }
}

TEST_F(CinematicSceneLoaderTest, AtTimeScaleZeroTheCinematicNeverEndsByItself) {
    for (const Expected& m : kMembers) {
        SCOPED_TRACE(m.type);
        new_case();
        build(m);
        step();
        engine().set_time_scale(0, "test");
        advance(2 * m.wait);
        EXPECT_TRUE(cinematic_events().empty());
        EXPECT_FALSE(loader().is_loading());
        engine().set_time_scale(1, "test");
        advance(m.wait);
        EXPECT_FALSE(cinematic_events().empty()) << "the wait goes on once time runs";
    }
}

// The end of the wait and Skip do not exclude each other: with the load of a Skip still pending
// (or its ad unanswered), the wait's end makes its own hand-over and sends its own events; each
// further Skip through a gate asks for an ad of its own.
TEST_F(CinematicSceneLoaderTest, ASkipBeforeTheWaitsEndDoesNotCancelItAndEachSkipThroughAGateAsksAgain) {
    for (const Expected& m : kMembers) {
        SCOPED_TRACE(m.type);
        new_case();
        const size_t requests = ads().requests().size();
        for (int i = 0; i < 3; ++i) ads().script_request({});
        build(m);
        // Two Skips a frame before the wait's end, so the first Skip's load is still pending then.
        advance(m.wait - frame_dt);
        skip();
        skip();
        step(2);
        std::vector<std::string> want;
        for (int i = 0; i < 2; ++i) {
            if (m.skip_through_gate) want.push_back(situation(m, "RequestAD"));
            if (m.skip) want.push_back(level(m.skip));
        }
        if (m.ad) want.push_back(situation(m, "RequestAD"));
        want.push_back(level(m.complete));
        EXPECT_EQ(cinematic_events(), want);
        const size_t asked = (m.skip_through_gate ? 2 : 0) + (m.ad ? 1 : 0);
        EXPECT_EQ(ads().requests().size(), requests + asked);
        advance(2);
        EXPECT_LE(opened(m.loads), 1);
    }
}

// ---- the ad gate ------------------------------------------------------------------------------------------

TEST_F(CinematicSceneLoaderTest, OnlyCanShowADReadingExactlyFalseSkipsTheAd) {
    const std::optional<std::string> values[] = {std::nullopt, "",     "false", "FALSE",
                                                 "False ",     "True", "False"};
    for (const Expected& m : kMembers) {
        if (!m.ad) continue;
        for (const auto& value : values) {
            SCOPED_TRACE(std::string(m.type) + " with CanShowAD " +
                         (value ? "\"" + *value + "\"" : "absent"));
            new_case();
            Prefs::delete_key("CanShowAD");
            if (value) Prefs::set_string("CanShowAD", *value);
            const size_t requests = ads().requests().size();
            ads().script_request({});
            build(m);
            run_to_end_of_wait(m);
            if (value && *value == "False") {
                EXPECT_EQ(cinematic_events(),
                          (std::vector<std::string>{situation(m, "CanShowAdFalse"), level(m.complete)}));
                EXPECT_EQ(ads().requests().size(), requests);
                EXPECT_TRUE(loader().is_loading());
                EXPECT_TRUE(loading_screen_on());
            } else {
                EXPECT_EQ(cinematic_events(),
                          (std::vector<std::string>{situation(m, "RequestAD"), level(m.complete)}));
                EXPECT_EQ(ads().requests().size(), requests + 1);
                EXPECT_FALSE(loader().is_loading());
            }
        }
    }
}

TEST_F(CinematicSceneLoaderTest, AnAnsweredAdSendsItsValuesAndLoadsOnceOnItsClose) {
    for (const Expected& m : kMembers) {
        if (!m.ad) continue;
        SCOPED_TRACE(m.type);
        new_case();
        ads().script_request({AdReply::fill("answer-1", 2)});
        ads().script_show({AdReply::opened(2), AdReply::closed(30)});
        build(m);
        run_to_end_of_wait(m);
        ASSERT_TRUE(run_until([&] { return cinematic_events().size() == 4; }, 2));
        EXPECT_EQ(cinematic_events(),
                  (std::vector<std::string>{situation(m, "RequestAD"), level(m.complete),
                                            situation(m, "AdOnResponse"), situation(m, "AdOnOpen")}));
        EXPECT_TRUE(log().contains(LogLevel::Info, "on response answer-1"));
        EXPECT_TRUE(log().contains(LogLevel::Info, "onOpenAd " + story_zone()));
        ASSERT_FALSE(ads().shows().empty());
        EXPECT_EQ(ads().shows().back().response_id, "answer-1");
        EXPECT_EQ(response_id(), "answer-1");
        EXPECT_FALSE(loader().is_loading()) << "an open ad loads nothing";
        EXPECT_FALSE(loading_screen_on());
        ASSERT_TRUE(run_until_scene_swapped(2));
        EXPECT_EQ(cinematic_events().back(), situation(m, "AdOnClose"));
        EXPECT_TRUE(log().contains(LogLevel::Info, "onCloseAd " + story_zone()));
        EXPECT_EQ(last_loaded_index(), m.loads);
        EXPECT_EQ(opened(m.loads), 1);
    }
}

TEST_F(CinematicSceneLoaderTest, ARequestErrorOrAShowErrorLoadsAtOnce) {
    struct Failure {
        const char* name;
        std::vector<AdReply> request, show;
        const char* situation;
        const char* log_line;
    };
    const Failure failures[] = {
        {"request error", {AdReply::request_error("no fill")}, {}, "AdRequestError", "Error no fill"},
        {"show error",
         {AdReply::fill("answer-2")},
         {AdReply::show_error("video broke")},
         "AdShowError",
         "onError video broke"},
    };
    for (const Expected& m : kMembers) {
        if (!m.ad) continue;
        for (const Failure& f : failures) {
            SCOPED_TRACE(std::string(m.type) + ", " + f.name);
            new_case();
            ads().script_request(f.request);
            if (!f.show.empty()) ads().script_show(f.show);
            build(m);
            run_to_end_of_wait(m);
            ASSERT_TRUE(run_until([&] { return loader().is_loading(); }, 1));
            EXPECT_EQ(cinematic_events().back(), situation(m, f.situation));
            EXPECT_TRUE(log().contains(LogLevel::Warning, f.log_line));
            EXPECT_TRUE(loading_screen_on());
            ASSERT_TRUE(run_until_scene_swapped());
            EXPECT_EQ(last_loaded_index(), m.loads);
        }
    }
}

// Two Skips through the gate ask for two ads. The first one's close hands over; the second's
// answers, due after the swap, reach nobody: no event, no second load.
TEST_F(CinematicSceneLoaderTest, RepeatedSkipsSwapTheSceneOnceAndNothingAfterTheSwapActs) {
    for (const Expected& m : kMembers) {
        if (!m.skip_through_gate) continue;
        SCOPED_TRACE(m.type);
        new_case();
        ads().script_request({AdReply::fill("first", 1)});
        ads().script_show({AdReply::opened(1), AdReply::closed(2)});
        ads().script_request({AdReply::fill("second", 3)});
        ads().script_show({AdReply::opened(30), AdReply::closed(30)});
        build(m);
        advance(1);
        skip();
        skip();
        ASSERT_TRUE(run_until_scene_swapped(3));
        EXPECT_EQ(last_loaded_index(), m.loads);
        const std::vector<std::string> at_swap = cinematic_events();
        EXPECT_EQ(std::count(at_swap.begin(), at_swap.end(), situation(m, "AdOnClose")), 1);
        advance(m.wait + 5);
        EXPECT_EQ(cinematic_events(), at_swap) << "nothing of the old scene acts after the swap";
        EXPECT_EQ(opened(m.loads), 1);
        EXPECT_EQ(ads().pending(), 0u);
    }
}

// ---- the shipped scenes ---------------------------------------------------------------------------------

// Each member with a host is in its scene of the build and in no other; the hostless one is in
// none (scene content that drops a loader or adds a second one fails here).
class CinematicLoaderScenes : public EngineTest {};

TEST_F(CinematicLoaderScenes, EachHostedMemberIsInItsOwnSceneOfTheBuildAndNowhereElse) {
    auto& loader = engine().service<SceneLoader>();
    const auto& rows = cinematic_loader_rows();
    ASSERT_EQ(rows.size(), std::size(kMembers));
    for (const auto& entry : loader.build_table().scenes) {
        ASSERT_TRUE(loader.load_scene_now(entry.index)) << entry.name;
        for (const CinematicLoaderRow& row : rows) {
            int count = 0;
            for (const GameObject* o : scene().objects())
                for (const auto& c : o->components()) count += c->type_name() == row.type;
            EXPECT_EQ(count, entry.index == row.hosted_by ? 1 : 0) << row.type << " in scene " << entry.index;
        }
    }
}

}  // namespace
}  // namespace fps::test
