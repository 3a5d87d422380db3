/*
 * Runs the zombie level as a chain of waves. A delayed routine starts a wave by filling a budget
 * for each enemy kind and starting spawners, and update() tests each frame whether
 * killedUnitsNumber has reached the wave's target. Reaching it moves WaveNumber on, levels up the
 * enemy templates, pays the reward and sets going the routines that open the level-up page and
 * start the next wave. The last wave leads to the end-of-run page instead. Much of this works
 * through shared state: WaveNumber names the coming wave from the moment the old one ends, and
 * level-ups and grenade picks write to templates, so they reach the copies made later.
 */
#include "zombie/zombie_first_level_scene_manager.h"

#include "combat/fps_character_controller.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio.h"
#include "platform/core/find_tagged.h"
#include "platform/core/missing_ref.h"
#include "platform/core/text_format.h"
#include "platform/data/content_check.h"
#include "platform/ui/ui.h"
#include "progress/end_lose_menu.h"
#include "progress/progress_display.h"
#include "progress/tags.h"
#include "zombie/grenade_explosion.h"
#include "zombie/raisable_bullet_damage.h"
#include "zombie/zombie_controller.h"
#include "zombie/zombie_drone_controller.h"
#include "zombie/zombie_grenade_launcher_bullet.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace fps {

using D = ZombieFirstLevelSceneManager;

// One row per enemy kind, holding pointers to the manager's own members. Loops over the kinds can
// then reach separately named fields through a single piece of code; the name is what reports
// print when the template is not set.
struct ZombieFirstLevelSceneManager::KindFields {
    const char* name;
    Ref<GameObject> D::*enemy_template;
    int32_t D::*budget;
    bool D::*gate;
    bool D::*level_up;
};

// The same idea for a wave's music: its source, the flag that turns the fade-in into a fade-out,
// the progress of both fades, and the latch that lets one fade start the stop routine once.
struct ZombieFirstLevelSceneManager::WaveMusic {
    Ref<AudioSource> D::*source;
    bool D::*can_stop;
    float D::*fade_in;
    float D::*fade_out;
    bool D::*latch;
};

// The kind's numeric value is the row index, so the macro list must keep the order of EnemyKind; a
// kind out of place would silently use another kind's budget and gate.
const D::KindFields& D::kind_fields(EnemyKind kind) {
#define FPS_KIND_ROW(Kind, Gate) \
    {#Kind, &D::Kind, &D::Kind##NumberCanInstantiate, &D::Kind##CanInstantiate, &D::Kind##CanLevelUp},
    // Static, so the table is built on the first call and the returned reference stays valid
    // afterwards.
    static const std::array<KindFields, kEnemyKindCount> kinds{{FPS_ZOMBIE_ENEMY_KINDS(FPS_KIND_ROW)}};
#undef FPS_KIND_ROW
    return kinds[static_cast<size_t>(kind)];
}

// Waves count from 1 and rows from 0, so wave 1 reads row 0. There is no range check here: callers
// must pass 1 to kWaveCount.
const D::WaveMusic& D::wave_music(int wave) {
#define FPS_MUSIC_ROW(N, FadeIn, FadeOut) \
    {&D::Wave##N##AS, &D::Wave##N##ASCanStop, &D::FadeIn, &D::FadeOut, &D::DoForOnce##N},
    static const std::array<WaveMusic, kWaveCount> music{{FPS_ZOMBIE_WAVE_MUSIC(FPS_MUSIC_ROW)}};
#undef FPS_MUSIC_ROW
    return music[static_cast<size_t>(wave - 1)];
}

namespace {

// Lets a plain loop counter stand for a kind; meaningful for 0 up to kEnemyKindCount - 1.
constexpr EnemyKind kind_at(int index) {
    return static_cast<EnemyKind>(index);
}

#define FPS_KIND_NAME(Kind, Gate) #Kind,
// Names and template members in the same list order as kind_fields(), for the content check at the
// end of the file. Both tables are read with one index, so they must stay in step.
const char* const kKindNames[kEnemyKindCount] = {FPS_ZOMBIE_ENEMY_KINDS(FPS_KIND_NAME)};
#undef FPS_KIND_NAME
#define FPS_KIND_TEMPLATE(Kind, Gate) &D::Kind,
Ref<GameObject> D::*const kKindTemplates[kEnemyKindCount] = {FPS_ZOMBIE_ENEMY_KINDS(FPS_KIND_TEMPLATE)};
#undef FPS_KIND_TEMPLATE

// The one kind that carries a ZombieDroneController; every other kind is handled as a
// ZombieController. It also decides the place list, the scatter table and the gate delay.
bool is_drone(EnemyKind kind) {
    return kind == EnemyKind::DroneEnemy;
}

// Takes the upper bound of the integer range as left out, just as the place draw in spawn() does,
// so the + 1 lets r.max itself come up: min -2 and max 2 give -2 to 2.
int draw(const ScatterRange& r) {
    return Random::range(r.min, r.max + 1);
}

// Accepts null, so callers can hand in the result of a component lookup without testing it.
void play_two_states(Animator* anim, const char* first, const char* second) {
    if (!anim) return;
    anim->play(first);
    anim->play(second);
}

}  // namespace

// ---- run start ------------------------------------------------------------------------------------

void ZombieFirstLevelSceneManager::on_enable() {
    // Enabling the object again must not reset the money or start a second chain of waves beside
    // the running one, so the set-up happens once per instance.
    if (run_started_) return;
    run_started_ = true;
    WaveNumber = 1;
    MoneyAmount = kRunStartMoney;
    EnergyAmount = kRunStartEnergy;
    start_routine(WaveStartDelay<1>());
    set_base_blast_damage();
    // Opens every kind for ZombiesLevelUp(), which passes over a kind whose flag is false.
    for (int k = 0; k < kEnemyKindCount; ++k) this->*kind_fields(kind_at(k)).level_up = true;
}

// Grenade picks multiply the damage stored on the two templates themselves. Writing the base
// values at the start of a run keeps raises left there from being multiplied again. Each template
// is handled on its own, so a problem with one does not keep the other from being set.
void ZombieFirstLevelSceneManager::set_base_blast_damage() {
    if (GameObject* grenade =
            get_or_report(*this, GrenadePrefab, "GrenadePrefab", "grenades keep their damage")) {
        if (auto* blast = grenade->get_component<GrenadeExplosion>())
            blast->GrenadeDamage = kGrenadeBaseDamage;
        else
            report_missing_component(*this, "GrenadePrefab", *grenade, "GrenadeExplosion",
                                     "grenades keep their damage");
    }
    if (GameObject* shell = get_or_report(*this, GrenadeLauncherBulletPrefab, "GrenadeLauncherBulletPrefab",
                                          "launcher shells keep their damage")) {
        if (auto* blast = shell->get_component<ZombieGrenadeLauncherBullet>()) {
            blast->GrenadeLauncherDamage = kLauncherBaseDamage;
            blast->GrenadeLauncherDroneDamage = kLauncherBaseDroneDamage;
        } else {
            report_missing_component(*this, "GrenadeLauncherBulletPrefab", *shell,
                                     "ZombieGrenadeLauncherBullet", "launcher shells keep their damage");
        }
    }
}

// ---- the frame step ----------------------------------------------------------------------------------

void ZombieFirstLevelSceneManager::update() {
    // Painted before the wave test, so a reward paid by end_wave() in this frame shows on the next
    // one.
    paint_money();
    count_down_next_wave();
    count_down_offer();
    fade_music();
    // Has to come before end_wave_test(): an enemy removed here then counts towards the target in
    // the same frame.
    remove_out_of_area_enemies();
    end_wave_test();
}

// ---- waves ------------------------------------------------------------------------------------------

Routine ZombieFirstLevelSceneManager::wave_start_step(int wave) {
    // The later delay is the same constant that end_wave() puts into TimeTillNextWave; changing
    // one without the other would make the countdown disagree with the start of the wave.
    co_await wait_seconds(wave == 1 ? kFirstWaveDelay : kNextWaveDelay);
    start_wave(wave);
    if (wave > 1) {
        // Wave 1 has no countdown to put away, since only end_wave() switches one on.
        CanCalculateTimeRemain = false;
        if (Text* countdown = TimeTillNextWaveText.get()) countdown->game_object().set_active(false);
    }
    // WaveNumber was moved on when the previous wave ended, so it matches the wave parameter used
    // for the banner.
    set_text_if_set(WaveNumberText, fmt::format("Wave:{}", WaveNumber));
    show_banner_text(WaveStartingText, "WaveStartingText", fmt::format("Starting Wave {}", wave));
    WaveStartingTextAnimationPlay();
}

// Gives each kind in the wave its budget and one spawner, then starts the music. Spawners from
// earlier waves are still running and share the same budget and gate, so it is the gate, not the
// number of spawners, that holds a kind to one copy at a time.
void ZombieFirstLevelSceneManager::start_wave(int wave) {
    // Both the budgets and the music row are looked up by wave number, so a number outside the
    // table stops here.
    if (wave < 1 || wave > kWaveCount) return;
    const WaveBudgets& budgets = wave_budgets(wave);
    for (int k = 0; k < kEnemyKindCount; ++k) {
        if (budgets[static_cast<size_t>(k)] <= 0) continue;
        // Assigned rather than added, so a remainder from an earlier wave does not enlarge this
        // one.
        this->*kind_fields(kind_at(k)).budget = budgets[static_cast<size_t>(k)];
        start_routine(spawner_step(kind_at(k)));
    }
    const char* skipped = "the wave plays without music";
    const std::string field = fmt::format("Wave{}AS", wave);
    if (AudioSource* music = get_or_report(*this, this->*wave_music(wave).source, field, skipped))
        music->play();
}

// Each step hands over to a fresh one, so a spawner never ends: between waves it keeps finding
// its kind's budget empty. The fresh step is younger than the gate step a copy starts, so when
// both are due in one frame the gate opens first and the copy comes on time.
Routine ZombieFirstLevelSceneManager::spawner_step(EnemyKind kind) {
    // The wait comes first, so a wave's new spawner makes its first attempt one interval after the
    // wave starts.
    co_await wait_seconds(kSpawnerInterval);
    const KindFields& f = kind_fields(kind);
    // Both conditions are needed: the budget limits how many copies a wave gets, the gate how
    // quickly they follow each other.
    if (this->*f.budget > 0 && this->*f.gate) spawn(kind);
    start_routine(spawner_step(kind));
}

// Reopens the gate that spawn() closed, after a delay that differs between the drone and the other
// kinds.
Routine ZombieFirstLevelSceneManager::gate_step(EnemyKind kind) {
    co_await wait_seconds(is_drone(kind) ? kDroneGateDelay : kZombieGateDelay);
    this->*kind_fields(kind).gate = true;
}

// Places one copy of the kind's template at a random place with a random scatter. Everything that
// can fail is tested before the gate and the budget are touched, so a skipped spawn costs nothing
// and a later spawner step tries again.
void ZombieFirstLevelSceneManager::spawn(EnemyKind kind) {
    const KindFields& f = kind_fields(kind);
    GameObject* enemy_template =
        get_or_report(*this, this->*f.enemy_template, f.name, "the kind does not spawn");
    if (!enemy_template) return;
    const bool drone = is_drone(kind);
    const std::vector<Ref<GameObject>>& places = drone ? DroneInstantiatePlaces : ZombieInstantiatePlaces;
    const char* places_field = drone ? "DroneInstantiatePlaces" : "ZombieInstantiatePlaces";
    // Drawn from the fixed number of places, not from the length of the list. The size test below
    // turns an index past the end of a short list into null, which is then reported like an unset
    // entry.
    const int place_index = Random::range(0, kSpawnPlaceCount);
    GameObject* place = static_cast<size_t>(place_index) < places.size()
                            ? places[static_cast<size_t>(place_index)].get()
                            : nullptr;
    if (!place) {
        report_missing_once(*this, places_field,
                            fmt::format("{} needs seven places; a spawn there is skipped", places_field));
        return;
    }
    const PlaceScatter& scatter =
        drone ? drone_place_scatter(place_index) : zombie_place_scatter(place_index);
    // Height is scattered for drones only; other kinds keep y at 0 and appear at the height of
    // their place.
    Vec3 offset(0, 0, 0);
    offset.x = static_cast<float>(draw(scatter.x));
    if (drone) offset.y = static_cast<float>(draw(scatter.y));
    offset.z = static_cast<float>(draw(scatter.z));

    GameObject* copy = instantiate(enemy_template, place->position() + offset, place->rotation());
    if (!copy) return;
    // The copy is switched on explicitly, so the template itself may be kept inactive in the
    // scene.
    copy->set_active(true);
    // Remembered for remove_out_of_area_enemies(), which also drops the entry once the object is
    // gone.
    spawned_.emplace_back(copy);
    // The gate closes in the same step that makes the copy, so another spawner of this kind due in
    // the same frame finds it shut. A budget of 3 goes to 2 here; after two more copies it is 0
    // and the spawners idle until a wave fills it again.
    this->*f.gate = false;
    this->*f.budget -= 1;
    start_routine(gate_step(kind));
}

void ZombieFirstLevelSceneManager::end_wave_test() {
    // The last wave leaves WaveNumber where it is, so this flag is what keeps the test from ending
    // the run a second time.
    if (LastWaveHasFinished) return;
    const int wave = WaveNumber;
    // Keeps wave_kill_target() from being asked about a number outside the waves.
    if (wave < 1 || wave > kLastWave) return;
    // At or past the target: two deaths in one frame, or a blast, may step over it.
    if (killedUnitsNumber < wave_kill_target(wave)) return;
    if (wave < kLastWave)
        end_wave(wave);
    else
        end_last_wave();
}

// The order matters, because later steps read what earlier ones set. After wave 3, WaveNumber
// becomes 4, ZombiesLevelUp() takes the stats for wave 4, and WavePassingMoneyReward() subtracts 1
// again to pay for wave 3.
void ZombieFirstLevelSceneManager::end_wave(int wave) {
    log_info("Wave{}Finished", wave);
    TimeTillNextWave = kNextWaveDelay;
    CanCalculateTimeRemain = true;
    WaveNumber = wave + 1;
    // Kills beyond the target are dropped, not carried over. From the next frame on, the test
    // compares this count with the coming wave's target, even while the countdown is still
    // running.
    killedUnitsNumber = 0;
    // Uses the finished wave's number, not WaveNumber, which already points at the coming wave.
    this->*wave_music(wave).can_stop = true;
    ZombiesLevelUp();
    if (Text* countdown = TimeTillNextWaveText.get()) countdown->game_object().set_active(true);
    // Both routines start now and wait out their own delays: one opens the level-up page, the
    // other starts the wave.
    start_routine(wave_start_step(wave + 1));
    start_routine(LevelUpPageOpenDelay());
    show_banner_text(WavePassedText, "WavePassedText", fmt::format("Wave {} Passed", wave));
    WavePassedTextAnimationPlay();
    if (AudioSource* sound = WavePassedAudioSrc.get()) sound->play();
    WavePassingMoneyReward();
}

// Like end_wave(), but with no countdown, level-up page, money reward or next wave. WaveNumber
// stays at the last wave and the end-of-run routine takes over.
void ZombieFirstLevelSceneManager::end_last_wave() {
    log_info("Wave{}Finished", kLastWave);
    killedUnitsNumber = 0;
    this->*wave_music(kLastWave).can_stop = true;
    LastWaveHasFinished = true;
    start_routine(EndGameAfterWinDelay());
    show_banner_text(WavePassedText, "WavePassedText", fmt::format("Wave {} Passed", kLastWave));
    WavePassedTextAnimationPlay();
    if (AudioSource* sound = WavePassedAudioSrc.get()) sound->play();
}

// ---- enemies out of reach ------------------------------------------------------------------------------

bool ZombieFirstLevelSceneManager::outside_playable_area(const GameObject& enemy) const {
    // Tests a box around the centre, axis by axis. The limit itself still counts as inside: with a
    // half extent of 50, an offset of 50 or -50 stays and 50.1 is out.
    const Vec3 d = enemy.position() - PlayableAreaCentre;
    return std::abs(d.x) > PlayableAreaHalfExtents.x || std::abs(d.y) > PlayableAreaHalfExtents.y ||
           std::abs(d.z) > PlayableAreaHalfExtents.z;
}

// An enemy that has left the area the player can reach would keep its wave running for ever: it
// is removed and counted as gone (it pays nothing and is no kill in the run's statistics).
void ZombieFirstLevelSceneManager::remove_out_of_area_enemies() {
    // The check runs at intervals, not every frame, and does not advance while the time scale is
    // 0.
    area_check_timer_ += Time::delta_time();
    if (area_check_timer_ < kOutOfAreaCheckInterval) return;
    area_check_timer_ = 0;
    // Drops references whose object no longer exists. The loop below relies on this, as it uses
    // each enemy without a null test.
    std::erase_if(spawned_, [](const Ref<GameObject>& e) { return !e.get(); });
    for (const Ref<GameObject>& ref : spawned_) {
        GameObject* enemy = ref.get();
        if (!enemy->active_in_hierarchy() || enemy->is_destroying() || !outside_playable_area(*enemy))
            continue;
        // Stays false for an enemy already marked as dead and for an object with neither
        // controller. A dead enemy lying outside the area is therefore left alone and not added to
        // the count here.
        bool alive = false;
        if (auto* z = enemy->get_component<ZombieController>()) alive = !z->ZombieDied && z->DoForOnce;
        if (auto* dr = enemy->get_component<ZombieDroneController>())
            alive = !dr->DroneHasBeenDestroyed && dr->DoForOnce2;
        if (!alive) continue;
        log_info("{}: left the playable area; removed and counted as gone", enemy->path());
        // Sets the flags that the test above reads, so the enemy no longer passes as alive while
        // its removal is pending.
        if (auto* z = enemy->get_component<ZombieController>()) z->ZombieDied = true;
        if (auto* dr = enemy->get_component<ZombieDroneController>()) dr->DroneHasBeenDestroyed = true;
        killedUnitsNumber += 1;
        destroy(enemy);
    }
}

// ---- HUD -------------------------------------------------------------------------------------------------

void ZombieFirstLevelSceneManager::paint_money() {
    const std::string money = fmt::format("${}", float_to_text(MoneyAmount));
    if (Text* text = get_or_report(*this, MoneyText, "MoneyText", "the run money is not shown"))
        text->text = money;
    // The shop's copy of the amount is written only while its page is open.
    if (is_active_if_set(ShopPage)) set_text_if_set(ShopMoneyText, money);
}

void ZombieFirstLevelSceneManager::count_down_next_wave() {
    if (!CanCalculateTimeRemain) return;
    // The text is written before the time is taken off, so the first frame shows the full delay.
    set_text_if_set(TimeTillNextWaveText,
                    fmt::format("Wave {} Starts in:{}", WaveNumber, format_number(TimeTillNextWave, "0")));
    TimeTillNextWave -= Time::delta_time();
    // Held at 0, so the text shows no negative time if the wave's start comes a little later than
    // the countdown's end.
    if (TimeTillNextWave < 0) TimeTillNextWave = 0;
}

// Runs on unscaled time, so the wait for the offer goes on while the game is paused or the
// level-up page is open.
void ZombieFirstLevelSceneManager::count_down_offer() {
    if (!(TimeTillNextZombieShopItemClaim > 0)) return;
    const float t = TimeTillNextZombieShopItemClaim;
    // With 125.7 seconds left, minutes is 2 and seconds is 5, and the text reads 02:05.
    const float minutes = std::floor(t / 60);
    const float seconds = std::floor(std::fmod(t, 60.0f));
    set_text_if_set(TimeTillNextZombieShopItemClaimText,
                    fmt::format("{}:{}", format_number(minutes, "00"), format_number(seconds, "00")));
    TimeTillNextZombieShopItemClaim -= Time::unscaled_delta_time();
    // Landing exactly on 0 ends the wait too; otherwise the offer would never unlock.
    if (TimeTillNextZombieShopItemClaim > 0) return;
    // An overshoot below 0 is cleared, because start_offer_countdown() adds to this value and
    // would otherwise begin short.
    TimeTillNextZombieShopItemClaim = 0;
    if (Text* text = TimeTillNextZombieShopItemClaimText.get()) text->game_object().set_active(false);
    // Looks for the offer currently on show. The first active one is made usable and the loop
    // stops there; inactive offers stay as they are.
    for (const Ref<GameObject>* offer :
         {&ZombieShopSpecialOfferButton2, &ZombieShopSpecialOfferButton3, &ZombieShopSpecialOfferButton4,
          &ZombieShopSpecialOfferButton5, &ZombieShopSpecialOfferButton6, &ZombieShopSpecialOfferButton7,
          &ZombieShopSpecialOfferButton8, &ZombieShopSpecialOfferButton9}) {
        GameObject* o = offer->get();
        if (!o || !o->active_self()) continue;
        if (auto* button = o->get_component<Button>()) button->interactable = true;
        if (auto* anim = o->get_component<Animator>()) anim->set_enabled(true);
        break;
    }
}

// Adds to a wait that is still running: 30 seconds left plus 60 gives 90. The countdown works
// without its text object, only unseen.
void ZombieFirstLevelSceneManager::start_offer_countdown(float seconds) {
    TimeTillNextZombieShopItemClaim += seconds;
    if (Text* text = get_or_report(*this, TimeTillNextZombieShopItemClaimText,
                                   "TimeTillNextZombieShopItemClaimText", "the offer countdown is not shown"))
        text->game_object().set_active(true);
}

// Callers write the label first and then start the animation, so the banner does not come up with
// the previous wave's words.
void ZombieFirstLevelSceneManager::show_banner_text(const Ref<GameObject>& banner, const char* field,
                                                    const std::string& text) {
    GameObject* b = get_or_report(*this, banner, field, "the banner is not shown");
    if (!b) return;
    if (auto* label = b->get_component_in_children<Text>(true)) label->text = text;
}

// An unset banner is passed over quietly, since show_banner_text() has just reported it. The
// object is switched on before the states are played, so its animator is active by then.
void ZombieFirstLevelSceneManager::play_banner(const Ref<GameObject>& banner, const char* first_state,
                                               const char* second_state) {
    GameObject* b = banner.get();
    if (!b) return;
    b->set_active(true);
    play_two_states(b->get_component<Animator>(), first_state, second_state);
}

void ZombieFirstLevelSceneManager::WaveStartingTextAnimationPlay() {
    play_banner(WaveStartingText, "Wave Starting Text Animation", "Wave Starting Text Animation 0");
    start_routine(WaveStartingTextDisableDelay());
}

void ZombieFirstLevelSceneManager::WavePassedTextAnimationPlay() {
    play_banner(WavePassedText, "Wave Passed Text Animation", "Wave Passed Text Animation 0");
    start_routine(WavePassedTextDisableDelay());
}

Routine ZombieFirstLevelSceneManager::WaveStartingTextDisableDelay() {
    // The banner is switched off again after a fixed life, whatever its animation is doing.
    co_await wait_seconds(kBannerLife);
    set_active_if_set(WaveStartingText, false);
}

Routine ZombieFirstLevelSceneManager::WavePassedTextDisableDelay() {
    co_await wait_seconds(kBannerLife);
    set_active_if_set(WavePassedText, false);
}

void ZombieFirstLevelSceneManager::WavePassingMoneyReward() {
    // Relies on end_wave() having moved WaveNumber on. The reward grows with the square of the
    // wave: 10 after wave 1, 90 after wave 3, 1000 after wave 10.
    const int finished = WaveNumber - 1;
    MoneyAmount += static_cast<float>(10 * finished * finished);
    // The animator is looked for from the text upwards, so it may sit on a parent of the label.
    if (Text* text = MoneyText.get())
        play_two_states(text->game_object().get_component_in_parent<Animator>(), "Money Text Animation",
                        "Money Text Animation1");
}

// ---- wave music
// --------------------------------------------------------------------------------------------

// The fades step by the fixed step length once per rendered frame, whatever the frame's length,
// and go on while the time scale is 0.
void ZombieFirstLevelSceneManager::fade_music() {
    // The length of a fade therefore depends on the frame rate. With a fixed step of 0.02, each
    // frame adds 1/600 to fade_in, so a fade from 0 takes 600 frames.
    const float step = Time::fixed_delta_time();
    for (int wave = 1; wave <= kWaveCount; ++wave) {
        const WaveMusic& m = wave_music(wave);
        AudioSource* src = (this->*m.source).get();
        // The exact comparison works because min() below returns kMusicVolume itself once the cap
        // is reached. From then on the source is passed over, until can_stop hands it to the
        // second loop.
        if (!src || this->*m.can_stop || src->volume() == kMusicVolume || !src->is_playing()) continue;
        this->*m.fade_in += step / 12;
        src->set_volume(std::min(kMusicVolume * this->*m.fade_in, kMusicVolume));
        log_info("IncreaseVolume");
    }
    for (int wave = 1; wave <= kWaveCount; ++wave) {
        const WaveMusic& m = wave_music(wave);
        AudioSource* src = (this->*m.source).get();
        // Works on sources whose wave has ended. max() ends at exactly 0, so this comparison also
        // stops the work once the fade is complete.
        if (!src || !(this->*m.can_stop) || src->volume() == 0 || !src->is_playing()) continue;
        this->*m.fade_out += step * kFadeOutPerStep;
        src->set_volume(std::max(kMusicVolume * (1 - this->*m.fade_out), 0.0f));
        // Without the latch, every frame of the fade would start another stop routine.
        if (this->*m.latch) {
            start_routine(AudioSourcesStopDelay());
            this->*m.latch = false;
        }
        log_info("DecreaseVolume");
    }
}

// Stops every wave's source that is playing, not just the faded one. kMusicStopDelay must
// therefore stay shorter than the gap before the next wave, or the new wave's music would be cut
// off as well.
Routine ZombieFirstLevelSceneManager::AudioSourcesStopDelay() {
    co_await wait_seconds(kMusicStopDelay);
    for (int wave = 1; wave <= kWaveCount; ++wave) {
        const WaveMusic& m = wave_music(wave);
        // All latches are set again here, so a later fade can start its own stop routine.
        this->*m.latch = true;
        if (AudioSource* src = (this->*m.source).get(); src && src->is_playing()) src->stop();
    }
}

// ---- end of run and guidance page
// --------------------------------------------------------------------------

Routine ZombieFirstLevelSceneManager::EndGameAfterWinDelay() {
    // After the wait, time stops and the view is blurred, and only then is the EndLoseMenu looked
    // up on its holder object. If either cannot be found, that is reported and the routine ends
    // without opening the page.
    co_await wait_seconds(kEndOfRunDelay);
    Time::set_time_scale(0, "ZombieFirstLevelSceneManager");
    set_main_camera_blur(*this, true);
    GameObject* holder = get_or_report(*this, EndLoseManagerObj, "EndLoseManagerObj", "no score page opens");
    if (!holder) co_return;
    auto* vitals = holder->get_component<EndLoseMenu>();
    if (!vitals) {
        report_missing_component(*this, "EndLoseManagerObj", *holder, "EndLoseMenu", "no score page opens");
        co_return;
    }
    set_active_if_set(vitals->MainControllerCanvas, false);
    set_active_if_set(vitals->ResumeChancePage, true);
    set_active_if_set(vitals->MainPostPro, false);
    set_active_if_set(vitals->PausePostPro, true);
    vitals->GetScores();
}

void ZombieFirstLevelSceneManager::ZombieLevelGuidancePageOpen() {
    set_active_if_set(ZombieLevelGuidancePage, true);
}

void ZombieFirstLevelSceneManager::ZombieLevelGuidancePageClose() {
    set_active_if_set(ZombieLevelGuidancePage, false);
}

// ---- level-up
// ----------------------------------------------------------------------------------------------

// Each stat of a kind's row replaces the template's value; the scene's values hold for wave 1 only.
void ZombieFirstLevelSceneManager::ZombiesLevelUp() {
    // Already the coming wave, since end_wave() moves WaveNumber on before calling this. The stats
    // go onto the templates, so enemies already in the scene keep theirs and copies made from now
    // on get the new ones.
    const int w = WaveNumber;
    for (int k = 0; k < kEnemyKindCount; ++k) {
        const EnemyKind kind = kind_at(k);
        const KindFields& f = kind_fields(kind);
        if (!(this->*f.level_up)) continue;
        GameObject* t = get_or_report(*this, this->*f.enemy_template, f.name, "the kind is not levelled up");
        if (!t) continue;
        const EnemyLevelUpRow& row = enemy_level_up_row(kind);
        if (is_drone(kind)) {
            auto* drone = t->get_component<ZombieDroneController>();
            if (!drone) {
                report_missing_component(*this, f.name, *t, "ZombieDroneController",
                                         "the kind is not levelled up");
                // A template without its controller leaves only its own kind at the old stats; the
                // loop goes on with the others.
                continue;
            }
            drone->DroneHealth = row.health.at(w);
            drone->MinBloodScreenHitAmount = row.min_blood_screen_hit.at(w);
            drone->MaxBloodScreenHitAmount = row.max_blood_screen_hit.at(w);
            drone->MinShieldDamage = row.min_shield_damage.at(w);
            drone->MaxShieldDamage = row.max_shield_damage.at(w);
            continue;
        }
        auto* zombie = t->get_component<ZombieController>();
        if (!zombie) {
            report_missing_component(*this, f.name, *t, "ZombieController", "the kind is not levelled up");
            continue;
        }
        zombie->ZombieHealth = row.health.at(w);
        zombie->MinBloodScreenHitAmount = row.min_blood_screen_hit.at(w);
        zombie->MaxBloodScreenHitAmount = row.max_blood_screen_hit.at(w);
        zombie->MinShieldDamage = row.min_shield_damage.at(w);
        zombie->MaxShieldDamage = row.max_shield_damage.at(w);
        // These two stats are optional in a row; where one is not given, the template keeps its
        // own value.
        if (row.shoot_distance.set) zombie->PoliceZombieShootDistance = row.shoot_distance.at(w);
        // The cast drops the fraction: 37.5 becomes 37.
        if (row.run_chance.set) zombie->ZombieRunChance = static_cast<int>(row.run_chance.at(w));
    }
}

Routine ZombieFirstLevelSceneManager::LevelUpPageOpenDelay() {
    co_await wait_seconds(kLevelUpPageDelay);
    LevelUpPageOpen();
}

void ZombieFirstLevelSceneManager::LevelUpPageOpen() {
    // Time stands still until LevelUpPageClose() sets the scale back to 1, which every pick does
    // through pick().
    Time::set_time_scale(0, "ZombieFirstLevelSceneManager");
    // Maps a multiplier to a bar: 1 is empty, 1.2 fills 0.3 of it, and the bar would be full at
    // about 1.67.
    auto fill = [](const Ref<Image>& bar, float amount) {
        if (Image* image = bar.get()) image->set_fill_amount((amount - 1) * 1.5f);
    };
    fill(HealthAmountBar, PlayerHealthAmount);
    fill(BulletDamageAmountBar, BulletDamageAmount);
    fill(ShieldAmountBar, ShieldAmount);
    // The energy cap is an amount around 100 rather than a multiplier, so it is divided first: a
    // cap of 120 counts as 1.2.
    fill(EnergyAmountBar, Max_EnergyAmount / 100);
    fill(GrenadeDamageAmountBar, GrenadeDamageAmount);
    if (!LevelUpPage)
        report_missing(*this, "LevelUpPage", "time stands still with no page to pick from", LogLevel::Error);
    set_active_if_set(LevelUpPage, true);
    set_active_if_set(MainUI, false);
    set_main_camera_blur(*this, true);
    // WaveNumber is already the coming wave, so passing wave 1 opens entry 1, the second in the
    // list. The range test covers a list that is too short.
    const int entry = WaveNumber - 1;
    if (entry >= 0 && static_cast<size_t>(entry) < WaveLevelUpPages.size())
        set_active_if_set(WaveLevelUpPages[static_cast<size_t>(entry)], true);
    else
        report_missing_once(
            *this, "WaveLevelUpPages",
            fmt::format("WaveLevelUpPages has no entry for wave {}; the page shows no picks", WaveNumber));
}

void ZombieFirstLevelSceneManager::LevelUpPageClose() {
    Time::set_time_scale(1, "ZombieFirstLevelSceneManager");
    set_active_if_set(LevelUpPage, false);
    set_active_if_set(MainUI, true);
    set_main_camera_blur(*this, false);
    // Closes every wave's page, so there is no need to know which one was open, and no old picks
    // show beneath the next page.
    for (const Ref<GameObject>& page : WaveLevelUpPages) set_active_if_set(page, false);
}

namespace {
// Raises `value` by factor / 100 the way the picks do: multiply first, then divide.
void raise(float& value, float factor) {
    // The factor is a percentage of the current value, so repeated picks compound: with 120, a
    // value of 100 becomes 120 and then 144. A factor of 100 changes nothing.
    value = value * factor / 100;
}
}  // namespace

// The common path of all ten picks: apply one raise, then close the page, which lets time run
// again. A new pick that skipped this would leave the game standing still.
void ZombieFirstLevelSceneManager::pick(float factor,
                                        void (ZombieFirstLevelSceneManager::*raise_stat)(float)) {
    (this->*raise_stat)(factor);
    LevelUpPageClose();
}

void ZombieFirstLevelSceneManager::raise_player_health(float factor) {
    // Changes only the multiplier kept here, which also feeds the health bar on the level-up page.
    raise(PlayerHealthAmount, factor);
}

void ZombieFirstLevelSceneManager::raise_bullet_damage(float factor) {
    // The total shown on the level-up bar. Each weapon also holds its own damage, raised by the
    // same factor below, so the two must be changed together.
    raise(BulletDamageAmount, factor);
    const char* skipped = "its damage is not raised";
    // These six keep their damage in an FPSCharacterController field that can be raised directly.
    // A weapon that is not set is reported, and the rest are still raised.
    for (auto [ref, field] :
         {std::pair{&Rifle1Controller, "Rifle1Controller"}, std::pair{&Rifle3Controller, "Rifle3Controller"},
          std::pair{&SniperRifleController, "SniperRifleController"},
          std::pair{&Pistol1Controller, "Pistol1Controller"},
          std::pair{&Pistol2Controller, "Pistol2Controller"}, std::pair{&SMGController, "SMGController"}}) {
        GameObject* o = get_or_report(*this, *ref, field, skipped);
        if (!o) continue;
        if (auto* gun = o->get_component<FPSCharacterController>())
            raise(gun->BulletDamage, factor);
        else
            report_missing_component(*this, field, *o, "FPSCharacterController", skipped);
    }
    // These weapons have other controllers, so they are reached through the RaisableBulletDamage
    // interface and apply the factor themselves.
    for (auto [ref, field] : {std::pair{&ShotGunController, "ShotGunController"},
                              std::pair{&CrossbowController, "CrossbowController"},
                              std::pair{&MachineGunController, "MachineGunController"}}) {
        GameObject* o = get_or_report(*this, *ref, field, skipped);
        if (!o) continue;
        if (auto* weapon = o->get_component<RaisableBulletDamage>())
            weapon->raise_damage(factor);
        else
            report_missing_component(*this, field, *o, "a weapon with BulletDamage", skipped);
    }
}

void ZombieFirstLevelSceneManager::raise_shield(float factor) {
    if (GameObject* o =
            get_or_report(*this, EndLoseManagerObj, "EndLoseManagerObj", "the shield is not raised")) {
        if (auto* vitals = o->get_component<EndLoseMenu>()) {
            // Raises the capacity of the shield, not the shield the player has left.
            raise(vitals->Max_Player_Shield, factor);
            vitals->ShieldDamage();  // the bar shows the shield against its new capacity
        } else
            report_missing_component(*this, "EndLoseManagerObj", *o, "EndLoseMenu",
                                     "the shield is not raised");
    }
    // Stands outside the lookup, so the multiplier behind the bar rises even when no EndLoseMenu
    // was found.
    raise(ShieldAmount, factor);
}

void ZombieFirstLevelSceneManager::raise_energy_cap(float factor) {
    // Only the cap grows; the energy the player holds now is left as it is.
    raise(Max_EnergyAmount, factor);
}

void ZombieFirstLevelSceneManager::raise_grenade_damage(float factor) {
    // Raises the damage on the template, so grenades made from it later carry the new value. A
    // template without its component is passed over quietly, as set_base_blast_damage() has
    // already reported it at the start of the run.
    if (GameObject* g = get_or_report(*this, GrenadePrefab, "GrenadePrefab", "grenade damage is not raised"))
        if (auto* blast = g->get_component<GrenadeExplosion>()) raise(blast->GrenadeDamage, factor);
    if (GameObject* s = get_or_report(*this, GrenadeLauncherBulletPrefab, "GrenadeLauncherBulletPrefab",
                                      "launcher damage is not raised"))
        if (auto* blast = s->get_component<ZombieGrenadeLauncherBullet>()) {
            // Shells keep a separate damage value against drones; both rise by the same factor, so
            // their ratio holds.
            raise(blast->GrenadeLauncherDamage, factor);
            raise(blast->GrenadeLauncherDroneDamage, factor);
        }
    raise(GrenadeDamageAmount, factor);
}

// Each stat has two handlers that differ only in the factor, normal or special. They take no
// arguments and are registered by name in reflect(), so a renamed or new handler has to be changed
// there too.
void D::HeartAmountIncrease() {
    pick(kPickFactor, &D::raise_player_health);
}
void D::HeartAmountIncreaseSpecial() {
    pick(kSpecialPickFactor, &D::raise_player_health);
}
void D::BulletDamageAmountIncrease() {
    pick(kPickFactor, &D::raise_bullet_damage);
}
void D::BulletDamageAmountIncreaseSpecial() {
    pick(kSpecialPickFactor, &D::raise_bullet_damage);
}
void D::ShieldAmountIncrease() {
    pick(kPickFactor, &D::raise_shield);
}
void D::ShieldAmountIncreaseSpecial() {
    pick(kSpecialPickFactor, &D::raise_shield);
}
void D::EnergyAmountIncrease() {
    pick(kPickFactor, &D::raise_energy_cap);
}
void D::EnergyAmountIncreaseSpecial() {
    pick(kSpecialPickFactor, &D::raise_energy_cap);
}
void D::GrenadeDamageAmountIncrease() {
    pick(kPickFactor, &D::raise_grenade_damage);
}
void D::GrenadeDamageAmountIncreaseSpecial() {
    pick(kSpecialPickFactor, &D::raise_grenade_damage);
}

// ---- reflection
// --------------------------------------------------------------------------------------------

void ZombieFirstLevelSceneManager::reflect(TypeBuilder<ZombieFirstLevelSceneManager>& t) {
    // Run state comes first, then the fields of each kind, the scene references, the music of each
    // wave and the callable methods.
    FPS_FIELD(t, WaveNumber);
    FPS_FIELD(t, killedUnitsNumber);
    FPS_FIELD(t, LastWaveHasFinished);
    FPS_FIELD(t, TimeTillNextWave);
    FPS_FIELD(t, CanCalculateTimeRemain);
    FPS_FIELD(t, KilledZombiesNumber);
    FPS_FIELD(t, HeadShotKilledZombiesNumber);
    FPS_FIELD(t, DestroyedDronesNumber);
    FPS_FIELD(t, MoneyAmount);
    FPS_FIELD(t, PlayerHealthAmount);
    FPS_FIELD(t, BulletDamageAmount);
    FPS_FIELD(t, ShieldAmount);
    FPS_FIELD(t, GrenadeDamageAmount);
    FPS_FIELD(t, EnergyAmount);
    FPS_FIELD(t, Max_EnergyAmount);
    FPS_FIELD(t, AmmoIsFull);
    FPS_FIELD(t, TimeTillNextZombieShopItemClaim);

// Pastes the registrations for one kind together from its name. The gate routine is named after
// Gate rather than Kind, and this is the only expansion of the list in this file that uses that
// second argument.
#define FPS_KIND_REFLECT(Kind, Gate)                                      \
    FPS_FIELD(t, Kind);                                                   \
    FPS_FIELD(t, Kind##NumberCanInstantiate);                             \
    FPS_FIELD(t, Kind##CanInstantiate);                                   \
    FPS_FIELD(t, Kind##CanLevelUp);                                       \
    t.routine(#Kind "Instantiate", &D::KindInstantiate<EnemyKind::Kind>); \
    t.routine(#Gate "CanInstantiateActive", &D::KindCanInstantiateActive<EnemyKind::Kind>);
    FPS_ZOMBIE_ENEMY_KINDS(FPS_KIND_REFLECT)
#undef FPS_KIND_REFLECT

    FPS_FIELD(t, ZombieInstantiatePlaces);
    FPS_FIELD(t, DroneInstantiatePlaces);
    FPS_FIELD(t, PlayableAreaCentre);
    FPS_FIELD(t, PlayableAreaHalfExtents);
    FPS_FIELD(t, GrenadePrefab);
    FPS_FIELD(t, GrenadeLauncherBulletPrefab);
    FPS_FIELD(t, Rifle1Controller);
    FPS_FIELD(t, Rifle3Controller);
    FPS_FIELD(t, SniperRifleController);
    FPS_FIELD(t, Pistol1Controller);
    FPS_FIELD(t, Pistol2Controller);
    FPS_FIELD(t, SMGController);
    FPS_FIELD(t, ShotGunController);
    FPS_FIELD(t, CrossbowController);
    FPS_FIELD(t, MachineGunController);
    FPS_FIELD(t, EndLoseManagerObj);
    FPS_FIELD(t, LevelUpPage);
    FPS_FIELD(t, MainUI);
    FPS_FIELD(t, WaveLevelUpPages);
    FPS_FIELD(t, HealthAmountBar);
    FPS_FIELD(t, BulletDamageAmountBar);
    FPS_FIELD(t, ShieldAmountBar);
    FPS_FIELD(t, EnergyAmountBar);
    FPS_FIELD(t, GrenadeDamageAmountBar);
    FPS_FIELD(t, MoneyText);
    FPS_FIELD(t, ShopMoneyText);
    FPS_FIELD(t, ShopPage);
    FPS_FIELD(t, WaveNumberText);
    FPS_FIELD(t, TimeTillNextWaveText);
    FPS_FIELD(t, TimeTillNextZombieShopItemClaimText);
    FPS_FIELD(t, ZombieShopSpecialOfferButton2);
    FPS_FIELD(t, ZombieShopSpecialOfferButton3);
    FPS_FIELD(t, ZombieShopSpecialOfferButton4);
    FPS_FIELD(t, ZombieShopSpecialOfferButton5);
    FPS_FIELD(t, ZombieShopSpecialOfferButton6);
    FPS_FIELD(t, ZombieShopSpecialOfferButton7);
    FPS_FIELD(t, ZombieShopSpecialOfferButton8);
    FPS_FIELD(t, ZombieShopSpecialOfferButton9);
    FPS_FIELD(t, WaveStartingText);
    FPS_FIELD(t, WavePassedText);
    FPS_FIELD(t, WavePassedAudioSrc);
    FPS_FIELD(t, ZombieLevelGuidancePage);

// For wave 3 this registers Wave3AS, Wave3ASCanStop and DoForOnce3, the method Wave3Start and the
// routine Wave3StartDelay. The names of the two fade fields cannot be formed from the number, so
// the list passes them in.
#define FPS_WAVE_REFLECT(N, FadeIn, FadeOut)       \
    FPS_FIELD(t, Wave##N##AS);                     \
    FPS_FIELD(t, Wave##N##ASCanStop);              \
    FPS_FIELD(t, FadeIn);                          \
    FPS_FIELD(t, FadeOut);                         \
    FPS_FIELD(t, DoForOnce##N);                    \
    t.method("Wave" #N "Start", &D::WaveStart<N>); \
    t.routine("Wave" #N "StartDelay", &D::WaveStartDelay<N>);
    FPS_ZOMBIE_WAVE_MUSIC(FPS_WAVE_REFLECT)
#undef FPS_WAVE_REFLECT

    FPS_METHOD(t, ZombiesLevelUp);
    FPS_ROUTINE(t, LevelUpPageOpenDelay);
    FPS_METHOD(t, LevelUpPageOpen);
    FPS_METHOD(t, LevelUpPageClose);
    FPS_METHOD(t, HeartAmountIncrease);
    FPS_METHOD(t, HeartAmountIncreaseSpecial);
    FPS_METHOD(t, BulletDamageAmountIncrease);
    FPS_METHOD(t, BulletDamageAmountIncreaseSpecial);
    FPS_METHOD(t, ShieldAmountIncrease);
    FPS_METHOD(t, ShieldAmountIncreaseSpecial);
    FPS_METHOD(t, EnergyAmountIncrease);
    FPS_METHOD(t, EnergyAmountIncreaseSpecial);
    FPS_METHOD(t, GrenadeDamageAmountIncrease);
    FPS_METHOD(t, GrenadeDamageAmountIncreaseSpecial);
    FPS_METHOD(t, WaveStartingTextAnimationPlay);
    FPS_METHOD(t, WavePassedTextAnimationPlay);
    FPS_ROUTINE(t, WaveStartingTextDisableDelay);
    FPS_ROUTINE(t, WavePassedTextDisableDelay);
    FPS_METHOD(t, WavePassingMoneyReward);
    FPS_ROUTINE(t, AudioSourcesStopDelay);
    FPS_ROUTINE(t, EndGameAfterWinDelay);
    FPS_METHOD(t, ZombieLevelGuidancePageOpen);
    FPS_METHOD(t, ZombieLevelGuidancePageClose);
}
FPS_REGISTER_COMPONENT(ZombieFirstLevelSceneManager)

namespace {

// Counts the entries that point to an object, not the length of the list: eight entries with two
// of them empty count as 6.
size_t set_entries(const std::vector<Ref<GameObject>>& list) {
    return static_cast<size_t>(
        std::count_if(list.begin(), list.end(), [](const Ref<GameObject>& r) { return r.get(); }));
}

// What a run cannot do without: a template per kind, seven places per list, a level-up entry per
// wave. The scene fills in the rest (weapons, player-vitals object, shop) around the prefab.
[[maybe_unused]] const bool content_checks_registered = register_content_check<ZombieFirstLevelSceneManager>(
    [](const ZombieFirstLevelSceneManager& d, std::vector<std::string>& broken) {
        // Every problem is added to the list and the check carries on, so one run of it shows all
        // that has to be corrected in the prefab.
        for (int k = 0; k < kEnemyKindCount; ++k) {
            const char* name = kKindNames[k];
            if (!(d.*kKindTemplates[k]).get())
                broken.push_back(fmt::format("{}: the kind's template is not set", name));
        }
        if (set_entries(d.ZombieInstantiatePlaces) < kSpawnPlaceCount)
            broken.emplace_back("ZombieInstantiatePlaces: needs at least seven places");
        if (set_entries(d.DroneInstantiatePlaces) < kSpawnPlaceCount)
            broken.emplace_back("DroneInstantiatePlaces: needs at least seven places");
        if (set_entries(d.WaveLevelUpPages) < static_cast<size_t>(kWaveCount))
            broken.emplace_back("WaveLevelUpPages: needs an entry for each of the twenty waves");
        // The countdown's end makes the waiting offer usable and sets its animator going.
        const Ref<GameObject> ZombieFirstLevelSceneManager::*offers[] = {
            &ZombieFirstLevelSceneManager::ZombieShopSpecialOfferButton2,
            &ZombieFirstLevelSceneManager::ZombieShopSpecialOfferButton3,
            &ZombieFirstLevelSceneManager::ZombieShopSpecialOfferButton4,
            &ZombieFirstLevelSceneManager::ZombieShopSpecialOfferButton5,
            &ZombieFirstLevelSceneManager::ZombieShopSpecialOfferButton6,
            &ZombieFirstLevelSceneManager::ZombieShopSpecialOfferButton7,
            &ZombieFirstLevelSceneManager::ZombieShopSpecialOfferButton8,
            &ZombieFirstLevelSceneManager::ZombieShopSpecialOfferButton9};
        for (std::size_t i = 0; i < std::size(offers); ++i) {
            // The offers begin at button 2, so index 0 is ZombieShopSpecialOfferButton2; this is
            // why the messages print i + 2.
            const GameObject* offer = (d.*offers[i]).get();
            if (!offer) continue;  // the scene sets them around the prefab
            if (!offer->get_component<Button>())
                broken.push_back(
                    fmt::format("ZombieShopSpecialOfferButton{}: '{}' has no button", i + 2, offer->name()));
            if (!offer->get_component<Animator>())
                broken.push_back(fmt::format("ZombieShopSpecialOfferButton{}: '{}' has no animator", i + 2,
                                             offer->name()));
        }
    });

}  // namespace

// Finds the manager through its scene tag, for components that hold no reference to it. Returns
// null when there is none, after reporting the caller's consequence once, so callers must test the
// result.
ZombieFirstLevelSceneManager* find_run_director(const Component& reporter, std::string_view consequence) {
    auto* d = find_tagged<ZombieFirstLevelSceneManager>(tags::SceneManager);
    if (!d) report_missing_once(reporter, tags::SceneManager, consequence);
    return d;
}

}  // namespace fps
