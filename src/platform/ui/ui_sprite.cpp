/*
 * Turns JSON into sprite and atlas assets and answers lookups by name on a loaded atlas. One
 * reader fills a sprite whether it stands in its own file or inside an atlas, so both forms obey
 * the same rules. Parsing stops at the first problem and gives null with a message, so a
 * half-filled asset is not handed out. The lookups share one linear search over the atlas's list,
 * which relies on the parser having refused repeated names.
 */
#include "platform/ui/ui_sprite.h"

#include "platform/core/log.h"
#include "platform/data/assets.h"
#include "platform/data/json.h"

#include <cmath>
#include <set>

namespace fps {

namespace {

// Reads the fields of a sprite from `j` into `s`; false with `error` on bad input.
bool read_sprite(const Json& j, Sprite& s, std::string& error) {
    // An atlas entry that is not a string arrives here unchecked, so a number or a list has to be
    // turned away before the fields are read.
    if (!j.is_object()) {
        error = "expected a sprite object, got " + json_type_name(j);
        return false;
    }
    // An unknown key is an error, so a misspelt optional field is reported instead of quietly
    // keeping its default. "type" is let through but not compared with anything here.
    for (const auto& [key, value] : j.items()) {
        if (key != "type" && key != "name" && key != "size" && key != "texture") {
            error = "unknown sprite field \"" + key + "\"";
            return false;
        }
    }
    if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty()) {
        error = "a sprite needs a non-empty \"name\"";
        return false;
    }
    s.name = j["name"].get<std::string>();
    if (j.contains("size")) {
        const Json& size = j["size"];
        bool ok = size.is_array() && size.size() == 2 && size[0].is_number() && size[1].is_number();
        if (ok) {
            s.size = Vec2(size[0].get<float>(), size[1].get<float>());
            // Checked after the conversion, because a number too large for a float can become
            // infinite there. [0, 0] passes, [-1, 64] does not.
            ok = std::isfinite(s.size.x) && std::isfinite(s.size.y) && s.size.x >= 0 && s.size.y >= 0;
        }
        if (!ok) {
            error = "sprite \"" + s.name + "\": \"size\" must be [width, height] with values >= 0";
            return false;
        }
    }
    if (j.contains("texture")) {
        if (!j["texture"].is_string()) {
            error = "sprite \"" + s.name + "\": \"texture\" must be a text";
            return false;
        }
        s.texture = j["texture"].get<std::string>();
    }
    return true;
}

std::shared_ptr<Asset> parse_sprite(const Json& j, AssetLoadContext&, std::string& error) {
    auto s = std::make_shared<Sprite>();
    if (!read_sprite(j, *s, error)) return nullptr;
    return s;
}

std::shared_ptr<Asset> parse_sprite_atlas(const Json& j, AssetLoadContext& ctx, std::string& error) {
    auto atlas = std::make_shared<SpriteAtlas>();
    for (const auto& [key, value] : j.items()) {
        if (key != "type" && key != "name" && key != "sprites") {
            error = "unknown sprite atlas field \"" + key + "\"";
            return nullptr;
        }
    }
    if (j.contains("name")) {
        if (!j["name"].is_string()) {
            error = "\"name\" must be a text";
            return nullptr;
        }
        atlas->name = j["name"].get<std::string>();
    }
    if (!j.contains("sprites") || !j["sprites"].is_array()) {
        error = "a sprite atlas needs a \"sprites\" list";
        return nullptr;
    }
    std::set<std::string, std::less<>> names;
    const Json& list = j["sprites"];
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& entry = list[i];
        std::shared_ptr<Sprite> sprite;
        std::string e;
        if (entry.is_string()) {
            auto a = ctx.load(entry.get<std::string>(), Sprite::kAssetType, e);
            // The cast gives null both for a failed load and for an asset of another type, so one
            // test below covers both.
            sprite = std::dynamic_pointer_cast<Sprite>(a);
        } else {
            auto s = std::make_shared<Sprite>();
            if (read_sprite(entry, *s, e)) sprite = s;
        }
        if (!sprite) {
            error = "sprites[" + std::to_string(i) + "]: " + e;
            return nullptr;
        }
        // Names are compared across both kinds of entry, so a sprite file and a sprite written in
        // place cannot share one.
        if (!names.insert(sprite->name).second) {
            error = "sprites[" + std::to_string(i) + "]: a second sprite named \"" + sprite->name + "\"";
            return nullptr;
        }
        atlas->sprites.push_back(std::move(sprite));
    }
    return atlas;
}

}  // namespace

FPS_REGISTER_ASSET_TYPE(Sprite, parse_sprite)
FPS_REGISTER_ASSET_TYPE(SpriteAtlas, parse_sprite_atlas)

bool SpriteAtlas::has_sprite(std::string_view sprite_name) const {
    return find_sprite(sprite_name) != nullptr;
}

AssetRef<Sprite> SpriteAtlas::get_sprite(std::string_view sprite_name) const {
    // The method is const, but the sprite is shared through a pointer, so its path can still be
    // filled in. This happens once: later calls find the path set.
    if (const std::shared_ptr<Sprite>& s = find_sprite(sprite_name)) {
        // A sprite written inside the atlas file has no file of its own; name it after the atlas
        // so that dumps say where it came from.
        if (s->path.empty()) s->path = path + "#" + s->name;
        return AssetRef<Sprite>(s);
    }
    log_error("SpriteAtlas '{}': no sprite named \"{}\" (it holds {} sprites)", path.empty() ? name : path,
              sprite_name, sprites.size());
    return {};
}

const std::shared_ptr<Sprite>& SpriteAtlas::find_sprite(std::string_view sprite_name) const {
    // Gives the reference something lasting to point at when no name matches. A reference to a
    // match points into `sprites` and holds only until that list changes.
    static const std::shared_ptr<Sprite> none;
    for (const auto& sp : sprites)
        if (sp && sp->name == sprite_name) return sp;
    return none;
}

// Unlike get_sprite, an unknown name gives null without a log line.
std::shared_ptr<Asset> SpriteAtlas::find_sub_asset(std::string_view sprite_name) const {
    return find_sprite(sprite_name);
}

}  // namespace fps
