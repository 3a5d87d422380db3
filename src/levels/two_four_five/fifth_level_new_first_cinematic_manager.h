#pragma once
// A component level five's scene still carries from an earlier opening. It holds two values
// nothing reads and does nothing.

#include "platform/core/core.h"

namespace fps {

class FifthLevelNewFirstCinematicManager : public Component {
public:
    float SlowMotionTime = 0;
    Ref<GameObject> FirstIntroManagerObj;

    static void reflect(TypeBuilder<FifthLevelNewFirstCinematicManager>& t);
};

}  // namespace fps
