#pragma once
// Level one's water volumes: particle effects shown while a body with a given tag wades through.
// WaterMark waits for the one-word tag "FirstLevelFriend", which the ally ("First Level Friend")
// does not carry; WaterTrailTrigger waits for the ally's own tag. FriendWaterParticle only looks at
// what stays in its volume and changes nothing.

#include "platform/core/core.h"

namespace fps {

class WaterMark : public Component {
public:
    Ref<GameObject> FriendParticle;

    void on_trigger_enter(Collider& other) override;
    void on_trigger_exit(Collider& other) override;

    static void reflect(TypeBuilder<WaterMark>& t);
};

class WaterTrailTrigger : public Component {
public:
    Ref<GameObject> WaterTrailParticle;

    void on_trigger_enter(Collider& other) override;
    void on_trigger_exit(Collider& other) override;

    static void reflect(TypeBuilder<WaterTrailTrigger>& t);
};

class FriendWaterParticle : public Component {
public:
    Ref<GameObject> WaterParticle;  // read by nothing

    void on_trigger_stay(Collider& other) override;

    static void reflect(TypeBuilder<FriendWaterParticle>& t);
};

}  // namespace fps
