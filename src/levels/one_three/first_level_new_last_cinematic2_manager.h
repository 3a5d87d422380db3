#pragma once
// The animation events of level one's last cinematic: the fog and the terrain's base map.

#include "platform/core/core.h"

namespace fps {

class FirstLevelNewLastCinematic2Manager : public Component {
public:
    Ref<GameObject> TerrainObj;

    void Fog0035Density();
    void TerrainSettingChange();  // base-map distance 200

    static void reflect(TypeBuilder<FirstLevelNewLastCinematic2Manager>& t);
};

}  // namespace fps
