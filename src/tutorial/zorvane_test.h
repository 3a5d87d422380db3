#pragma once
// A colour-cube test: nine cubes take random colours once a second (the first change 1 second
// after the start); on a desktop keyboard, Right Arrow removes the blue cubes and Left Arrow
// paints all of them red (both in one frame: the blue ones go first). Removed cubes are skipped.
//
// Colour numbers: 0 red, 1 green, 2 blue, 3 yellow, all with alpha 0.

#include "platform/core/core.h"

#include <array>

namespace fps {

class Material;

class ZorvaneTest : public Component {
public:
    Ref<GameObject> Cube1, Cube2, Cube3, Cube4, Cube5, Cube6, Cube7, Cube8, Cube9;
    int RandomColorNumberCube1 = 0, RandomColorNumberCube2 = 0, RandomColorNumberCube3 = 0,
        RandomColorNumberCube4 = 0, RandomColorNumberCube5 = 0, RandomColorNumberCube6 = 0,
        RandomColorNumberCube7 = 0, RandomColorNumberCube8 = 0, RandomColorNumberCube9 = 0;

    // The colour of a colour number (0 to 3); other numbers read as red.
    static Color colour_of(int number);

    void start() override;
    void update() override;

    Routine ColorChangeDelay();

    static void reflect(TypeBuilder<ZorvaneTest>& t);

private:
    std::array<Ref<GameObject>*, 9> cubes();
    std::array<int*, 9> numbers();
    Material* material_of(GameObject& cube);
};

}  // namespace fps
