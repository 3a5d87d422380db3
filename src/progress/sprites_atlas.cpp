#include "progress/sprites_atlas.h"

#include "platform/core/missing_ref.h"
#include "platform/ui/ui.h"

#include <fmt/format.h>

namespace fps {

void SpritesAtlas::awake() {
    Image* image = get_component<Image>();
    if (!image) {
        report_missing_component(*this, "Image",
                                 fmt::format("atlas sprite \"{}\" is shown nowhere", Atlas_Name));
        return;
    }
    if (!Atlas) {
        report_missing(*this, "Atlas", fmt::format("the image shows no sprite \"{}\"", Atlas_Name));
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
