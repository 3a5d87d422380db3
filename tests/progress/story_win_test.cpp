// The win sequence of the story levels: its order, the level's own extras, and a win that falls
// due while the player is down.

#include "progress/services_fixture.h"

#include "levels/two_four_five/player_tank_health.h"
#include "platform/render/render_state.h"
#include "platform/ui/ui.h"
#include "progress/end_lose_menu.h"
#include "progress/end_win_menu.h"
#include "progress/saved_keys.h"
#include "progress/story_win.h"

#include <fmt/format.h>

#include <string>
#include <vector>

namespace fps::test {
namespace {

std::vector<std::string>* g_notes = nullptr;

bool blurred() {
    GameObject* cam = find_with_tag("MainCamera");
    return cam && cam->get_component<GaussianBlurFilter>()->enabled();
}

// Notes when its object comes on or goes off, with the time scale and the blur at that moment.
class SwitchNote : public Component {
public:
    void on_enable() override { note("on"); }
    void on_disable() override { note("off"); }
    static void reflect(TypeBuilder<SwitchNote>&) {}

private:
    void note(const char* what) const {
        if (g_notes)
            g_notes->push_back(fmt::format("{} {} scale {} blur {}", game_object().name(), what,
                                           Time::time_scale(), blurred()));
    }
};
FPS_REGISTER_COMPONENT(SwitchNote)

// A level director reduced to its win.
class WinDirector : public Component {
public:
    StoryWinObjects objects;
    int extras = 0;

    void win() {
        run_story_win(*this, objects, [this] {
            ++extras;
            if (g_notes) g_notes->push_back(fmt::format("extras blur {}", blurred()));
        });
    }
    // The win step that resumes after the fixed steps of the next frame.
    Routine WinNextFrame() {
        co_await next_frame();
        win();
    }
    static void reflect(TypeBuilder<WinDirector>&) {}
};
FPS_REGISTER_COMPONENT(WinDirector)

class StoryWinTest : public ServicesTest {
protected:
    StoryWinTest() { g_notes = &notes_; }
    ~StoryWinTest() override { g_notes = nullptr; }

    LevelScene& build(LevelFlag flag) {
        level_ = build_level_scene(scene(), flag);
        director_ = level_.world->add_component<WinDirector>();
        director_->objects = {level_.main_post_pro, level_.pause_post_pro, level_.end_canvas,
                              level_.win_canvas, &level_.win->game_object()};
        step();
        events().clear();
        return level_;
    }
    // The vitals' lose rule runs in the next fixed step.
    void put_player_down() {
        hit_player(*level_.vitals, *level_.blood, 1.0f);
        const double before = engine().fixed_time();
        run_until([&] { return engine().fixed_time() > before; }, 1.0);
    }
    bool won() const { return level_.win->game_object().active_in_hierarchy(); }
    bool lost() const { return level_.lose_canvas->active_in_hierarchy(); }

    LevelScene level_;
    WinDirector* director_ = nullptr;
    std::vector<std::string> notes_;
};

TEST_F(StoryWinTest, StopsTimeSwapsTheLookOpensTheWinPageThenBlursAndRunsTheLevelsExtras) {
    LevelScene& s = build(LevelFlag::FirstLevelNew);
    for (GameObject* o :
         {s.main_post_pro, s.pause_post_pro, s.end_canvas, s.win_canvas, &s.win->game_object()})
        o->add_component<SwitchNote>();
    notes_.clear();
    director_->win();
    EXPECT_EQ(notes_, (std::vector<std::string>{
                          "MainPostPro off scale 0 blur false",
                          "PausePostPro on scale 0 blur false",
                          "EndCanvas on scale 0 blur false",
                          "WinCanvas on scale 0 blur false",
                          "EndWinManager on scale 0 blur false",
                          "extras blur true",
                      }));
    EXPECT_EQ(director_->extras, 1);
    EXPECT_FALSE(lost());
    step(3);
    EXPECT_EQ(level_values("LevelWin").front(), "FirstLevelNewWin");
}

TEST_F(StoryWinTest, WinWithoutItsObjectsStillStopsTimeAndBlurs) {
    build(LevelFlag::ThirdLevel);
    director_->objects = {};
    director_->win();
    EXPECT_EQ(Time::time_scale(), 0.0f);
    EXPECT_TRUE(blurred());
    EXPECT_EQ(director_->extras, 1);
    EXPECT_FALSE(won());
}

// The lose page that is up, and the revive that closes it: the story vitals' heart, or level
// two's rewarded continue on the tank.
struct DownCase {
    const char* name;
    LevelFlag flag;
    bool tank;
};
const DownCase kDownCases[] = {
    {"story vitals, heart", LevelFlag::FirstLevelNew, false},
    {"tank vitals, rewarded ad", LevelFlag::SecondLevel, true},
};

TEST_F(StoryWinTest, AWinDueWhileTheLosePageIsUpWaitsForTheReviveAndTheWinPageSavesOnce) {
    for (const DownCase& c : kDownCases) {
        SCOPED_TRACE(c.name);
        Time::set_time_scale(1);
        Prefs::delete_all();
        Prefs::set_int(saved_key::Hearts, 2);
        LevelScene& s = build(c.flag);
        GameObject* tank_lose = nullptr;
        if (c.tank) {
            // Level two's own lose page, up as its lose rule leaves it.
            tank_lose = scene().create_object("TankLoseCanvas");
            s.tank->LoseCanvas = tank_lose;
            s.tank->EndCanvas = s.end_canvas;
            s.end_canvas->set_active(true);
            Time::set_time_scale(0);
        } else {
            put_player_down();
            ASSERT_TRUE(lost());
        }
        ASSERT_TRUE(lose_page_up());

        // The win falls due twice while the player is down (a second poll of the director).
        director_->win();
        director_->win();
        step(20);
        EXPECT_FALSE(won());
        EXPECT_EQ(director_->extras, 0);
        EXPECT_FALSE(s.win_canvas->active_self());
        EXPECT_EQ(events().count("LevelWin"), 0);
        EXPECT_NE(Prefs::get_string(std::string(level_flag_name(c.flag)) + "HasPassed"), "True");

        if (c.tank)
            s.tank->TankResumeGameRewardAD();
        else
            s.vitals->SpentHeart();
        EXPECT_EQ(Time::time_scale(), 1.0f);
        step();
        EXPECT_TRUE(won());
        EXPECT_EQ(Time::time_scale(), 0.0f);
        EXPECT_FALSE(lose_page_up());
        EXPECT_TRUE(blurred());
        step(2);
        EXPECT_EQ(Prefs::get_string(std::string(level_flag_name(c.flag)) + "HasPassed"), "True");
        const int paid = Prefs::get_int(saved_key::Coins);
        EXPECT_GT(paid, 0);
        step(20);
        EXPECT_EQ(Prefs::get_int(saved_key::Coins), paid) << "the second waiting win pays nothing more";
        EXPECT_EQ(level_values("LevelWin").front(), std::string(level_flag_name(c.flag)) + "Win");
        EXPECT_EQ(events().count("LevelWin"), 2) << "the win event and its star event, once";
        destroy(s.world);
        if (tank_lose) destroy(tank_lose);
        step();
    }
}

TEST_F(StoryWinTest, WinAndLoseInOneFrameTheLosePageHolds) {
    LevelScene& s = build(LevelFlag::ThirdLevel);
    frame_dt = 0.02;  // one fixed step per frame: the lose rule, then the win step
    director_->start_routine(director_->WinNextFrame());
    hit_player(*s.vitals, *s.blood, 1.0f);
    step();
    EXPECT_TRUE(lost());
    EXPECT_FALSE(won());
    step(5);
    EXPECT_FALSE(won());
    EXPECT_EQ(events().count("LevelWin"), 0);
    EXPECT_EQ(events().count("LevelLost"), 1);
}

TEST_F(StoryWinTest, AfterTheWinAHitThatPutsThePlayerDownOpensNoLosePage) {
    LevelScene& s = build(LevelFlag::FifthLevel);
    director_->win();
    hit_player(*s.vitals, *s.blood, 1.5f);
    step(30);
    EXPECT_TRUE(won());
    EXPECT_FALSE(lost());
    EXPECT_EQ(events().count("LevelLost"), 0);
}

}  // namespace
}  // namespace fps::test
