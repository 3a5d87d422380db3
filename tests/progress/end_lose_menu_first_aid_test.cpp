// The zombie mode's falls: an extra life (first aid) while one is left, else the resume-chance
// page, and the zombie steps of the two revives.

#include "progress/services_fixture.h"

#include "combat/gun_upgrade_manager.h"
#include "platform/animation/animator.h"
#include "platform/data/project_settings.h"
#include "platform/data/scene_file.h"
#include "platform/physics/physics.h"
#include "platform/render/render_state.h"
#include "platform/ui/ui.h"
#include "progress/end_lose_menu.h"
#include "progress/mounted_gun.h"
#include "progress/saved_keys.h"
#include "progress/zombie_shop_shield.h"
#include "zombie/zombie_damage_rule.h"

#include <fstream>
#include <sstream>

namespace fps::test {
namespace {

// What the gun post was asked to do, in order.
std::vector<std::string>& post_calls() {
    static std::vector<std::string> calls;
    return calls;
}

// Stand-ins for the gun post and the in-run shop, doing what the real ones do with the pieces
// first aid and the revives touch.
class FirstAidTestGunPost : public Component, public MountedGun {
public:
    bool isAiming = false;
    void AimOutWhileDie() override {
        post_calls().push_back("AimOutWhileDie");
        isAiming = false;
    }
    static void reflect(TypeBuilder<FirstAidTestGunPost>& t) { FPS_FIELD(t, isAiming); }
};
FPS_REGISTER_COMPONENT(FirstAidTestGunPost)

class FirstAidTestPostTrigger : public Component, public MountedGunTrigger {
public:
    Ref<GameObject> Player;
    Ref<GameObject> MachineGun;
    Ref<GameObject> MachineGunTakeButton;

    // The post is bought: a player in the zone gets the take button.
    void on_trigger_enter(Collider& other) override {
        if (other.game_object().compare_tag("Player")) MachineGunTakeButton->set_active(true);
    }
    void on_trigger_exit(Collider& other) override {
        if (other.game_object().compare_tag("Player")) MachineGunTakeButton->set_active(false);
    }
    void MachineGunTake() {
        // Switching Player off also takes every weapon below it out of the active hierarchy, so no
        // rifle counts as shown while the post is manned.
        Player->set_active(false);
        MachineGun->set_active(true);
        MachineGunTakeButton->set_active(false);
    }
    void ExitMachineGun() override {
        post_calls().push_back("ExitMachineGun");
        // Undoes the swap of MachineGunTake but leaves the take button alone; that one comes back
        // only through on_trigger_enter.
        Player->set_active(true);
        MachineGun->set_active(false);
    }
    GameObject* machine_gun_take_button() override { return MachineGunTakeButton.get(); }

    static void reflect(TypeBuilder<FirstAidTestPostTrigger>& t) {
        FPS_FIELD(t, Player);
        FPS_FIELD(t, MachineGun);
        FPS_FIELD(t, MachineGunTakeButton);
    }
};
FPS_REGISTER_COMPONENT(FirstAidTestPostTrigger)

class FirstAidTestShop : public Component, public ZombieShopShield {
public:
    // A count and not a flag, so a revive that marks the shield twice is noticed.
    int MarkedFull = 0;
    void mark_shield_full() override { ++MarkedFull; }
    static void reflect(TypeBuilder<FirstAidTestShop>& t) { FPS_FIELD(t, MarkedFull); }
};
FPS_REGISTER_COMPONENT(FirstAidTestShop)

const char* const kTakeButton = "HUD/MainControllerCanvas/MachineGunTakeButton";
const char* const kChangeButton = "HUD/MainControllerCanvas/GunChangeButton";
const char* const kRifle1 = "Player/PrimaryPage/Rifle1";

void revive(EndLoseMenu& vitals, bool heart) {
    if (heart)
        vitals.SpentHeart();
    else
        vitals.ResumeGameRewardAD();
}

class FirstAidTest : public ServicesTest {
protected:
    FirstAidTest() { post_calls().clear(); }

    // Builds the scene from the fixture file and looks up the pieces the tests use. A test with
    // several cases calls it again after clear_scene, which leaves the pointers below pointing at
    // destroyed objects.
    void load() {
        apply_project_settings();
        std::ifstream in(std::string(FPS_TEST_FIXTURES) + "/progress/zombie_first_aid.json");
        std::stringstream text;
        text << in.rdbuf();
        std::vector<std::string> problems;
        ASSERT_TRUE(load_scene_text(scene(), text.str(), "progress/zombie_first_aid.json", problems));
        // Problems in the scene file are reported one by one without stopping the load, so a
        // failing run lists them all.
        for (const std::string& p : problems) ADD_FAILURE() << p;
        step();
        vitals = find_object_of_type<EndLoseMenu>();
        loadout = find_object_of_type<GunUpgradeManager>();
        shop = find_object_of_type<FirstAidTestShop>();
        trigger = object("GunPost/MachineGunTrigger")->get_component<FirstAidTestPostTrigger>();
        gun = object("GunPost/MachineGun/Gun")->get_component<FirstAidTestGunPost>();
        blood = object("HUD/BloodScreen")->get_component<Image>();
        ASSERT_TRUE(vitals && loadout && shop && trigger && gun && blood);
    }
    GameObject* object(const std::string& path) const { return Engine::current().scene().find_by_path(path); }
    // Counts an object as hidden when any parent is off, unlike active_self, which reads the
    // object's own switch only.
    bool shown(const std::string& path) const { return object(path)->active_in_hierarchy(); }
    bool hidden_by_hands(const std::string& path) const {
        // The "Hide" flag is set at the fall, while the weapon object itself is switched off only
        // later, when the kit comes out.
        return object(path)->get_component<Animator>()->get_bool("Hide");
    }
    void clear_scene() {
        // Walks a copy of the root list, so destroying objects cannot disturb the loop. The time
        // scale is put back to 1 because a fall that opens the resume-chance page leaves it at 0.
        for (GameObject* root : std::vector<GameObject*>(scene().roots())) destroy(root);
        step();
        Time::set_time_scale(1);
    }
    bool blurred() const { return object("Main Camera")->get_component<GaussianBlurFilter>()->enabled(); }

    // Knocks the player down and runs until the vitals' next fixed step has seen it; returns the
    // game time by then.
    double fall() {
        hit_player(*vitals, *blood, 1.0f);
        // Either outcome ends the wait: first aid when a life is left, the page when none is. With
        // neither possible this check fails, so a test without a page must not use fall.
        EXPECT_TRUE(run_until([&] { return vitals->FirstAidInUse || shown("HUD/ResumeChancePage"); }, 0.1));
        return engine().time();
    }
    // Runs until `pred` holds and returns the game time since `since`; -1 if it never did.
    double seconds_until(const std::function<bool()>& pred, double since, double limit = 12) {
        // The time counts from `since` and not from this call, so several checks in a row can
        // share the moment of one fall. The -1 fails both the EXPECT_NEAR and the
        // greater-than-zero checks. The default limit of 12 s leaves room for the 10.5 s of first
        // aid.
        return run_until(pred, limit) ? engine().time() - since : -1;
    }
    // A zombie's hit under the zombie damage rule.
    ZombieDamageOutcome zombie_hit() {
        Ref<EndLoseMenu> held = vitals;
        Ref<GameObject> overlay = &blood->game_object();
        // The outcome tells which branch the rule took: FirstAid while first aid runs, Shield when
        // the hit reached the shield.
        return apply_zombie_damage_rule(*shop, held, overlay, {8, 12, 0.1f, 0.2f}, 1);
    }

    EndLoseMenu* vitals = nullptr;
    GunUpgradeManager* loadout = nullptr;
    FirstAidTestShop* shop = nullptr;
    FirstAidTestPostTrigger* trigger = nullptr;
    FirstAidTestGunPost* gun = nullptr;
    Image* blood = nullptr;
};

// ---- first aid --------------------------------------------------------------------------------------------

TEST_F(FirstAidTest, TwoExtraLivesCarryTwoFallsAndTheThirdOpensTheResumeChancePage) {
    load();
    ASSERT_EQ(vitals->FirstAidNumber, 2);

    // All times of the first fall are measured from here: kit out and life used at 1.5 s, the
    // second fade value at 19 by 4.5 s, the end at 10.5 s.
    const double fell = fall();
    EXPECT_EQ(vitals->LastUsedGun, "Rifle1");
    EXPECT_TRUE(hidden_by_hands(kRifle1));
    EXPECT_FALSE(loadout->CanAim);
    EXPECT_FALSE(shown(kChangeButton));
    EXPECT_FALSE(shown("GunPost/MachineGunTrigger"));
    EXPECT_EQ(Time::time_scale(), 1.0f) << "play goes on";
    EXPECT_EQ(vitals->FirstAidNumber, 2) << "the life is used when the kit comes out";
    EXPECT_FALSE(shown("HUD/FirstAidKit"));

    EXPECT_NEAR(seconds_until([&] { return vitals->FirstAidNumber == 1; }, fell), 1.5, 0.05);
    EXPECT_TRUE(shown("HUD/FirstAidKit"));
    EXPECT_FALSE(shown(kRifle1)) << "the weapon is put away";
    EXPECT_EQ(zombie_hit(), ZombieDamageOutcome::FirstAid);

    EXPECT_NEAR(seconds_until([&] { return vitals->BloodScreenHitReduceAmount2 >= 19; }, fell), 4.5, 0.05);
    EXPECT_LE(vitals->BloodScreenHitReduceAmount, 5.0f) << "the fastest fade";

    // Zombie and drone hits count for nothing up to the end of first aid.
    ASSERT_GT(seconds_until([&] { return engine().time() - fell >= 10.4; }, fell), 0);
    EXPECT_EQ(zombie_hit(), ZombieDamageOutcome::FirstAid);
    EXPECT_FLOAT_EQ(vitals->Player_Shield, 100);
    EXPECT_NEAR(seconds_until([&] { return !vitals->FirstAidInUse; }, fell), 10.5, 0.05);
    EXPECT_FALSE(shown("HUD/FirstAidKit"));
    EXPECT_EQ(blood->color.a, 0.0f);
    EXPECT_FLOAT_EQ(vitals->BloodScreenHitReduceAmount, 100);
    EXPECT_FLOAT_EQ(vitals->BloodScreenHitReduceAmount2, 1);
    EXPECT_TRUE(loadout->CanAim);
    EXPECT_TRUE(shown(kChangeButton));
    EXPECT_TRUE(shown("GunPost/MachineGunTrigger"));
    EXPECT_TRUE(shown(kRifle1));
    // The same hit that counted for nothing a moment ago now lowers the shield, so the protection
    // ends together with FirstAidInUse.
    EXPECT_EQ(zombie_hit(), ZombieDamageOutcome::Shield);
    EXPECT_LT(vitals->Player_Shield, 100.0f);

    // The second fall uses the last life.
    const double fell_again = fall();
    // Only asks that the life goes within the limit; the exact 1.5 s was checked on the first
    // fall.
    EXPECT_GT(seconds_until([&] { return vitals->FirstAidNumber == 0; }, fell_again), 0);
    EXPECT_NEAR(seconds_until([&] { return !vitals->FirstAidInUse; }, fell_again), 10.5, 0.05);

    // The third opens the resume-chance page, once and without an event.
    events().clear();
    fall();
    EXPECT_TRUE(shown("HUD/ResumeChancePage"));
    EXPECT_FALSE(vitals->FirstAidInUse);
    EXPECT_EQ(Time::time_scale(), 0.0f);
    EXPECT_TRUE(blurred());
    EXPECT_FALSE(shown("HUD/MainControllerCanvas"));
    EXPECT_FALSE(shown("MainPostPro"));
    EXPECT_TRUE(shown("PausePostPro"));
    // Sixty more frames on the open page: a fall handled anew each frame would show up as an event
    // or as a life count below zero.
    step(60);
    EXPECT_TRUE(events().events().empty());
    EXPECT_EQ(vitals->FirstAidNumber, 0);
}

TEST_F(FirstAidTest, AFallOnTheGunPostLeavesThePostBeforeTheWeaponIsPutAway) {
    load();
    trigger->MachineGunTake();
    gun->isAiming = true;
    // The rifle is out of the hierarchy because Player is off, so a search for the weapon in hand
    // at this point would not find it as shown.
    ASSERT_FALSE(shown(kRifle1));

    const double fell = fall();
    // Aiming ends first, then the exit switches Player back on; only after that is the rifle
    // active and able to become LastUsedGun.
    EXPECT_EQ(post_calls(), (std::vector<std::string>{"AimOutWhileDie", "ExitMachineGun"}));
    EXPECT_FALSE(gun->isAiming);
    EXPECT_FALSE(shown("GunPost/MachineGun"));
    // Back on foot, the rifle is the weapon in hand and the one put away.
    EXPECT_EQ(vitals->LastUsedGun, "Rifle1");
    EXPECT_TRUE(hidden_by_hands(kRifle1));
    EXPECT_GT(seconds_until([&] { return !vitals->FirstAidInUse; }, fell), 0);
    EXPECT_TRUE(shown(kRifle1));
    EXPECT_EQ(post_calls().size(), 2u) << "the post is left once";
}

TEST_F(FirstAidTest, TheTakeButtonComesBackOnlyForAPlayerStillInTheGunPostZone) {
    struct Case {
        const char* what;
        Vec3 player_at_finish;
        bool take_button;
    };
    const Case cases[] = {{"stayed in the zone", Vec3(0, 1, 0), true},
                          {"walked away during first aid", Vec3(20, 1, 0), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load();
        ASSERT_TRUE(run_until([&] { return shown(kTakeButton); }, 0.2)) << "the player starts in the zone";
        fall();
        EXPECT_FALSE(shown(kTakeButton)) << "hidden while first aid runs";
        // Moved while the trigger object is switched off, so the position at the end of first aid
        // decides whether the zone reports the player again.
        object("Player")->set_position(c.player_at_finish);
        ASSERT_TRUE(run_until([&] { return !vitals->FirstAidInUse; }, 11));
        // Gives physics time to report the player to the trigger that was just switched back on:
        // ten fixed steps at the default 0.02 s.
        advance(0.2);
        EXPECT_EQ(shown(kTakeButton), c.take_button);
        clear_scene();
    }
}

TEST_F(FirstAidTest, OnlyTheWeaponInHandIsPutAwayAndBroughtBack) {
    struct Case {
        const char* what;
        // Paths switched before the fall, on top of the scene's own state with Rifle1 in hand.
        std::vector<std::string> switch_on, switch_off;
        const char* left_from_before;  // LastUsedGun before the fall
        const char* last_used;
        const char* put_away;  // switched off with the kit and on again after; null: none
    };
    const Case cases[] = {
        {"the rifle, not the pistol switched on under the hidden page", {}, {}, "", "Rifle1", kRifle1},
        {"the last of two in hand", {"Player/Grenade"}, {}, "", "Grenade", "Player/Grenade"},
        // A name left by an earlier fall must not bring back a weapon the player no longer holds.
        {"none in hand", {}, {kRifle1}, "Shotgun", "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load();
        for (const std::string& p : c.switch_on) object(p)->set_active(true);
        for (const std::string& p : c.switch_off) object(p)->set_active(false);
        // Set after load, which builds a new EndLoseMenu for each case.
        vitals->LastUsedGun = c.left_from_before;
        step();

        const double fell = fall();
        EXPECT_EQ(vitals->LastUsedGun, c.last_used);
        for (const std::string& p : c.switch_on) EXPECT_TRUE(hidden_by_hands(p)) << p;
        ASSERT_GT(seconds_until([&] { return shown("HUD/FirstAidKit"); }, fell), 0);
        if (c.put_away) {
            EXPECT_FALSE(shown(c.put_away));
        }
        // Reads the pistol's own switch, since its page is hidden and shown() would be false
        // either way. Putting weapons away must not touch it.
        EXPECT_TRUE(object("Player/SecondaryPage/Pistol1")->active_self());
        ASSERT_GT(seconds_until([&] { return !vitals->FirstAidInUse; }, fell), 0);
        if (c.put_away) {
            EXPECT_TRUE(shown(c.put_away));
        }
        // Matters most in the last case: LastUsedGun starts as "Shotgun" and the fall must empty
        // it, or the end of first aid would bring the shotgun out.
        EXPECT_FALSE(object("Player/Shotgun")->active_self());
        clear_scene();
    }
}

// ---- the resume-chance page and the revives ----------------------------------------------------------

TEST_F(FirstAidTest, AReviveOnTheResumeChancePageFillsTheShieldAndMarksTheShopsShieldFull) {
    struct Case {
        bool heart;  // SpentHeart, else ResumeGameRewardAD
        int hearts_after;
    };
    // Starting from three hearts, SpentHeart pays one and leaves 2, while the ad revive costs none
    // and leaves 3.
    const Case cases[] = {{true, 2}, {false, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heart ? "SpentHeart" : "ResumeGameRewardAD");
        Prefs::set_int("Hearts", 3);
        load();
        // With no life left the fall goes straight to the page. The shield is lowered to 10 so
        // that a full one afterwards can only come from the revive.
        vitals->FirstAidNumber = 0;
        vitals->Player_Shield = 10;
        // A slow-motion sequence cut short by the fall left a shorter fixed step behind.
        Time::set_fixed_delta_time(0.005f);
        fall();
        ASSERT_TRUE(shown("HUD/ResumeChancePage"));

        events().clear();
        revive(*vitals, c.heart);
        EXPECT_FALSE(shown("HUD/ResumeChancePage"));
        EXPECT_FLOAT_EQ(vitals->Player_Shield, vitals->Max_Player_Shield);
        EXPECT_FLOAT_EQ(object("HUD/ShieldBar")->get_component<Image>()->fill_amount(), 1);
        EXPECT_EQ(shop->MarkedFull, 1);
        EXPECT_EQ(blood->color.a, 0.0f);
        EXPECT_TRUE(shown("HUD/MainControllerCanvas"));
        EXPECT_TRUE(shown("MainPostPro"));
        EXPECT_FALSE(shown("PausePostPro"));
        EXPECT_FALSE(blurred());
        EXPECT_EQ(Time::time_scale(), 1.0f);
        EXPECT_EQ(Time::fixed_delta_time(), 0.02f);
        EXPECT_EQ(Prefs::get_int(saved_key::Hearts), c.hearts_after);
        EXPECT_TRUE(events().events().empty()) << "no \"HeartSpent\" in the zombie mode";
        // Runs on for thirty frames, as a revive that left the player still counted as fallen
        // would open the page again.
        step(30);
        EXPECT_FALSE(shown("HUD/ResumeChancePage"));
        clear_scene();
    }
}

TEST_F(FirstAidTest, AStoryReviveAlsoBringsBackTheDefaultFixedStep) {
    for (bool heart : {true, false}) {
        SCOPED_TRACE(heart ? "SpentHeart" : "ResumeGameRewardAD");
        Prefs::set_int("Hearts", 1);
        LevelScene s = build_level_scene(scene(), LevelFlag::FifthLevel);
        step();
        Time::set_fixed_delta_time(0.004f);
        hit_player(*s.vitals, *s.blood, 1.0f);
        // Waits for time to stop instead of calling fall(), which reads the fixture's own vitals;
        // this test never calls load(), so they are null.
        ASSERT_TRUE(run_until([&] { return Time::time_scale() == 0; }, 0.1));
        revive(*s.vitals, heart);
        EXPECT_EQ(Time::time_scale(), 1.0f);
        EXPECT_EQ(Time::fixed_delta_time(), 0.02f);
        clear_scene();
    }
}

// ---- unwired scenes
// ----------------------------------------------------------------------------------------

TEST_F(FirstAidTest, FirstAidWithoutItsOptionalPiecesStillRunsToTheEnd) {
    load();
    // Pointers to members let one loop empty the four optional references. They are cleared after
    // load() and before the fall, so first aid meets them unset from its first step.
    for (Ref<GameObject> EndLoseMenu::*field :
         {&EndLoseMenu::FirstAidObj, &EndLoseMenu::MachineGunTriggerObj, &EndLoseMenu::GunUpgradeManagerObj,
          &EndLoseMenu::GunChangeButton})
        vitals->*field = nullptr;
    const double fell = fall();
    // The length stays 10.5 s and one of the two lives is still used, so the missing pieces drop
    // only their own effects.
    EXPECT_NEAR(seconds_until([&] { return !vitals->FirstAidInUse; }, fell), 10.5, 0.05);
    EXPECT_EQ(vitals->FirstAidNumber, 1);
    EXPECT_EQ(blood->color.a, 0.0f);
    EXPECT_TRUE(shown(kRifle1));
    EXPECT_TRUE(log().contains(LogLevel::Warning, "GunUpgradeManagerObj is not set"));
}

TEST_F(FirstAidTest, AnUnwiredResumeChancePageIsReportedAsTimeStops) {
    load();
    vitals->FirstAidNumber = 0;
    vitals->ResumeChancePage = nullptr;
    // Hits directly, since fall() waits for first aid or a visible page and neither can come here;
    // the stopped time is the sign that the fall was handled.
    hit_player(*vitals, *blood, 1.0f);
    ASSERT_TRUE(run_until([&] { return Time::time_scale() == 0; }, 0.1));
    require_error("ResumeChancePage is not set; time stops");
}

}  // namespace
}  // namespace fps::test
