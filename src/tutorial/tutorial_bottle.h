#pragma once
// A breakable bottle of the tutorial, tagged "Bottle", with a capsule collider, a radar marker
// and five shards (`Child1` ... `Child5`) whose colliders are off and whose bodies float until
// the break. A shot breaks it: its collider goes off (so later shots pass), the shards get their
// colliders and gravity and fall, one of its glass sounds plays, its radar marker goes inactive
// and the director's broken-bottle count rises by 1. It has no once-only latch of its own; the
// disabled collider keeps the gun from reaching it again.

#include "combat/bottle_target.h"
#include "platform/core/core.h"
#include "platform/data/asset.h"

#include <vector>

namespace fps {

class AudioClip;
class AudioSource;

class TutorialBottle : public Component, public BottleTarget {
public:
    Ref<GameObject> Child1, Child2, Child3, Child4, Child5;
    Ref<AudioSource> AudioSrc;
    std::vector<AssetRef<AudioClip>> GlassBreakSounds;
    int RandomGlassBreakSound = 0;  // the clip played last
    Ref<GameObject> TutorialManagerObj;

    void BottleBreak();
    void break_by_shot() override { BottleBreak(); }

    static void reflect(TypeBuilder<TutorialBottle>& t);
};

}  // namespace fps
