/*
 * Keeps one process-wide table of 32 layer names and a collision bit matrix, which the lookups and
 * changes here go through; indices outside 0-31 are turned away before they reach the arrays.
 */
#include "platform/core/layers.h"

#include "platform/core/log.h"

namespace fps {
namespace {
// Bit b of matrix[a] says whether layers a and b meet.
struct LayerTable {
    std::array<std::string, Layers::kCount> names;
    std::array<uint32_t, Layers::kCount> matrix;
    LayerTable() { reset(); }
    void reset() {
        names = {};
        names[0] = "Default";
        names[1] = "TransparentFX";
        names[2] = "Ignore Raycast";
        names[4] = "Water";
        names[5] = "UI";
        matrix.fill(~0u);
    }
};
LayerTable& table() {
    static LayerTable t;
    return t;
}
}  // namespace

int Layers::name_to_layer(std::string_view name) {
    // Unnamed layers hold empty strings, so without this test an empty name would find layer 3
    // after a reset.
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i)
        if (table().names[i] == name) return i;
    return -1;
}

const std::string& Layers::layer_to_name(int layer) {
    // Static because the caller gets a reference that must outlive the call.
    static const std::string none;
    if (layer < 0 || layer >= kCount) return none;
    return table().names[layer];
}

void Layers::set_name(int layer, std::string name) {
    if (layer < 0 || layer >= kCount) {
        log_error("Layers: layer {} is out of range 0-31", layer);
        return;
    }
    table().names[layer] = std::move(name);
}

void Layers::reset() {
    table().reset();
}

uint32_t Layers::mask(std::initializer_list<std::string_view> names) {
    // With the built-in names, "Water" and "UI" set bits 4 and 5, giving 0x30.
    uint32_t m = 0;
    for (auto n : names) {
        int l = name_to_layer(n);
        if (l < 0)
            log_error("Layers: unknown layer name \"{}\"", n);
        else
            m |= 1u << l;
    }
    return m;
}

bool Layers::collides(int a, int b) {
    if (a < 0 || a >= kCount || b < 0 || b >= kCount) return false;
    return (table().matrix[a] >> b) & 1u;
}

void Layers::set_collides(int a, int b, bool collide) {
    if (a < 0 || a >= kCount || b < 0 || b >= kCount) return;
    // Both directions are written so that collides(a, b) and collides(b, a) agree.
    auto& m = table().matrix;
    if (collide) {
        m[a] |= 1u << b;
        m[b] |= 1u << a;
    } else {
        m[a] &= ~(1u << b);
        m[b] &= ~(1u << a);
    }
}

}  // namespace fps
