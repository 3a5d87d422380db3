#pragma once
// The aim toggle of level four's launcher hands. Each press of the secondary mouse button (the
// aim button) toggles Aim: aimed, the hands GrenadeLuncher move up to the sight and the
// crosshair goes; not aimed, they move back and the crosshair shows. The gun on the hands
// toggles its own zoom on the same press.

#include "platform/core/core.h"

namespace fps {

class GrenadeLuncherController : public Component {
public:
    static constexpr Vec3 kAimedPosition{-0.001f, -1.688f, -0.25f};
    static constexpr Vec3 kUnaimedPosition{0, -1.67f, -0.08f};

    Ref<GameObject> Crosshair;
    Ref<GameObject> GrenadeLuncher;
    bool Aim = false;

    void update() override;

    static void reflect(TypeBuilder<GrenadeLuncherController>& t);
};

}  // namespace fps
