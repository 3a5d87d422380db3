#pragma once
// The sniper's health in the sniper version of level one (on the object tagged "Health"). Every
// frame it shows "Health" and the value, red at 40 and below but green from 40 up (so 40 itself is
// green), keeps the value within 0 to 100, and at 0 opens the game-over page and stops time. The
// enemies' bullets lower it and start the bar's redraw.

#include "platform/core/core.h"

namespace fps {

class Image;
class Text;

class SniperHealth : public Component {
public:
    static constexpr float kRedAtOrBelow = 40;
    static constexpr float kGreenAtOrAbove = 40;

    float Health = 100;
    float Max_Health = 100;
    Ref<GameObject> HealthBarObj;
    Ref<Image> HealthBarImage;
    Ref<Text> HealthText;
    Ref<GameObject> GameOverPause;

    void update() override;

    void Calu_Health();
    void Health_Bar(float MyHealth);

    static void reflect(TypeBuilder<SniperHealth>& t);
};

}  // namespace fps
