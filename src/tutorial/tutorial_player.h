#pragma once
// Configuration the tutorial's player object carries for the scene; nothing reads it at run time.

#include "platform/core/core.h"

namespace fps {

class Animator;

class TutorialPlayer : public Component {
public:
    Ref<Animator> Anim;
    float ShootDelay = 0;
    Ref<GameObject> FirePlace;
    Ref<GameObject> MuzzleFlash;
    Ref<GameObject> MuzzlePoint;
    Ref<GameObject> Bullet;
    float BulletSpeed = 1;
    Ref<GameObject> FirstPersonControllerPlayer;

    static void reflect(TypeBuilder<TutorialPlayer>& t);
};

}  // namespace fps
