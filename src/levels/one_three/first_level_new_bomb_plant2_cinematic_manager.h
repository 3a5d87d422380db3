#pragma once
// The animation events of the second bomb plant: the soldiers go, the fog thickens in two steps
// and the terrain's base map is drawn further out.

#include "platform/core/core.h"

namespace fps {

class FirstLevelNewBombPlant2CinematicManager : public Component {
public:
    Ref<GameObject> Enemies;
    Ref<GameObject> TerrainObj;

    void EnemiesDeactive();
    void FogDensity003();
    void FogDensity005();
    void TerrainSettingChange();  // base-map distance 250

    static void reflect(TypeBuilder<FirstLevelNewBombPlant2CinematicManager>& t);
};

}  // namespace fps
