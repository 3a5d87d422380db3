#pragma once
// Level three's view-cone soldier (the general carries it too). Its deaths are counted by the
// level's director on ThirdLevelSceneManagerObj; an alert soldier other than the general clears
// level three's stealth flag.

#include "combat/view_cone_soldier.h"

namespace fps {

class ThirdLevelEnemy : public ViewConeSoldier {
public:
    ThirdLevelEnemy();

    Ref<GameObject> ThirdLevelSceneManagerObj;  // carries the director that counts the dead

    static void reflect(TypeBuilder<ThirdLevelEnemy>& t);

protected:
    bool is_comrade(const GameObject& object) const override;
    void count_death(bool after_latch) override;
    void clear_stealth_flag(EndLoseMenu& vitals) override;
};

}  // namespace fps
