#pragma once
// Marks the ally of the sniper version of level one. It holds nothing and does nothing: the ally
// only walks off when the sniper's opening switches its animator on.

#include "platform/core/core.h"

namespace fps {

class FirstLevelFriend : public Component {
public:
    static void reflect(TypeBuilder<FirstLevelFriend>& t);
};

}  // namespace fps
