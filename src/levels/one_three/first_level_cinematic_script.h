#pragma once
// The lighting of level one's opening cinematic. The scene keeps the lighting authored in it
// unless the saved "FirstLevelCinematic" reads exactly "On" when the script starts: then it sets
// the cinematic's ambient light, fog and sky. Nothing in the game writes that key today, so the
// authored lighting is what plays. The cast, vehicles, shot list and the level four cinematic
// scene are kept as references for the cinematic's authoring; only the sky is used here.

#include "platform/core/core.h"
#include "platform/render/render_state.h"

namespace fps {

class FirstLevelCinematicScript : public Component {
public:
    static constexpr float kFogDensity = 0.0007f;

    Ref<GameObject> FirstLevelCinematicMainSoldier;
    Ref<GameObject> FirstLevelCinematicFriendSoldier;
    Ref<GameObject> FirstLevelCinematicBotSoldier;
    Ref<GameObject> FirstLevelCinematicBotSoldier2;
    Ref<GameObject> FirstLevelCinematicCommanderSoldier;
    Ref<GameObject> FirstLevelCinematicMilitaryTruck;
    Ref<GameObject> FirstLevelCinematicMilitaryTruck2;
    Ref<GameObject> FirstLevelCinematicJeep;
    Ref<GameObject> FirstLevelCinematicShotList;
    Ref<GameObject> FourthLevelCinematicScene;
    AssetRef<Material> SkyFirstLevelCinematic;

    void start() override;

    static void reflect(TypeBuilder<FirstLevelCinematicScript>& t);
};

}  // namespace fps
