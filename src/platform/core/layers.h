#pragma once
// The project's layer-name table (0-31) and layer collision matrix. The built-in names are
// there from the start; assets/project.json adds the project's own.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace fps {

class Layers {
public:
    static constexpr int kCount = 32;
    // -1 when the name is unknown.
    static int name_to_layer(std::string_view name);
    static const std::string& layer_to_name(int layer);
    static void set_name(int layer, std::string name);
    // Restores the built-in names and a matrix in which every layer meets every layer.
    static void reset();
    // A mask of the named layers; unknown names are logged and skipped.
    static uint32_t mask(std::initializer_list<std::string_view> names);
    static bool collides(int a, int b);
    static void set_collides(int a, int b, bool collide);
    // Every layer except "Ignore Raycast".
    static constexpr uint32_t kDefaultRaycastMask = ~(1u << 2);
    static constexpr uint32_t kAll = ~0u;
};

}  // namespace fps
