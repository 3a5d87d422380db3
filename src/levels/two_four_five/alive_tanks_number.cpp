/*
 * Turns the tank count into two audio volumes and the gate's state anew in every fixed step, so
 * whoever lowers AliveTanks needs no further call. The four fades hand fade_step a progress field
 * each, and nothing here resets those fields.
 */
#include "levels/two_four_five/alive_tanks_number.h"

#include "platform/audio/audio.h"
#include "progress/fade_step.h"
#include "progress/progress_display.h"

namespace fps {

void AliveTanksNumber::fixed_update() {
    const float dt = Time::delta_time();
    AudioSource* first = AudioSrc1.get();
    AudioSource* second = AudioSrc2.get();
    if (first && first->volume() != kLoudVolume && AliveTanks > kLastTanks)
        first->set_volume(fade_step(lerptime, dt / 12, 0, kLoudVolume));
    if (first && AliveTanks == kLastTanks && first->volume() != 0)
        first->set_volume(fade_step(lerptime2, dt * 0.25f, kLoudVolume, 0));
    // This block runs again in each step until the volume is 0.6, so DoForOnce2 keeps play from
    // being called twice. With a 0.02 s step the progress argument is 0.02 / 12, about 0.00167, or
    // some 600 steps.
    if (second && second->volume() != kLoudVolume && AliveTanks >= 1 && AliveTanks <= kLastTanks) {
        if (DoForOnce2) {
            second->play();
            DoForOnce2 = false;
        }
        second->set_volume(fade_step(lerptime3, dt / 12, 0, kLoudVolume));
    }
    if (second && AliveTanks == 0 && second->volume() != 0)
        second->set_volume(fade_step(lerptime4, dt * 0.25f, kLoudVolume, 0));
    if (AliveTanks <= 0) set_active_if_set(Gate, false);
}

void AliveTanksNumber::reflect(TypeBuilder<AliveTanksNumber>& t) {
    FPS_FIELD(t, AliveTanks);
    FPS_FIELD(t, Gate);
    FPS_FIELD(t, AudioSrc1);
    FPS_FIELD(t, AudioSrc2);
    FPS_FIELD(t, lerptime);
    FPS_FIELD(t, lerptime2);
    FPS_FIELD(t, lerptime3);
    FPS_FIELD(t, lerptime4);
    FPS_FIELD(t, DoForOnce);
    FPS_FIELD(t, DoForOnce2);
}
FPS_REGISTER_COMPONENT(AliveTanksNumber)

}  // namespace fps
