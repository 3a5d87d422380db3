/*
 * Checks how a tag lookup picks its object and what it logs. Objects are set up so that nothing
 * matches at first, the repeated misses are counted in the captured log, and then the scene is
 * changed so that the same lookup succeeds. The steps build on one another through that scene and
 * log.
 */
#include "platform/core/find_tagged.h"

#include "support/engine_fixture.h"

#include <string>

using namespace fps;
using namespace fps::test;

namespace {

class Lantern : public Component {
public:
    static void reflect(TypeBuilder<Lantern>&) {}
};
FPS_REGISTER_COMPONENT(Lantern)

class Keeper : public Component {
public:
    static void reflect(TypeBuilder<Keeper>&) {}
};
FPS_REGISTER_COMPONENT(Keeper)

class FindTaggedTest : public EngineTest {};

}  // namespace

TEST_F(FindTaggedTest, FindsTheComponentOnTheFirstActiveTaggedObjectAndReportsAMissOnce) {
    auto* keeper = scene().create_object("Keeper")->add_component<Keeper>();
    // Created first and owning a Lantern, so a lookup that ignored the active state would return
    // it instead of null.
    GameObject* off = scene().create_object("Off lantern");
    off->set_tag("Lantern");
    off->add_component<Lantern>();
    off->set_active(false);
    GameObject* bare = scene().create_object("Bare");
    bare->set_tag("Lantern");

    // The first active object so tagged has no Lantern; the switched-off one is not looked at.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(find_tagged<Lantern>("Lantern", *keeper, "the path stays dark"), nullptr);
    // Three identical misses leave one line. The assert stops the test before lines()[0] could
    // index an empty log.
    ASSERT_EQ(log().lines().size(), 1u);
    EXPECT_EQ(log().lines()[0].level, LogLevel::Warning);
    EXPECT_EQ(
        log().lines()[0].text,
        keeper->describe() + ": no active object tagged \"Lantern\" with a Lantern; the path stays dark");

    // Another tag is another report; the silent form writes nothing.
    EXPECT_EQ(find_tagged<Keeper>("Nobody", *keeper, "no one keeps it"), nullptr);
    EXPECT_EQ(find_tagged<Keeper>("Nobody"), nullptr);
    EXPECT_EQ(log().lines().size(), 2u);
    EXPECT_TRUE(log().contains(LogLevel::Warning,
                               "no active object tagged \"Nobody\" with a Keeper; no one keeps it"));

    log().clear();
    // With the bare object off too, the new one is the first active match.
    bare->set_active(false);
    auto* lit = scene().create_object("Lit")->add_component<Lantern>();
    lit->game_object().set_tag("Lantern");
    EXPECT_EQ(find_tagged<Lantern>("Lantern", *keeper, "the path stays dark"), lit);
    EXPECT_TRUE(log().lines().empty());
}
