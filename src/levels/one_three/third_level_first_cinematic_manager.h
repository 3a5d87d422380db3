#pragma once
// Level three's opening cinematic, played when the scene starts. It moves the grass, the trees
// and the wind with the shots, pauses the cigarette smoke at 21 s, and at 43 s hands over: the
// cinematic's content is destroyed, the player's controller, camera and listener come on, the
// director and the mission board cylinder are switched on, and 2 s later the main canvas.

#include "platform/core/core.h"
#include "platform/data/asset.h"

namespace fps {

class Material;
class ParticleSystem;

class ThirdLevelFirstCinematicManager : public Component {
public:
    Ref<ParticleSystem> CigaretteParticle;
    Ref<GameObject> TerrainObj;
    AssetRef<Material> BranchesMaterialWithWind;
    AssetRef<Material> FrondsMaterialWithWind;
    Ref<GameObject> WindZoneObj;
    Ref<GameObject> ThirdLevelFirstCinematic;
    Ref<GameObject> CinematicCamera;
    Ref<GameObject> MainCharacter;
    Ref<GameObject> MainCanvas;
    Ref<GameObject> PlayerCinematic;
    Ref<GameObject> EnemyCinematic;
    Ref<GameObject> EnemyCinematic1;
    Ref<GameObject> EnemyGeneralCinematic;
    Ref<GameObject> SceneManagerObj;
    Ref<GameObject> BlackScreen;
    Ref<GameObject> BlackScreen4;
    Ref<GameObject> BlackScreen5;
    Ref<GameObject> MissionTasksCylinderObj;

    void start() override;

    Routine Wait1();                        // 0.05 s
    Routine TerrainWindNormalDelay();       // 13.5 s
    Routine CigaretteParticlePauseDelay();  // 21 s
    Routine CigaretteParticlePlayDelay();   // 36.5 s
    Routine CinematicFinishDelay();         // 43 s
    Routine MainCanvasActiveDelay();        // 45 s
    Routine Wait2();                        // 133 s

    static void reflect(TypeBuilder<ThirdLevelFirstCinematicManager>& t);

private:
    void set_grass(float strength, float speed, float amount);
    void set_wind_quality(float quality);
    void set_wind(float main, float turbulence);
};

}  // namespace fps
