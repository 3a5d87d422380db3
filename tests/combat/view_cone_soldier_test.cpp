// The view-cone soldier through real perception, navigation and physics: what it sees, hears and
// doubts, how it walks its route, fires, chases, freezes and dies.

#include "combat/soldier_scene.h"

#include "combat/fps_character_controller.h"
#include "combat/third_level_enemy.h"
#include "platform/animation/animator.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics.h"
#include "progress/end_lose_menu.h"

namespace fps::test {
namespace {

class ViewConeSoldierTest : public SoldierSceneTest {};

TEST_F(ViewConeSoldierTest, RangeFixtureLoads) {
    load_range();
    EXPECT_NE(soldier_at("World/Soldiers/PatrolA"), nullptr);
    advance(3);
    EXPECT_FALSE(soldier_at("World/Soldiers/Guard")->Saw);
}

}  // namespace
}  // namespace fps::test
