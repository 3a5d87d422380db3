#pragma once
// Level one's view-cone soldier. The guards marked LastEnemyNearAirPlane count for the ally's
// objective of clearing the airplane; an alert soldier clears level one's stealth flag, the
// general included; a dead body is hidden after 30 seconds.

#include "combat/view_cone_soldier.h"

namespace fps {

class ThirdLevelEnemyFirstLevelNew : public ViewConeSoldier {
public:
    ThirdLevelEnemyFirstLevelNew();

    bool LastEnemyNearAirPlane = false;
    Ref<GameObject> FriendSoldierObj;  // the ally, who counts the airplane guards

    static void reflect(TypeBuilder<ThirdLevelEnemyFirstLevelNew>& t);

protected:
    bool is_comrade(const GameObject& object) const override;
    void count_death(bool after_latch) override;
    void clear_stealth_flag(EndLoseMenu& vitals) override;
};

}  // namespace fps
