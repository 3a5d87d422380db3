#pragma once
// The child-tag components of the view-cone soldiers' body parts: each copies the tag of its
// immediate parent onto its own object a fixed time after the object first becomes active, so
// the body-part colliders carry the soldier's tag. A part placed below a part with a shorter
// delay receives the tag that part copied. They differ only in the delay.

#include "platform/core/core.h"

namespace fps {

class EnemyChildTagCopy : public Component {
public:
    void start() override;
    Routine Wait();

protected:
    explicit EnemyChildTagCopy(float delay) : delay_(delay) {}

    template <typename C>
    static void reflect_copy(TypeBuilder<C>& t) {
        FPS_ROUTINE(t, Wait);
    }

private:
    float delay_;
};

#define FPS_CHILD_TAG_COMPONENT(Name, Delay)                           \
    class Name : public EnemyChildTagCopy {                            \
    public:                                                            \
        Name() : EnemyChildTagCopy(Delay) {}                           \
        static void reflect(TypeBuilder<Name>& t) { reflect_copy(t); } \
    };

FPS_CHILD_TAG_COMPONENT(ThirdLevelEnemyChildTag, 1.0f)
FPS_CHILD_TAG_COMPONENT(ThirdLevelEnemyChildTag1, 1.5f)
FPS_CHILD_TAG_COMPONENT(ThirdLevelEnemyChildTag2, 2.0f)
FPS_CHILD_TAG_COMPONENT(ThirdLevelEnemyChildTag3, 2.5f)
FPS_CHILD_TAG_COMPONENT(ThirdLevelEnemyChildTag4, 3.0f)
FPS_CHILD_TAG_COMPONENT(ThirdLevelEnemyChildTag5, 3.5f)
FPS_CHILD_TAG_COMPONENT(ThirdLevelEnemyChildTag6, 3.5f)

#undef FPS_CHILD_TAG_COMPONENT

}  // namespace fps
