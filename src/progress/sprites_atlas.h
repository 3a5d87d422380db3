#pragma once
// Gives the image on its object the sprite of that name from a sprite atlas, when the object is
// created.

#include "platform/core/core.h"
#include "platform/ui/ui_sprite.h"

#include <string>

namespace fps {

class SpritesAtlas : public Component {
public:
    AssetRef<SpriteAtlas> Atlas;
    std::string Atlas_Name;  // the sprite's name in the atlas

    void awake() override;

    static void reflect(TypeBuilder<SpritesAtlas>& t);
};

}  // namespace fps
