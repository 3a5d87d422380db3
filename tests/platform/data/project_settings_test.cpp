/*
 * Checks that project settings are read from JSON, validated and put into effect. Both load and
 * parse fill a ProjectSettings and a list of problems, each naming the file and the key at fault;
 * apply then writes the layer names and collision pairs to the table behind Layers. That table is
 * shared, so its lookups reflect whichever settings were applied last. A bad part is reported and
 * skipped while the good parts are kept.
 */
#include "platform/data/project_settings.h"
#include "platform/data/json.h"
#include "support/engine_fixture.h"

#include <gmock/gmock.h>

namespace fps::test {
namespace {

using Json = nlohmann::ordered_json;

class ProjectSettingsTest : public EngineTest {};

TEST_F(ProjectSettingsTest, TheProjectFileNamesItsLayersAndFillsTheCollisionMatrix) {
    ProjectSettings s;
    std::vector<std::string> problems;
    ASSERT_TRUE(ProjectSettings::load("", s, problems)) << ::testing::PrintToString(problems);
    // The Layers checks below read the shared table, so they depend on this call.
    s.apply();
    EXPECT_EQ(Layers::name_to_layer("Default"), 0);
    EXPECT_EQ(Layers::name_to_layer("Ignore Raycast"), 2);
    EXPECT_EQ(Layers::name_to_layer("FPSPlayer"), 8);
    EXPECT_EQ(Layers::name_to_layer("Enemy"), 10);
    EXPECT_EQ(Layers::name_to_layer("Bullet"), 11);
    EXPECT_EQ(Layers::layer_to_name(16), "DeadBody");
    EXPECT_EQ(Layers::layer_to_name(20), "AlertedEnemy");
    int dead = 16, player = Layers::name_to_layer("Player");
    EXPECT_FALSE(Layers::collides(dead, player));
    // The pair is checked both ways round because ignoring a collision has to be symmetric.
    EXPECT_FALSE(Layers::collides(player, dead));
    // Each of the two layers still collides with others, so only the listed pair was switched off.
    EXPECT_TRUE(Layers::collides(dead, 0));
    EXPECT_TRUE(Layers::collides(player, 20));
    EXPECT_FLOAT_EQ(s.navigation.agent_radius, 0.5f);
    // Checks a relation instead of exact values, so the project file can be tuned without breaking
    // the test.
    EXPECT_GT(s.navigation.agent_height, s.navigation.max_climb);
    EXPECT_GT(s.navigation.cell_size, 0.0f);

    // Applying again starts from the built-in table: nothing accumulates.
    ProjectSettings plain;
    plain.apply();
    // The name from the file is gone and looks up as -1. The variable player still holds the
    // number found earlier, so the next check is about the same pair as before.
    EXPECT_EQ(Layers::name_to_layer("FPSPlayer"), -1);
    EXPECT_TRUE(Layers::collides(dead, player));
}

TEST_F(ProjectSettingsTest, ProblemsAreReportedAndTheRestIsKept) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Each text has a single fault, so exactly one problem is expected. "Water" clashes with a
    // name that is already taken although the text itself does not use it twice.
    const Case cases[] = {
        {R"({"layers": {"0": "Ground"}})",
         "p.json: layers.0: layer 0 is the built-in \"Default\" and cannot be renamed"},
        {R"({"layers": {"8": "Water"}})", "p.json: layers.8: the name \"Water\" is used by another layer"},
        {R"({"layers": {"32": "Far"}})", "p.json: layers: \"32\" is not a layer number 0-31"},
        {R"({"layers": {"9": 3}})", "p.json: layers.9: expected a layer name, got 3"},
        {R"({"ignore_collisions": [["Default", "Nowhere"]]})",
         "p.json: ignore_collisions[0]: unknown layer \"Nowhere\""},
        {R"({"ignore_collisions": [["Default"]]})",
         "p.json: ignore_collisions[0]: expected a pair [layer, layer], got a list"},
        {R"({"navigation": {"agent_radius": -1}})",
         "p.json: navigation.agent_radius: expected a positive number, got -1"},
        {R"({"navigation": {"max_slope": 120}})",
         "p.json: navigation.max_slope: expected a non-negative number of degrees up to 90, got 120"},
        {R"({"navigation": {"radius": 1}})", "p.json: navigation: unknown key \"radius\""},
        {R"({"layer": {}})", "p.json: unknown key \"layer\""},
    };
    for (const auto& c : cases) {
        // New settings and a new list for each case, so problems do not carry over.
        ProjectSettings s;
        std::vector<std::string> problems;
        EXPECT_FALSE(ProjectSettings::parse(Json::parse(c.text), "p.json", s, problems));
        EXPECT_THAT(problems, ::testing::ElementsAre(c.expected));
    }
    // Good parts of a file with a bad part are used.
    ProjectSettings s;
    std::vector<std::string> problems;
    // Two parts are bad here: the new name for layer 0 and the cell size of zero. The return value
    // is ignored because only what was kept matters.
    ProjectSettings::parse(
        Json::parse(R"({"layers": {"9": "Player", "0": "Ground"}, "ignore_collisions": [[9, "Default"]],
                                           "navigation": {"agent_radius": 0.3, "cell_size": 0}})"),
        "p.json", s, problems);
    EXPECT_EQ(problems.size(), 2u);
    EXPECT_EQ(s.layer_names[9], "Player");
    EXPECT_EQ(s.layer_names[0], "Default");
    // A layer may be given by number or by name, and the pair is stored with the lower number
    // first: [9, "Default"] becomes (0, 9).
    EXPECT_THAT(s.ignored_collisions, ::testing::ElementsAre(std::pair<int, int>(0, 9)));
    EXPECT_FLOAT_EQ(s.navigation.agent_radius, 0.3f);
    // The rejected zero leaves the default in place, while the valid radius beside it is used.
    EXPECT_FLOAT_EQ(s.navigation.cell_size, NavAgentSettings{}.cell_size);
}

}  // namespace
}  // namespace fps::test
