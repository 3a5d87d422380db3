#pragma once
// The ally's short route (tests/fixtures/levels/ally_route.json): the player rig, the ally and one
// station of each kind, for the ally's tests and its session.

#include "support/engine_fixture.h"

#include "levels/one_three/first_level_new_friend_nav.h"

#include <string>

namespace fps::test {

class AllyRouteTest : public EngineTest {
protected:
    // Loads the route with the rifle equipped and runs its first frame.
    void load_route();
    GameObject* object(const std::string& path);
    FirstLevelNewFriendNav* ally();
    // The ally's body: where its agent stands.
    Vec3 ally_at();
    // Puts the player's body at `at` (on the ground; the body stands a metre above).
    void put_player(Vec3 at);
};

}  // namespace fps::test
