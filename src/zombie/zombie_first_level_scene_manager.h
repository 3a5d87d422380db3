#pragma once
// The zombie run's wave director and shared state, on the object tagged "SceneManager" of the
// zombie survival scene.
//
// Shared state: the weapons, enemies, shop, result pages and ad grants read and write the run
// fields below directly; nothing of it is saved, and a new run always comes with a freshly loaded
// scene. Creation values are the initialisers; the run-start values (wave 1, 500 run money, full
// sprint energy) are set when the director's object is first enabled. The multipliers and the
// energy cap only grow during a run; run money changes in whole amounts only, and every purchase
// tests the amount before taking it.
//
// The run: twenty fixed waves (zombie/zombie_waves.h). A wave start gives each kind of the wave
// its spawn budget and one more spawner step; spawners copy the kind's inactive template at one of
// seven places, at most one copy per kind every 2 s (drones every 8 s). Every enemy death raises
// killedUnitsNumber; the wave ends once it reaches the wave's kill target, and the next wave
// starts 15 s later. In between the templates are rewritten for the new wave, the level-up page
// opens after 8 s (time stands still until a pick) and the wave-end money is paid. Four seconds
// after wave 20 the score page takes over. An enemy that leaves the playable area can no longer
// be reached: it is removed and counted as gone, so no wave waits for it for ever.
//
// The frame step runs every rendered frame, also while the time scale is 0: money texts, wave
// countdown, special-offer countdown (real time), the music fades (by the fixed step length per
// frame), then the wave-end test. All timed steps wait in game time.

#include "combat/hands_run_state.h"
#include "platform/core/core.h"
#include "progress/zombie_offer_clock.h"
#include "progress/zombie_run_result.h"
#include "zombie/zombie_waves.h"

#include <string>
#include <string_view>
#include <vector>

namespace fps {

class AudioSource;
class Image;
class Text;

// The enemy kinds with the stem their gate step uses ("Zombie1CanInstantiateActive").
#define FPS_ZOMBIE_ENEMY_KINDS(X)   \
    X(SimpleZombie1, Zombie1)       \
    X(SimpleZombie2, Zombie2)       \
    X(SimpleZombie3, Zombie3)       \
    X(SimpleZombie4, Zombie4)       \
    X(SimpleZombie5, Zombie5)       \
    X(SimpleZombie6, Zombie6)       \
    X(PoliceZombie, PoliceZombie)   \
    X(SoldierZombie, SoldierZombie) \
    X(ButcherZombie, ButcherZombie) \
    X(FlamerZombie, FlamerZombie)   \
    X(DroneEnemy, DroneEnemy)

// The twenty waves' music: wave number, fade-in parameter, fade-out parameter.
#define FPS_ZOMBIE_WAVE_MUSIC(X)  \
    X(1, lerptime, lerptime2)     \
    X(2, lerptime3, lerptime4)    \
    X(3, lerptime5, lerptime6)    \
    X(4, lerptime7, lerptime8)    \
    X(5, lerptime9, lerptime10)   \
    X(6, lerptime11, lerptime12)  \
    X(7, lerptime13, lerptime14)  \
    X(8, lerptime15, lerptime16)  \
    X(9, lerptime17, lerptime18)  \
    X(10, lerptime19, lerptime20) \
    X(11, lerptime21, lerptime22) \
    X(12, lerptime23, lerptime24) \
    X(13, lerptime25, lerptime26) \
    X(14, lerptime27, lerptime28) \
    X(15, lerptime29, lerptime30) \
    X(16, lerptime31, lerptime32) \
    X(17, lerptime33, lerptime34) \
    X(18, lerptime35, lerptime36) \
    X(19, lerptime37, lerptime38) \
    X(20, lerptime39, lerptime40)

class ZombieFirstLevelSceneManager : public Component,
                                     public HandsRunState,
                                     public ZombieOfferClock,
                                     public ZombieRunResult {
public:
    static constexpr int kLastWave = kWaveCount;
    static constexpr float kRunStartMoney = 500;
    static constexpr float kRunStartEnergy = 100;
    static constexpr float kFirstWaveDelay = 5;
    static constexpr float kNextWaveDelay = 15;
    static constexpr float kSpawnerInterval = 1;
    static constexpr float kZombieGateDelay = 2;
    static constexpr float kDroneGateDelay = 8;
    static constexpr float kLevelUpPageDelay = 8;
    static constexpr float kBannerLife = 6;
    static constexpr float kMusicStopDelay = 8;
    static constexpr float kEndOfRunDelay = 4;
    static constexpr float kMusicVolume = 0.6f;
    static constexpr float kFadeInPerStep = 1.0f / 12;  // times the fixed step length, per frame
    static constexpr float kFadeOutPerStep = 0.25f;
    static constexpr float kGrenadeBaseDamage = 15;
    static constexpr float kLauncherBaseDamage = 8;
    static constexpr float kLauncherBaseDroneDamage = 20;
    static constexpr float kPickFactor = 104;
    static constexpr float kSpecialPickFactor = 112;
    static constexpr float kOutOfAreaCheckInterval = 1;

    // ---- run state -----------------------------------------------------------------------------
    int32_t WaveNumber = 0;
    int32_t killedUnitsNumber = 0;
    bool LastWaveHasFinished = false;
    float TimeTillNextWave = 0;
    bool CanCalculateTimeRemain = false;
    float KilledZombiesNumber = 0;
    float HeadShotKilledZombiesNumber = 0;
    float DestroyedDronesNumber = 0;
    float MoneyAmount = 0;
    float PlayerHealthAmount = 1;
    float BulletDamageAmount = 1;
    float ShieldAmount = 1;
    float GrenadeDamageAmount = 1;
    float EnergyAmount = 100;
    float Max_EnergyAmount = 100;
    bool AmmoIsFull = true;
    float TimeTillNextZombieShopItemClaim = 0;

    // ---- enemy kinds: template, spawn budget, spawn gate, level-up flag -------------------------
#define FPS_KIND_MEMBERS(Kind, Gate)        \
    Ref<GameObject> Kind;                   \
    int32_t Kind##NumberCanInstantiate = 0; \
    bool Kind##CanInstantiate = true;       \
    bool Kind##CanLevelUp = true;
    FPS_ZOMBIE_ENEMY_KINDS(FPS_KIND_MEMBERS)
#undef FPS_KIND_MEMBERS

    std::vector<Ref<GameObject>> ZombieInstantiatePlaces;
    std::vector<Ref<GameObject>> DroneInstantiatePlaces;
    // The volume the player can reach; an enemy outside it is removed and counted as gone.
    Vec3 PlayableAreaCentre{0, 0, 0};
    Vec3 PlayableAreaHalfExtents{250, 120, 250};

    // ---- blast templates and the weapons a level-up pick raises ---------------------------------
    Ref<GameObject> GrenadePrefab;
    Ref<GameObject> GrenadeLauncherBulletPrefab;
    Ref<GameObject> Rifle1Controller;
    Ref<GameObject> Rifle3Controller;
    Ref<GameObject> SniperRifleController;
    Ref<GameObject> Pistol1Controller;
    Ref<GameObject> Pistol2Controller;
    Ref<GameObject> SMGController;
    Ref<GameObject> ShotGunController;
    Ref<GameObject> CrossbowController;
    Ref<GameObject> MachineGunController;
    Ref<GameObject> EndLoseManagerObj;

    // ---- level-up page ----------------------------------------------------------------------------
    Ref<GameObject> LevelUpPage;
    Ref<GameObject> MainUI;
    std::vector<Ref<GameObject>> WaveLevelUpPages;
    Ref<Image> HealthAmountBar;
    Ref<Image> BulletDamageAmountBar;
    Ref<Image> ShieldAmountBar;
    Ref<Image> EnergyAmountBar;
    Ref<Image> GrenadeDamageAmountBar;

    // ---- HUD, banners, offers -----------------------------------------------------------------------
    Ref<Text> MoneyText;
    Ref<Text> ShopMoneyText;
    Ref<GameObject> ShopPage;
    Ref<Text> WaveNumberText;
    Ref<Text> TimeTillNextWaveText;
    Ref<Text> TimeTillNextZombieShopItemClaimText;
    Ref<GameObject> ZombieShopSpecialOfferButton2;
    Ref<GameObject> ZombieShopSpecialOfferButton3;
    Ref<GameObject> ZombieShopSpecialOfferButton4;
    Ref<GameObject> ZombieShopSpecialOfferButton5;
    Ref<GameObject> ZombieShopSpecialOfferButton6;
    Ref<GameObject> ZombieShopSpecialOfferButton7;
    Ref<GameObject> ZombieShopSpecialOfferButton8;
    Ref<GameObject> ZombieShopSpecialOfferButton9;
    Ref<GameObject> WaveStartingText;
    Ref<GameObject> WavePassedText;
    Ref<AudioSource> WavePassedAudioSrc;
    Ref<GameObject> ZombieLevelGuidancePage;

    // ---- wave music: source, stop flag, fade-in and fade-out parameters, stop-step latch ------------
#define FPS_WAVE_MUSIC_MEMBERS(N, FadeIn, FadeOut) \
    Ref<AudioSource> Wave##N##AS;                  \
    bool Wave##N##ASCanStop = false;               \
    float FadeIn = 0;                              \
    float FadeOut = 0;                             \
    bool DoForOnce##N = true;
    FPS_ZOMBIE_WAVE_MUSIC(FPS_WAVE_MUSIC_MEMBERS)
#undef FPS_WAVE_MUSIC_MEMBERS

    void on_enable() override;
    void update() override;

    // ---- waves and spawners ---------------------------------------------------------------------------
    // Wave1Start … Wave20Start and their start steps Wave1StartDelay … Wave20StartDelay.
    template <int N>
    void WaveStart() {
        start_wave(N);
    }
    template <int N>
    Routine WaveStartDelay() {
        return wave_start_step(N);
    }
    // The kind's spawner step (SimpleZombie1Instantiate …) and gate step
    // (Zombie1CanInstantiateActive …).
    template <EnemyKind K>
    Routine KindInstantiate() {
        return spawner_step(K);
    }
    template <EnemyKind K>
    Routine KindCanInstantiateActive() {
        return gate_step(K);
    }

    // ---- level-up -----------------------------------------------------------------------------------
    void ZombiesLevelUp();
    Routine LevelUpPageOpenDelay();
    void LevelUpPageOpen();
    void LevelUpPageClose();
    void HeartAmountIncrease();
    void HeartAmountIncreaseSpecial();
    void BulletDamageAmountIncrease();
    void BulletDamageAmountIncreaseSpecial();
    void ShieldAmountIncrease();
    void ShieldAmountIncreaseSpecial();
    void EnergyAmountIncrease();
    void EnergyAmountIncreaseSpecial();
    void GrenadeDamageAmountIncrease();
    void GrenadeDamageAmountIncreaseSpecial();

    // ---- HUD, banners, music, end of run ---------------------------------------------------------------
    void WaveStartingTextAnimationPlay();
    void WavePassedTextAnimationPlay();
    Routine WaveStartingTextDisableDelay();
    Routine WavePassedTextDisableDelay();
    void WavePassingMoneyReward();
    Routine AudioSourcesStopDelay();
    Routine EndGameAfterWinDelay();
    void ZombieLevelGuidancePageOpen();
    void ZombieLevelGuidancePageClose();

    // ---- HandsRunState ----------------------------------------------------------------------------------
    float sprint_energy() const override {
        return EnergyAmount;
    }
    float sprint_energy_cap() const override {
        return Max_EnergyAmount;
    }
    void drain_sprint(float amount) override {
        EnergyAmount -= amount;
    }
    void refill_sprint(float amount) override {
        EnergyAmount += amount;
    }
    void clamp_sprint_energy() override {
        if (EnergyAmount >= Max_EnergyAmount) EnergyAmount = Max_EnergyAmount;
        if (EnergyAmount <= 0) EnergyAmount = 0;
    }
    void shot_fired() override {
        AmmoIsFull = false;
    }

    // ---- ZombieOfferClock ---------------------------------------------------------------------------------
    void start_offer_countdown(float seconds) override;

    // ---- ZombieRunResult ----------------------------------------------------------------------------------
    int32_t wave_reached() const override {
        return WaveNumber;
    }
    bool last_wave_cleared() const override {
        return LastWaveHasFinished;
    }
    float killed_zombies() const override {
        return KilledZombiesNumber;
    }
    float head_shot_killed_zombies() const override {
        return HeadShotKilledZombiesNumber;
    }
    float destroyed_drones() const override {
        return DestroyedDronesNumber;
    }

    // Copies made by the spawners that are still in the scene, oldest first.
    const std::vector<Ref<GameObject>>& spawned_enemies() const {
        return spawned_;
    }

    static void reflect(TypeBuilder<ZombieFirstLevelSceneManager>& t);

private:
    struct KindFields;
    struct WaveMusic;
    static const KindFields& kind_fields(EnemyKind kind);
    static const WaveMusic& wave_music(int wave);

    void start_wave(int wave);
    Routine wave_start_step(int wave);
    Routine spawner_step(EnemyKind kind);
    Routine gate_step(EnemyKind kind);
    void spawn(EnemyKind kind);
    void end_wave_test();
    void end_wave(int wave);
    void end_last_wave();
    void paint_money();
    void count_down_next_wave();
    void count_down_offer();
    void fade_music();
    void show_banner_text(const Ref<GameObject>& banner, const char* field, const std::string& text);
    void play_banner(const Ref<GameObject>& banner, const char* first_state, const char* second_state);
    void set_base_blast_damage();
    void pick(float factor, void (ZombieFirstLevelSceneManager::*raise)(float));
    void raise_player_health(float factor);
    void raise_bullet_damage(float factor);
    void raise_shield(float factor);
    void raise_energy_cap(float factor);
    void raise_grenade_damage(float factor);
    void remove_out_of_area_enemies();
    bool outside_playable_area(const GameObject& enemy) const;

    bool run_started_ = false;
    float area_check_timer_ = 0;
    std::vector<Ref<GameObject>> spawned_;
};

// The run director of the active scene (the object tagged "SceneManager"), or null with one
// warning per `reporter` saying what is skipped without it.
ZombieFirstLevelSceneManager* find_run_director(const Component& reporter, std::string_view consequence);

}  // namespace fps
