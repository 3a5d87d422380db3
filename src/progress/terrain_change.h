#pragma once
// Switches between two terrains by a toggle: while it is on the first one shows, otherwise the
// second. Checked every frame.

#include "platform/core/core.h"

namespace fps {

class Toggle;

class TerrainChange : public Component {
public:
    Ref<GameObject> Terrain1, Terrain2;
    Ref<Toggle> TerrainChangeToggle;

    void update() override;

    static void reflect(TypeBuilder<TerrainChange>& t);
};

}  // namespace fps
