#pragma once
// The cover spawners of levels five and two. A spawner has three slots, each with a spawn point
// (`Places`), a soldier template (`Soldiers`, switched off in the scene) and three cover points
// (`Covers`, `Covers2`, `Covers3`). Every second of game time it handles slots 1, 2 and 3 in
// turn: a slot spawns while its cooldown has run out, it is in use (`Soldier1RunToCover`, ...),
// the spawner's budget (`MaxEnemiesCanInstantiate`, over all slots) is above 0 and one of its
// cover points is free. The copy is switched on at the spawn point and sent to the last free
// cover point of the slot's list; the budget falls by one and the slot's cooldown starts.
// Switching the spawner's object off ends its poll and cooldowns for good.
//
// The two spawners differ only in the soldier they send and their cooldown:
//   FifthLevelEnemyInstantiateManager   cover shooters (FifthLevelEnemyAI), a cooldown drawn
//                                       between EnemyRandomInstantiateTime1 and ...Time2 seconds
//   FifthLevelEnemyInstantiateManager2  hunting soldiers (FifthLevelEnemy), 6, 7 or 8 seconds

#include "platform/core/core.h"

#include <vector>

namespace fps {

class CoverSpawner : public Component {
public:
    static constexpr float kPollPeriod = 1;

    std::vector<Ref<GameObject>> Places = std::vector<Ref<GameObject>>(3);
    std::vector<Ref<GameObject>> Soldiers = std::vector<Ref<GameObject>>(3);
    std::vector<Ref<GameObject>> Covers = std::vector<Ref<GameObject>>(3);
    std::vector<Ref<GameObject>> Covers2 = std::vector<Ref<GameObject>>(3);
    std::vector<Ref<GameObject>> Covers3 = std::vector<Ref<GameObject>>(3);
    std::vector<Ref<GameObject>> Targets;  // the scene lists them; the spawner does not use them
    bool CanInstantiate1 = true;
    bool CanInstantiate2 = true;
    bool CanInstantiate3 = true;
    bool Soldier1RunToCover = false;
    bool Soldier2RunToCover = false;
    bool Soldier3RunToCover = false;
    int MaxEnemiesCanInstantiate = 0;

    void start() override;
    Routine Wait4();
    Routine wait();
    Routine wait2();
    Routine wait3();

    // Every cover point the spawner's slots list, in slot order.
    std::vector<const GameObject*> cover_points() const;

    // What tells the two spawners apart.
    struct Kind {
        const char* soldier;  // the soldier component's name, for the log
        // Gives the copy its cover point; false when the copy has no such soldier.
        bool (*send_to_cover)(GameObject& copy, GameObject& cover);
        float (*cooldown)(const CoverSpawner& spawner);
    };

protected:
    explicit CoverSpawner(const Kind& kind) : kind_(kind) {}

    template <typename C>
    static void reflect_slots(TypeBuilder<C>& t);

private:
    void handle_slot(int slot);
    Routine cooldown(int slot);

    const Kind& kind_;
};

class FifthLevelEnemyInstantiateManager : public CoverSpawner {
public:
    FifthLevelEnemyInstantiateManager();

    float EnemyRandomInstantiateTime1 = 0;
    float EnemyRandomInstantiateTime2 = 0;

    static void reflect(TypeBuilder<FifthLevelEnemyInstantiateManager>& t);
};

class FifthLevelEnemyInstantiateManager2 : public CoverSpawner {
public:
    FifthLevelEnemyInstantiateManager2();

    static void reflect(TypeBuilder<FifthLevelEnemyInstantiateManager2>& t);
};

template <typename C>
void CoverSpawner::reflect_slots(TypeBuilder<C>& t) {
    FPS_FIELD(t, Places);
    FPS_FIELD(t, Soldiers);
    FPS_FIELD(t, Covers);
    FPS_FIELD(t, Covers2);
    FPS_FIELD(t, Covers3);
    FPS_FIELD(t, Targets);
    FPS_FIELD(t, CanInstantiate1);
    FPS_FIELD(t, CanInstantiate2);
    FPS_FIELD(t, CanInstantiate3);
    FPS_FIELD(t, Soldier1RunToCover);
    FPS_FIELD(t, Soldier2RunToCover);
    FPS_FIELD(t, Soldier3RunToCover);
    FPS_FIELD(t, MaxEnemiesCanInstantiate);
    FPS_ROUTINE(t, Wait4);
    FPS_ROUTINE(t, wait);
    FPS_ROUTINE(t, wait2);
    FPS_ROUTINE(t, wait3);
}

}  // namespace fps
