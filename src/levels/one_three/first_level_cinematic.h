#pragma once
// A marker on level one's opening cinematic: it has no fields and does nothing.

#include "platform/core/core.h"

namespace fps {

class FirstLevelCinematic : public Component {
public:
    static void reflect(TypeBuilder<FirstLevelCinematic>& t);
};

}  // namespace fps
