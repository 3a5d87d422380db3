#pragma once
// The zombie run's fixed content: the eleven enemy kinds, the twenty waves and what each one
// sends, the spawn places' scatter, and the enemy stats each wave end writes into the templates.
// The director reads every wave the same way from these tables.

#include <array>
#include <cstdint>

namespace fps {

// The enemy kinds, always in this order.
enum class EnemyKind : int {
    SimpleZombie1,
    SimpleZombie2,
    SimpleZombie3,
    SimpleZombie4,
    SimpleZombie5,
    SimpleZombie6,
    PoliceZombie,
    SoldierZombie,
    ButcherZombie,
    FlamerZombie,
    DroneEnemy,
};
inline constexpr int kEnemyKindCount = 11;
inline constexpr int kWaveCount = 20;

// How many of each kind a wave sends (its spawn budgets), in kind order. 0: the kind is not in
// the wave and gets no spawner.
using WaveBudgets = std::array<int32_t, kEnemyKindCount>;

// Wave `wave` (1 to 20).
const WaveBudgets& wave_budgets(int wave);
// The kills that end wave `wave`: the sum of its budgets. 0 outside 1 to 20.
int32_t wave_kill_target(int wave);

// The scatter around a spawn place: whole numbers from `min` to `max`, both included, drawn per
// axis. Zombies stand on the place's height.
struct ScatterRange {
    int min = 0;
    int max = 0;
};
struct PlaceScatter {
    ScatterRange x, y, z;
};
inline constexpr int kSpawnPlaceCount = 7;
const PlaceScatter& zombie_place_scatter(int place);
const PlaceScatter& drone_place_scatter(int place);

// A stat written at a wave end: slope * W + offset for the new wave number W, in single
// precision. A row leaves a stat alone where `set` is false.
struct WaveStat {
    bool set = false;
    float slope = 0;
    float offset = 0;
    float at(int wave) const { return slope * static_cast<float>(wave) + offset; }
};
struct EnemyLevelUpRow {
    WaveStat health;  // ZombieHealth, or DroneHealth for the drone
    WaveStat min_blood_screen_hit;
    WaveStat max_blood_screen_hit;
    WaveStat min_shield_damage;
    WaveStat max_shield_damage;
    WaveStat shoot_distance;  // police and soldier zombies only
    WaveStat run_chance;      // zombies only; a whole number
};
const EnemyLevelUpRow& enemy_level_up_row(EnemyKind kind);

}  // namespace fps
