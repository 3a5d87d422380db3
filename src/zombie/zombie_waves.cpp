/*
 * Holds the constant tables behind the wave, scatter and level-up lookups, together with the small
 * functions that index them. Wave numbers start at 1 and are shifted down by one, while places and
 * enemy kinds index their tables directly. The rows are positional, so the columns of a wave and
 * the rows of the level-up table must keep the order of EnemyKind. A wave outside the table yields
 * all-zero budgets, but a place or kind outside its table makes at() throw std::out_of_range. The
 * returned references point at constants that live as long as the program.
 */
#include "zombie/zombie_waves.h"

#include <cstddef>

namespace fps {

namespace {

// Per wave, in kind order: SZ1 SZ2 SZ3 SZ4 SZ5 SZ6 police soldier butcher flamer drone.
constexpr std::array<WaveBudgets, kWaveCount> kWaves{{
    {6, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0},   // 1
    {6, 6, 6, 0, 0, 0, 0, 0, 0, 0, 0},   // 2
    {5, 5, 5, 5, 0, 0, 0, 0, 0, 0, 0},   // 3
    {3, 3, 3, 3, 0, 0, 8, 0, 0, 0, 0},   // 4
    {0, 0, 0, 0, 0, 0, 0, 0, 12, 0, 0},  // 5: butchers only
    {3, 3, 3, 3, 0, 0, 4, 0, 4, 0, 0},   // 6
    {3, 3, 3, 3, 3, 0, 3, 0, 2, 0, 0},   // 7
    {0, 0, 0, 0, 0, 0, 8, 8, 0, 0, 0},   // 8
    {0, 0, 0, 0, 0, 0, 7, 7, 4, 0, 0},   // 9
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 12},  // 10: drones only
    {2, 2, 2, 2, 2, 0, 2, 2, 2, 3, 0},   // 11
    {2, 2, 2, 2, 2, 0, 2, 2, 3, 3, 6},   // 12
    {2, 2, 2, 2, 2, 0, 2, 2, 3, 3, 6},   // 13
    {2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 6},   // 14
    {0, 0, 0, 0, 0, 0, 0, 5, 6, 4, 10},  // 15
    {2, 0, 2, 0, 2, 0, 5, 0, 5, 3, 8},   // 16
    {0, 2, 0, 2, 0, 2, 0, 5, 6, 3, 8},   // 17
    {0, 0, 0, 0, 0, 0, 5, 5, 6, 4, 10},  // 18
    {2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 6},   // 19
    {2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 6},   // 20
}};

// The last three places have empty braces, which leave the ranges at 0 to 0, so zombies there get
// no scatter.
constexpr std::array<PlaceScatter, kSpawnPlaceCount> kZombieScatter{{
    {{-6, 5}, {0, 0}, {-6, 5}},
    {{-2, 1}, {0, 0}, {-2, 1}},
    {{-3, 2}, {0, 0}, {-3, 2}},
    {{-4, 3}, {0, 0}, {-4, 3}},
    {},
    {},
    {},
}};

constexpr PlaceScatter kDroneWide{{-45, 44}, {-20, 19}, {-45, 44}};
constexpr std::array<PlaceScatter, kSpawnPlaceCount> kDroneScatter{{
    kDroneWide,
    {{-60, 59}, {-20, 19}, {-60, 59}},
    kDroneWide,
    kDroneWide,
    kDroneWide,
    kDroneWide,
    kDroneWide,
}};

// Marks the stat as set, so it counts even with a zero offset: lin(1, 4).at(3) is 7.
constexpr WaveStat lin(float slope, float offset) {
    return WaveStat{true, slope, offset};
}
constexpr WaveStat kUnset{};

// Values follow the field order of EnemyLevelUpRow. For wave 10 this row gives health 14, shield
// damage 13 to 20 and run chance 60.
constexpr EnemyLevelUpRow kSimpleRow{lin(1, 4),  lin(0.01f, 0.1f), lin(0.012f, 0.15f), lin(0.8f, 5),
                                     lin(1, 10), kUnset,           lin(1, 50)};
constexpr std::array<EnemyLevelUpRow, kEnemyKindCount> kLevelUp{{
    kSimpleRow,
    kSimpleRow,
    kSimpleRow,
    kSimpleRow,
    kSimpleRow,
    kSimpleRow,
    // police
    {lin(1, 7), lin(0.008f, 0.04f), lin(0.011f, 0.08f), lin(0.4f, 10), lin(0.6f, 15), lin(0.8f, 25),
     lin(1, 50)},
    // soldier
    {lin(1, 12), lin(0.008f, 0.08f), lin(0.012f, 0.1f), lin(0.6f, 10), lin(0.8f, 15), lin(1.2f, 25),
     lin(1, 50)},
    // butcher
    {lin(1, 15), lin(0.004f, 0.15f), lin(0.006f, 0.25f), lin(1, 5), lin(1.5f, 10), kUnset, lin(1, 50)},
    // flamer
    {lin(1, 6), lin(0.004f, 0.01f), lin(0.006f, 0.02f), lin(0.4f, 1), lin(0.6f, 5), kUnset, lin(1, 50)},
    // drone
    {lin(1, 8), lin(0.0005f, 0), lin(0.001f, 0), lin(0.1f, 0.01f), lin(0.2f, 0.02f), kUnset, kUnset},
}};

constexpr WaveBudgets kNoWave{};

}  // namespace

const WaveBudgets& wave_budgets(int wave) {
    if (wave < 1 || wave > kWaveCount) return kNoWave;
    return kWaves[static_cast<std::size_t>(wave - 1)];
}

// Wave 4 gives 3 + 3 + 3 + 3 + 8 = 20.
int32_t wave_kill_target(int wave) {
    int32_t sum = 0;
    for (int32_t n : wave_budgets(wave)) sum += n;
    return sum;
}

const PlaceScatter& zombie_place_scatter(int place) {
    return kZombieScatter.at(static_cast<std::size_t>(place));
}

const PlaceScatter& drone_place_scatter(int place) {
    return kDroneScatter.at(static_cast<std::size_t>(place));
}

const EnemyLevelUpRow& enemy_level_up_row(EnemyKind kind) {
    return kLevelUp.at(static_cast<std::size_t>(kind));
}

}  // namespace fps
