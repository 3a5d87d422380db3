#pragma once
// Level two's rifle-soldier spawner. Each of its two slots makes a copy of its template at its
// place, then rests a whole 6 to 9 s before the next; both slots may spawn in one frame. There is
// no limit: it spawns for as long as its object is active.

#include "platform/core/core.h"

namespace fps {

class TankLevelInstantiate : public Component {
public:
    Ref<GameObject> Place1;
    Ref<GameObject> Place2;
    Ref<GameObject> Place3;  // kept for the scenes that set it; not used
    Ref<GameObject> Soldier1;
    Ref<GameObject> Soldier2;
    bool CanInstantiate1 = true;
    bool CanInstantiate2 = true;
    bool CanInstantiate3 = true;  // not used

    void awake() override;
    void update() override;

    static void reflect(TypeBuilder<TankLevelInstantiate>& t);

private:
    void spawn(const Ref<GameObject>& soldier, const Ref<GameObject>& place, const char* field, bool& free);
    Routine Rest(int slot);
};

}  // namespace fps
