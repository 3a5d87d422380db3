#include "progress/sprites_atlas.h"

#include "platform/ui/ui.h"

namespace fps {

void SpritesAtlas::awake() {
    Image* image = get_component<Image>();
    if (!image) {
        log_error("{}: no Image on the object to show atlas sprite \"{}\" on", describe(), Atlas_Name);
        return;
    }
    if (!Atlas) {
        log_error("{}: no Atlas set to take sprite \"{}\" from", describe(), Atlas_Name);
        return;
    }
    // An unknown name is reported by the atlas and leaves the image without a sprite.
    image->sprite = Atlas->get_sprite(Atlas_Name);
}

void SpritesAtlas::reflect(TypeBuilder<SpritesAtlas>& t) {
    FPS_FIELD(t, Atlas);
    FPS_FIELD(t, Atlas_Name);
}
FPS_REGISTER_COMPONENT(SpritesAtlas)

}  // namespace fps
