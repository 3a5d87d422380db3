// A scene loaded again finds the navigation mesh its first load made: the mesh depends only on
// the scene's navigation-static colliders (and the agent it is made for), so the same colliders
// give back the same mesh and the same paths, and other colliders a mesh of their own.

#include "platform/data/scene_file.h"
#include "platform/navigation/navigation.h"

#include "support/engine_fixture.h"

#include <fmt/format.h>

#include <memory>

using namespace fps;
using namespace fps::test;

namespace {

class NavigationReloadTest : public EngineTest {
protected:
    // Loads a marked 30 m ground with a wall across the middle whose far end lies at `wall_z`, and
    // an unmarked crate, into a scene of its own; the scenes stay alive, and so their meshes, so
    // that a mesh found again is the one kept and not a new one at a freed address.
    Navigation& load_yard(float wall_z) {
        Scene& yard = *yards_.emplace_back(std::make_unique<Scene>("Yard"));
        const std::string text = fmt::format(R"({{ "objects": [
            {{ "name": "Ground", "transform": {{ "position": [0, -0.5, 0] }},
              "components": [ {{ "type": "NavMeshStatic" }},
                              {{ "type": "BoxCollider", "fields": {{ "size": [30, 1, 30] }} }} ],
              "children": [ {{ "name": "Wall", "transform": {{ "position": [0, 2, {0}] }},
                              "components": [ {{ "type": "BoxCollider", "fields": {{ "size": [2, 3, 12] }} }} ] }} ] }},
            {{ "name": "Crate", "transform": {{ "position": [5, 1, 10] }},
              "components": [ {{ "type": "BoxCollider", "fields": {{ "size": [2, 2, 2] }} }} ] }} ] }})",
                                             wall_z - 6);
        std::vector<std::string> problems;
        EXPECT_TRUE(load_scene_text(yard, text, "yard.json", problems));
        EXPECT_TRUE(problems.empty());
        Navigation& nav = yard.system<Navigation>();
        EXPECT_TRUE(nav.build());
        return nav;
    }

    std::vector<Vec3> path_across(Navigation& nav) {
        std::vector<Vec3> corners;
        EXPECT_EQ(nav.find_path({-10, 0, 0}, {10, 0, 0}, corners), NavPathStatus::Complete);
        return corners;
    }

    // Meshes built so far (a build logs its size; a reuse logs nothing).
    int builds() { return log().count("navigation mesh of scene"); }

    std::vector<std::unique_ptr<Scene>> yards_;
};

TEST_F(NavigationReloadTest, SameCollidersReuseTheMeshAndGiveTheSamePaths) {
    Navigation& first = load_yard(6);
    const NavMeshData* mesh = first.mesh();
    const std::vector<Vec3> path = path_across(first);
    ASSERT_GT(path.size(), 2u) << "the path goes round the wall";
    const int built = builds();

    Navigation& again = load_yard(6);
    EXPECT_EQ(again.mesh(), mesh) << "the second load reuses the first load's mesh";
    EXPECT_EQ(builds(), built) << "no second build";
    EXPECT_EQ(path_across(again), path);

    // The wall moved: another mesh, and a path that no longer bends at the old wall's end.
    Navigation& moved = load_yard(-2);
    EXPECT_NE(moved.mesh(), mesh);
    EXPECT_EQ(builds(), built + 1);
    EXPECT_NE(path_across(moved), path);

    // Back to the first layout: its mesh is still kept.
    EXPECT_EQ(load_yard(6).mesh(), mesh);
}

}  // namespace
