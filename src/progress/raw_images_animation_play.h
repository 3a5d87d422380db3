#pragma once
// An animated HUD image that plays while a finger is on the screen.

#include "platform/core/core.h"

namespace fps {

class RawImagesAnimationPlay : public Component {
public:
    void update() override;

    static void reflect(TypeBuilder<RawImagesAnimationPlay>& t);
};

}  // namespace fps
