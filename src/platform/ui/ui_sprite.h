#pragma once
// Sprite assets and sprite atlases.
//
//     { "type": "Sprite", "name": "GreenButtonRoundedFilled", "size": [256, 96], "texture": "ui/buttons" }
//     { "type": "SpriteAtlas", "sprites": [ "ui/sprites/gray_button.json",
//                                           { "name": "Rifle1Icon", "size": [128, 64] } ] }
//
// An atlas entry is either the path of a sprite file or a sprite written in place. Sprites
// written in place are addressed as "<atlas path>#<name>" when a field that holds one is dumped.

#include "platform/core/math.h"
#include "platform/data/asset.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fps {

class Sprite : public Asset {
public:
    static constexpr const char* kAssetType = "Sprite";
    const char* asset_type() const override { return kAssetType; }

    std::string name;
    Vec2 size{0, 0};      // pixels
    std::string texture;  // the picture it is cut from; may be empty
};

class SpriteAtlas : public Asset {
public:
    static constexpr const char* kAssetType = "SpriteAtlas";
    const char* asset_type() const override { return kAssetType; }

    std::string name;
    std::vector<std::shared_ptr<Sprite>> sprites;

    // The sprite with this name; an unknown name logs an error and gives null.
    AssetRef<Sprite> get_sprite(std::string_view sprite_name) const;
    bool has_sprite(std::string_view sprite_name) const;
    int sprite_count() const { return static_cast<int>(sprites.size()); }
    std::shared_ptr<Asset> find_sub_asset(std::string_view sprite_name) const override;

private:
    const std::shared_ptr<Sprite>& find_sprite(std::string_view sprite_name) const;
};

}  // namespace fps
