/*
 * Runs two flows over the same nine cube slots: a routine that restarts itself draws numbers,
 * waits and paints, while update answers the arrow keys between paints. Both reach the slots
 * through arrays of pointers to the fields, so a slot that update empties stays empty for the next
 * paint. The flows meet in the material colour: the blue test reads what a cube shows now, not the
 * number drawn for it.
 */
#include "tutorial/zorvane_test.h"

#include "platform/core/missing_ref.h"
#include "platform/render/render_state.h"
#include "platform/ui/input.h"

#include <fmt/format.h>

namespace fps {

Color ZorvaneTest::colour_of(int number) {
    switch (number) {
        case 1:
            return Color(0, 1, 0, 0);
        case 2:
            return Color(0, 0, 1, 0);
        case 3:
            return Color(1, 1, 0, 0);
        default:
            return Color(1, 0, 0, 0);
    }
}

std::array<Ref<GameObject>*, 9> ZorvaneTest::cubes() {
    return {&Cube1, &Cube2, &Cube3, &Cube4, &Cube5, &Cube6, &Cube7, &Cube8, &Cube9};
}

std::array<int*, 9> ZorvaneTest::numbers() {
    return {&RandomColorNumberCube1, &RandomColorNumberCube2, &RandomColorNumberCube3,
            &RandomColorNumberCube4, &RandomColorNumberCube5, &RandomColorNumberCube6,
            &RandomColorNumberCube7, &RandomColorNumberCube8, &RandomColorNumberCube9};
}

// Gives null for a cube without a renderer, reported once per cube path, so callers must skip that
// cube and go on with the rest.
Material* ZorvaneTest::material_of(GameObject& cube) {
    auto* renderer = cube.get_component<MeshRenderer>();
    if (!renderer) {
        report_missing_once(*this, cube.path(),
                            fmt::format("'{}' has no MeshRenderer; its colour is not changed", cube.path()));
        return nullptr;
    }
    return renderer->material();
}

void ZorvaneTest::start() {
    start_routine(ColorChangeDelay());
}

Routine ZorvaneTest::ColorChangeDelay() {
    // The numbers are drawn before the wait and shown after it.
    for (int* n : numbers()) *n = Random::range(0, 4);
    co_await wait_seconds(1.0f);
    const auto c = cubes();
    const auto n = numbers();
    for (std::size_t i = 0; i < c.size(); ++i)
        if (GameObject* cube = c[i]->get())
            if (Material* m = material_of(*cube)) m->set_color(colour_of(*n[i]));
    // Each round starts the next as its last step, so the single call in start keeps the colours
    // changing; a red paint from the keyboard lasts only until the next round's paint.
    start_routine(ColorChangeDelay());
}

void ZorvaneTest::update() {
    if (DesktopInput::get_key_down("RightArrow")) {
        for (Ref<GameObject>* ref : cubes()) {
            GameObject* cube = ref->get();
            if (!cube || cube->is_destroying()) continue;
            Material* m = material_of(*cube);
            if (!m) continue;
            const Color c = m->color();
            // The exact comparison fits the whole 0 and 1 components that colour_of gives: blue
            // (0, 0, 1) passes, green (0, 1, 0) fails on g. Alpha plays no part.
            if (c.r == 0 && c.g == 0 && c.b == 1) {
                destroy(cube);
                *ref = Ref<GameObject>();  // skipped by the paints and tests of this frame too
            }
        }
    }
    // Must stay after the removal: painting first would turn the blue cubes red and leave none to
    // remove.
    if (DesktopInput::get_key_down("LeftArrow")) {
        for (Ref<GameObject>* ref : cubes())
            if (GameObject* cube = ref->get())
                if (Material* m = material_of(*cube)) m->set_color(colour_of(0));
    }
}

void ZorvaneTest::reflect(TypeBuilder<ZorvaneTest>& t) {
    FPS_FIELD(t, Cube1);
    FPS_FIELD(t, Cube2);
    FPS_FIELD(t, Cube3);
    FPS_FIELD(t, Cube4);
    FPS_FIELD(t, Cube5);
    FPS_FIELD(t, Cube6);
    FPS_FIELD(t, Cube7);
    FPS_FIELD(t, Cube8);
    FPS_FIELD(t, Cube9);
    FPS_FIELD(t, RandomColorNumberCube1);
    FPS_FIELD(t, RandomColorNumberCube2);
    FPS_FIELD(t, RandomColorNumberCube3);
    FPS_FIELD(t, RandomColorNumberCube4);
    FPS_FIELD(t, RandomColorNumberCube5);
    FPS_FIELD(t, RandomColorNumberCube6);
    FPS_FIELD(t, RandomColorNumberCube7);
    FPS_FIELD(t, RandomColorNumberCube8);
    FPS_FIELD(t, RandomColorNumberCube9);
    FPS_ROUTINE(t, ColorChangeDelay);
}
FPS_REGISTER_COMPONENT(ZorvaneTest)

}  // namespace fps
