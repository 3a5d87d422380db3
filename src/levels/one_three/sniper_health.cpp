/*
 * Reads Health afresh every frame rather than waiting for a change, so text, colour and the end of
 * the game follow it by themselves. The bar's length does not: it moves only when Calu_Health or
 * Health_Bar is called, so code that changes Health has to call Calu_Health as well.
 */
#include "levels/one_three/sniper_health.h"

#include "platform/core/text_format.h"
#include "platform/ui/ui.h"

namespace fps {

void SniperHealth::update() {
    if (Health <= 0) {
        if (GameObject* page = GameOverPause.get()) page->set_active(true);
        Time::set_time_scale(0, "SniperHealth");
    }
    if (Text* text = HealthText.get()) text->text = "Health" + float_to_text(Health);
    if (Image* image = HealthBarImage.get()) {
        if (Health <= kRedAtOrBelow) image->color = Color::red();
        if (Health >= kGreenAtOrAbove) image->color = Color::green();
    }
    if (Health <= 0)
        Health = 0;
    else if (Health >= 100)
        Health = 100;
}

void SniperHealth::Calu_Health() {
    // Float division: 40 of 100 gives 0.4. Max_Health must not be zero.
    Health_Bar(Health / Max_Health);
}

void SniperHealth::Health_Bar(float MyHealth) {
    GameObject* bar = HealthBarObj.get();
    if (!bar) return;
    Vec3 scale = bar->local_scale();
    scale.x = MyHealth;
    bar->set_local_scale(scale);
}

void SniperHealth::reflect(TypeBuilder<SniperHealth>& t) {
    FPS_FIELD(t, Health);
    FPS_FIELD(t, Max_Health);
    FPS_FIELD(t, HealthBarObj);
    FPS_FIELD(t, HealthBarImage);
    FPS_FIELD(t, HealthText);
    FPS_FIELD(t, GameOverPause);
    FPS_METHOD(t, Calu_Health);
    FPS_METHOD(t, Health_Bar);
}
FPS_REGISTER_COMPONENT(SniperHealth)

}  // namespace fps
