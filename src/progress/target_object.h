#pragma once
// Marks its own object with a soldier arrow (template 1) when the object is created; it keeps no
// slot number.

#include "platform/core/core.h"

namespace fps {

class TargetObject : public Component {
public:
    void awake() override;

    static void reflect(TypeBuilder<TargetObject>& t);
};

}  // namespace fps
