/*
 * Builds each listed scene, each unlisted scene file and each prefab in a Scene of its own, and
 * gathers what the loaders and the content checks report. The project settings are read and
 * applied first; then one SceneFileOptions is reused, with `under` pointed at a fresh inactive
 * object for each file. Everything appends to one shared list, and a problem in one file does not
 * stop the others.
 */
#include "platform/data/content_validation.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/data/assets.h"
#include "platform/data/build_table.h"
#include "platform/data/content_check.h"
#include "platform/data/project_settings.h"
#include "platform/data/scene_file.h"

#include <algorithm>
#include <filesystem>

namespace fps {

bool validate_all_content(std::vector<std::string>& problems, const std::string& root_in) {
    // The caller's list may already hold lines, so success is judged by growth and not by
    // emptiness.
    size_t before = problems.size();
    std::string root = root_in.empty() ? assets_root() : root_in;

    ProjectSettings settings;
    ProjectSettings::load(root + "/project.json", settings, problems);
    settings.apply();

    SceneFileOptions options;
    options.root = root;
    BuildTable table;
    BuildTable::load(root, table, problems);
    for (const auto& e : table.scenes) {
        Scene scene(e.name, e.index);
        GameObject* base = scene.create_object("[validation]");
        // Switched off before the load, so that what is put under it starts out inactive. `base`
        // belongs to this iteration's scene, hence options.under is set anew each time.
        base->set_active(false);
        options.under = base;
        load_scene_file(scene, e.file, problems, options);
        run_content_checks(*base, e.file, true, problems);
    }
    // Scenes played by their file rather than by a build index.
    for (const std::string& file : unlisted_scene_files(table, root)) {
        Scene scene(file);
        GameObject* base = scene.create_object("[validation]");
        base->set_active(false);
        options.under = base;
        load_scene_file(scene, file, problems, options);
        run_content_checks(*base, file, true, problems);
    }

    namespace fs = std::filesystem;
    std::vector<std::string> prefabs;
    std::error_code ec;
    fs::path dir = fs::path(root) / "prefabs";
    if (fs::is_directory(dir, ec)) {
        for (auto it = fs::recursive_directory_iterator(dir, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (it->is_regular_file(ec) && it->path().extension() == ".json")
                prefabs.push_back(fs::relative(it->path(), root, ec).generic_string());
        }
    }
    // Directory order is unspecified; sorting keeps the order of the reported problems stable.
    std::sort(prefabs.begin(), prefabs.end());
    for (const auto& p : prefabs) {
        Scene scene("prefab check");
        GameObject* base = scene.create_object("[validation]");
        base->set_active(false);
        options.under = base;
        instantiate_prefab(scene, p, base, problems, options);
        run_content_checks(*base, p, false, problems);
    }
    return problems.size() == before;
}

}  // namespace fps
