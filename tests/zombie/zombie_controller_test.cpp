// The zombie: the damage rule (shield first), attacks timed by their animation events, hit
// reactions, dismemberment and the kind change it brings, death and its pay, and the target.

#include "zombie/zombie_arena.h"

#include "platform/animation/animator.h"
#include "platform/core/missing_ref.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics.h"
#include "platform/render/camera_rigs.h"
#include "platform/render/render_state.h"
#include "platform/ui/ui.h"
#include "zombie/zombie_damage_rule.h"

namespace fps::test {
namespace {

// Narrows the arena to one zombie, so that shield loss, money and kill counts in a test can be put
// down to it.
class ZombieControllerTest : public ZombieArenaTest {
protected:
    // The arena with only the named zombie left in play.
    ZombieController* arena_with(const std::string& name) {
        load_arena();
        // The others are switched off, not destroyed, so a test can bring one back later, as the
        // forearm test does with the butcher.
        for (const char* other : {"Walker", "Police", "Butcher", "Drone"})
            if (name != other) object(std::string("Enemies/") + other)->set_active(false);
        return zombie(name);
    }
};

// One row of the damage rule table: the state set up before the hit, and the branch the rule must
// report. k scales the overlay damage, while health_amount divides it.
struct RuleCase {
    const char* name;
    float shield;
    bool first_aid;
    bool overlay;
    float k;
    float health_amount;
    ZombieDamageOutcome outcome;
};

TEST_F(ZombieControllerTest, TheDamageRuleTakesTheShieldFirstThenTheOverlay) {
    const RuleCase cases[] = {
        {"a shield of 0.1 absorbs the whole hit", 0.1f, false, true, 1, 1, ZombieDamageOutcome::Shield},
        {"a shield at exactly 0 lets the hit through", 0, false, true, 1, 1, ZombieDamageOutcome::Overlay},
        {"a kick hits half as hard again", 0, false, true, 1.5f, 1, ZombieDamageOutcome::Overlay},
        {"raised health divides the overlay damage", 0, false, true, 1, 2, ZombieDamageOutcome::Overlay},
        {"first aid turns every hit away", 50, true, true, 1, 1, ZombieDamageOutcome::FirstAid},
        {"no overlay, no damage", 50, false, false, 1, 1, ZombieDamageOutcome::NoOverlay},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Dropping the scene gives each row a fresh arena. load_arena then refills vitals and
        // director, so pointers from the previous row must not be used again.
        engine().set_scene(nullptr);
        ZombieController* z = arena_with("Walker");
        vitals->Player_Shield = c.shield;
        vitals->FirstAidInUse = c.first_aid;
        // Any value other than 100 would do here: the overlay branch must write 100, and a
        // different start shows that it did.
        vitals->BloodScreenHitReduceAmount = 7;
        director->PlayerHealthAmount = c.health_amount;
        object("ZombieHUD/BloodScreen")->set_active(c.overlay);
        z->MinShieldDamage = 8;
        z->MaxShieldDamage = 12;
        z->MinBloodScreenHitAmount = 0.1f;
        z->MaxBloodScreenHitAmount = 0.2f;
        const ZombieDamageOutcome outcome =
            apply_zombie_damage_rule(*z, z->EndLoseHealthManager, z->BloodScreen, {8, 12, 0.1f, 0.2f}, c.k);
        EXPECT_EQ(outcome, c.outcome);
        const float alpha = object("ZombieHUD/BloodScreen")->get_component<Image>()->color.a;
        if (outcome == ZombieDamageOutcome::Shield) {
            // The whole hit comes off the shield with no stop at zero: from 0.1, a hit of 8 to 12
            // leaves between -11.9 and -7.9, and nothing spills over to the overlay.
            EXPECT_LE(vitals->Player_Shield, c.shield - 8);
            EXPECT_GE(vitals->Player_Shield, c.shield - 12);
            EXPECT_EQ(alpha, 0);
        } else if (outcome == ZombieDamageOutcome::Overlay) {
            // With k at 1.5 and health at 1 the alpha must lie between 0.15 and 0.3; with k at 1
            // and health at 2, between 0.05 and 0.1. The small margin absorbs float rounding.
            EXPECT_GE(alpha, c.k * 0.1f / c.health_amount - 1e-6f);
            EXPECT_LE(alpha, c.k * 0.2f / c.health_amount + 1e-6f);
            EXPECT_EQ(vitals->BloodScreenHitReduceAmount, 100);
            EXPECT_EQ(vitals->BloodScreenHitReduceAmount2, 1);
        } else {
            // Both remaining rows start with a shield of 50, so an unchanged shield shows that
            // first aid and a missing overlay are decided before the shield is touched.
            EXPECT_EQ(vitals->Player_Shield, c.shield);
            EXPECT_EQ(alpha, 0);
        }
    }
}

TEST_F(ZombieControllerTest, AnUnwiredVitalsReferenceIsReportedAndStillHonoursFirstAid) {
    ZombieController* z = arena_with("Walker");
    z->EndLoseHealthManager = nullptr;
    vitals->FirstAidInUse = true;
    // A distance of 1 is well within the punch's reach of 2.2, so only first aid can turn this
    // blow away.
    z->DisP = 1;
    z->ZombieAttackPunching();
    EXPECT_EQ(vitals->Player_Shield, 100);
    EXPECT_TRUE(log().contains("EndLoseHealthManager is not set"));
    // Found by tag, the reference is kept for the next blow.
    EXPECT_EQ(z->EndLoseHealthManager.get(), vitals);
}

TEST_F(ZombieControllerTest, EachBlowLandsOnlyWithinItsReachOfTheLastSample) {
    struct Blow {
        // A pointer to member lets one loop drive all four animation events.
        void (ZombieController::*event)();
        float reach;
    };
    for (const Blow& b : {Blow{&ZombieController::ZombieAttackPunching, 2.2f},
                          Blow{&ZombieController::ZombieAttackKicking, 2.5f},
                          Blow{&ZombieController::ZombieSwordAttack, 2.8f},
                          Blow{&ZombieController::ZombieFlameAttack, 5.5f}}) {
        engine().set_scene(nullptr);
        ZombieController* z = arena_with("Walker");
        // The event is called without stepping a frame, so DisP is still the value set here. The
        // reach itself counts as a hit: a punch misses at 2.21 and lands at 2.2.
        z->DisP = b.reach + 0.01f;
        (z->*b.event)();
        EXPECT_EQ(vitals->Player_Shield, 100) << "out of reach at " << z->DisP;
        z->DisP = b.reach;
        (z->*b.event)();
        EXPECT_LT(vitals->Player_Shield, 100) << "within reach at " << z->DisP;
    }
}

TEST_F(ZombieControllerTest, AZombieThatReachesThePlayerPunchesTheShieldAndThenTheOverlay) {
    ZombieController* z = arena_with("Walker");
    ASSERT_TRUE(run_until([&] { return vitals->Player_Shield < 100; }, 20));
    EXPECT_EQ(overlay_alpha(), 0);
    EXPECT_TRUE(z->ZombieReceivedToPlayer);
    EXPECT_LT(z->DisP, 2.5f);
    // Each blow came from an attack clip: the zombie stands in place until the clip ends.
    EXPECT_EQ(z->Zombie->speed(), 0);
    vitals->Player_Shield = 0;
    vitals->Max_Player_Shield = 0;
    ASSERT_TRUE(run_until([&] { return overlay_alpha() > 0; }, 10));
}

TEST_F(ZombieControllerTest, HitReactionsHoldTheZombieUntilTheClipEndsAndRearmAQuarterSecondLater) {
    ZombieController* z = arena_with("Walker");
    z->ZombieHitReaction();
    EXPECT_TRUE(z->ZombieGotHit);
    EXPECT_FALSE(z->ZombieCanPlayHitAnimation);
    EXPECT_EQ(z->Zombie->speed(), 0);
    // The two flags clear at different times: the zombie is released when the clip ends, but
    // cannot react again until the delay has passed. Waiting 0.3 more covers the quarter second.
    ASSERT_TRUE(run_until([&] { return !z->ZombieGotHit; }, 2));
    EXPECT_FALSE(z->ZombieCanPlayHitAnimation);
    advance(0.3);
    EXPECT_TRUE(z->ZombieCanPlayHitAnimation);

    // A plain zombie hit while its "Attack" is on does not stop for a hit, though it halts.
    z->Anim->set_bool("Attack", true);
    z->ZombieHitReaction();
    EXPECT_FALSE(z->ZombieGotHit);
    EXPECT_TRUE(z->ZombieCanPlayHitAnimation);
}

TEST_F(ZombieControllerTest, APoliceZombieWithoutItsForearmDropsThePistolAndBecomesAPlainZombieForGood) {
    ZombieController* z = arena_with("Police");
    GameObject* player = object("PlayerRig/Player");
    // The pistol is taken before the forearm goes, so the checks on it do not depend on what the
    // zombie's own reference holds afterwards.
    GameObject* gun = z->ZombieGun.get();
    z->ZombieForeArmDismemberment();
    EXPECT_EQ(gun->parent(), nullptr);
    EXPECT_FALSE(gun->get_component<Rigidbody>()->is_kinematic());
    EXPECT_FALSE(z->get_component<AimIK>()->enabled());
    EXPECT_TRUE(z->ZombieForeArmWound->active_self());
    advance(0.15);
    // This looks into the middle of the change: after 0.15 the police flag is already off and the
    // plain flag is not yet on. At 0.95 in total the plain flag must be on.
    EXPECT_FALSE(z->PoliceZombie);
    EXPECT_FALSE(z->SimpleZombie);
    // A second forearm hit while the change is under way does not start it again.
    z->ZombieForeArmDismemberment();
    advance(0.8);
    EXPECT_TRUE(z->SimpleZombie);
    EXPECT_EQ(z->Player.get(), player);
    // MainPlayer is now empty while Player still holds the target, and a further second must not
    // change that target.
    EXPECT_FALSE(z->MainPlayer);
    advance(1);
    EXPECT_EQ(z->Player.get(), player);

    // A manned gun post draws every zombie but this one.
    GameObject* post = scene().create_object("MachineGunPlayer");
    post->set_position(Vec3(30, 1, 0));
    ZombieController* butcher = zombie("Butcher");
    // arena_with switched the butcher off, so it has to be active before the step in which it
    // picks its target.
    object("Enemies/Butcher")->set_active(true);
    butcher->MachineGunPlayer = post;
    step();
    EXPECT_EQ(butcher->Player.get(), post);
    EXPECT_EQ(z->Player.get(), player);
}

TEST_F(ZombieControllerTest, DeathPaysTheKillMoneyOfEveryKindFlagOnceAndCountsEvenWithoutOne) {
    struct Case {
        bool simple, police;
        int min_pay, max_pay;
    };
    // Pay adds up by flag: the plain flag brings 30 to 44 and the police flag a further 40 to 59,
    // so both together give 70 to 103. With neither flag the kill is still counted but pays
    // nothing.
    for (const Case& c : {Case{false, false, 0, 0}, Case{true, false, 30, 44}, Case{true, true, 70, 103}}) {
        engine().set_scene(nullptr);
        ZombieController* z = arena_with("Walker");
        z->SimpleZombie = c.simple;
        z->PoliceZombie = c.police;
        // Only the difference is checked, so the money the arena starts with does not matter.
        const float money = director->MoneyAmount;
        z->ZombieHealth = 0;
        // Health stays at zero over several frames, so a death handled once per frame would push
        // the counters above 1.
        step(3);
        EXPECT_EQ(director->killedUnitsNumber, 1);
        EXPECT_EQ(director->KilledZombiesNumber, 1);
        EXPECT_GE(director->MoneyAmount - money, c.min_pay);
        EXPECT_LE(director->MoneyAmount - money, c.max_pay);
        EXPECT_FALSE(z->enabled());
        EXPECT_FALSE(z->Zombie->enabled());
        EXPECT_FALSE(z->get_component<RadarMarker>()->active);
        // Bodies that are no longer kinematic are moved by physics, which lets the dead zombie
        // collapse.
        for (const Ref<Rigidbody>& body : z->rigidbodies()) EXPECT_FALSE(body->is_kinematic());
        // Two events in one frame: the later money-text state is the one that shows.
        EXPECT_EQ(object("ZombieHUD/MoneyText")->get_component<Animator>()->current_state_name(),
                  "Money Text Animation1");
        // A routine started on the switched-off zombie still runs: the blast cooldown reopens.
        z->GetGrenadeDamage();
        advance(0.25);
        EXPECT_TRUE(z->CanGetGrenadeDamage);
        // The switched-off zombie still samples its distance until it is removed.
        const float sampled = z->DisP;
        // A move of 7 metres makes sure that a fresh sample differs from the stored one.
        z->game_object().set_position(z->game_object().position() + Vec3(0, 0, 7));
        advance(0.5);
        EXPECT_NE(z->DisP, sampled);
        // The Ref turns empty once its object is destroyed, so it can be tested after the removal,
        // when z must no longer be used.
        Ref<GameObject> body = &z->game_object();
        advance(10);
        EXPECT_FALSE(body);
    }
}

TEST_F(ZombieControllerTest, APoliceZombieWhoseSightRayMeetsNothingKeepsItsLastResult) {
    ZombieController* z = arena_with("Police");
    EXPECT_TRUE(z->PoliceZombieRaySeeingPlayer);  // at start
    // The wall between the zombie and the player hides the player.
    z->game_object().set_position(Vec3(-40, 0, 0));
    z->Anim->set_bool("Run", true);
    // This flag arms the ray and the cast clears it, so finding it false after the step proves
    // that a ray was really cast.
    z->PoliceZombieRayActive = true;
    z->ZombieEye->set_position(Vec3(-40, 1.7f, 0));
    step();
    EXPECT_FALSE(z->PoliceZombieRaySeeingPlayer);
    EXPECT_FALSE(z->PoliceZombieRayActive);
    advance(1.05);  // the ray is cast again once a second
    // Looking up into the open sky: nothing is hit and the result stays.
    GameObject* sky = scene().create_object("Sky");
    sky->set_position(Vec3(-40, 500, 0));
    // The new look target is straight above the eye, at the same x and z, so the ray passes no
    // wall.
    z->PlayerLookTransform = sky;
    // The wall left this false. Setting it to true by hand makes the two outcomes differ: a miss
    // treated as "not seen" would turn it false again.
    z->PoliceZombieRaySeeingPlayer = true;
    z->PoliceZombieRayActive = true;
    z->Anim->set_bool("Run", true);
    step();
    EXPECT_FALSE(z->PoliceZombieRayActive);  // it was cast
    EXPECT_TRUE(z->PoliceZombieRaySeeingPlayer);
}

TEST_F(ZombieControllerTest, AZombieWithoutATargetSaysSoAndStandsWhereItIs) {
    ZombieController* z = arena_with("Walker");
    // Both target references are emptied, so that neither can supply a target.
    z->MainPlayer = nullptr;
    z->Player = nullptr;
    z->DisP = 50;
    const Vec3 at = z->game_object().position();
    // Without this, the agent could go on walking a path it was given before the target was
    // removed.
    z->Zombie->reset_path();
    advance(1);
    EXPECT_TRUE(log().contains("Player is not set"));
    EXPECT_EQ(z->DisP, 50);  // nothing to measure to
    EXPECT_LT(distance(z->game_object().position(), at), 0.5f);
}

TEST_F(ZombieControllerTest, TheContentRuleWantsEveryForearmPartOnAZombieWithAForearmCollider) {
    ZombieController* z = arena_with("Walker");
    std::vector<std::string> broken;
    check_zombie_fore_arm_parts(*z, broken);
    EXPECT_TRUE(broken.empty()) << ::testing::PrintToString(broken);
    z->ZombieForeArmWoundBlood = nullptr;
    // The list is passed in again without clearing; the first check left it empty, so its size
    // counts this call's findings alone.
    check_zombie_fore_arm_parts(*z, broken);
    ASSERT_EQ(broken.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this tests that the
    // message begins with the field's name.
    EXPECT_EQ(broken[0].rfind("ZombieForeArmWoundBlood:", 0), 0u);
}

}  // namespace
}  // namespace fps::test
