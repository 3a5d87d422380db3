#pragma once
// The ally's routes of tests/fixtures/levels: the short one (ally_route.json: the player rig, the
// ally and one station of each kind) and the generated one of the whole station table
// (ally_smoke_route.json), for the ally's tests and its session.

#include "support/engine_fixture.h"

#include "levels/one_three/first_level_new_friend_nav.h"

#include <string>

namespace fps::test {

class AllyRouteTest : public EngineTest {
protected:
    // Loads the route (a file of tests/fixtures/levels) with the rifle equipped and runs its first
    // frame.
    void load_route(const std::string& file = "ally_route.json");
    GameObject* object(const std::string& path);
    FirstLevelNewFriendNav* ally();
    // The ally's body: where its agent stands.
    Vec3 ally_at();
    // Puts the player's body at `at` (on the ground; the body stands a metre above).
    void put_player(Vec3 at);
};

}  // namespace fps::test
