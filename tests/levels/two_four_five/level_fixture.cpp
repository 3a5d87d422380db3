/*
 * Loads a level fixture under the project's settings, finds objects by path and runs the content
 * checks. content_problems() moves every root under a holder, so tests call it after their
 * lookups.
 */
#include "levels/two_four_five/level_fixture.h"

#include "platform/data/content_check.h"
#include "platform/data/project_settings.h"

namespace fps::test {

void LevelFixtureTest::load_level(const std::string& name) {
    apply_project_settings();
    ASSERT_NO_FATAL_FAILURE(load_fixture_scene("levels/" + name));
}

GameObject* LevelFixtureTest::object(const std::string& path) {
    GameObject* o = scene().find_by_path(path);
    EXPECT_NE(o, nullptr) << path;
    return o;
}

std::vector<std::string> LevelFixtureTest::content_problems(const std::string& file) {
    GameObject* holder = scene().create_object("File");
    holder->set_active(false);
    // Loops over a copy because set_parent takes objects off the root list.
    for (GameObject* o : std::vector<GameObject*>(scene().roots()))
        if (o != holder) o->set_parent(holder, true);
    std::vector<std::string> problems;
    run_content_checks(*holder, file, true, problems);
    return problems;
}

}  // namespace fps::test
