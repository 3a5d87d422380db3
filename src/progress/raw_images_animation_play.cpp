/*
 * Copies the held state of mouse button 0 into the animator's "Play" flag each frame, so the flag
 * falls back to false in the first frame after release.
 */
#include "progress/raw_images_animation_play.h"

#include "platform/animation/animator.h"
#include "platform/core/missing_ref.h"
#include "platform/ui/input.h"

namespace fps {

void RawImagesAnimationPlay::update() {
    if (Animator* animator = get_component<Animator>())
        animator->set_bool("Play", Input::get_mouse_button(0));
    else
        report_missing_component(*this, "Animator", "the image does not play");
}

void RawImagesAnimationPlay::reflect(TypeBuilder<RawImagesAnimationPlay>&) {}
FPS_REGISTER_COMPONENT(RawImagesAnimationPlay)

}  // namespace fps
