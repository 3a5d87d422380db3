#pragma once
// Level one's ally soldier, who guides the player. For now it holds what the soldiers and the
// player's gun write: the count of dead airplane guards and the name of the body part the last
// hit of a level-one soldier struck.

#include "combat/shot_targets.h"
#include "combat/soldier_death_counter.h"
#include "platform/core/core.h"

#include <string>

namespace fps {

class FirstLevelNewFriendNav : public Component, public SoldierDeathCounter, public AllyHitReport {
public:
    std::string BulletHitPointName;

    void report_bullet_hit_point(const std::string& part_name) override { BulletHitPointName = part_name; }
    int DeadLastEnemiesNumberNearAirplane = 0;

    void count_soldier_death() override { DeadLastEnemiesNumberNearAirplane += 1; }

    static void reflect(TypeBuilder<FirstLevelNewFriendNav>& t);
};

}  // namespace fps
