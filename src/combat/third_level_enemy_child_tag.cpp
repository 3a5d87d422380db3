/*
 * Copies the parent's tag onto the object once, after a delay that each registered type fixes in
 * its constructor.
 */
#include "combat/third_level_enemy_child_tag.h"

namespace fps {

void EnemyChildTagCopy::start() {
    start_routine(Wait());
}

Routine EnemyChildTagCopy::Wait() {
    co_await wait_seconds(delay_);
    // The parent is read after the wait, so the tag it carries by then is copied; a root object
    // keeps its own.
    if (GameObject* parent = game_object().parent()) game_object().set_tag(parent->tag());
}

FPS_REGISTER_COMPONENT(ThirdLevelEnemyChildTag)
FPS_REGISTER_COMPONENT(ThirdLevelEnemyChildTag1)
FPS_REGISTER_COMPONENT(ThirdLevelEnemyChildTag2)
FPS_REGISTER_COMPONENT(ThirdLevelEnemyChildTag3)
FPS_REGISTER_COMPONENT(ThirdLevelEnemyChildTag4)
FPS_REGISTER_COMPONENT(ThirdLevelEnemyChildTag5)
FPS_REGISTER_COMPONENT(ThirdLevelEnemyChildTag6)

}  // namespace fps
