#pragma once
// The build table (scenes/build.json): every scene the game can load, by build index and name.

#include "platform/data/json_fwd.h"

#include <string>
#include <string_view>
#include <vector>

namespace fps {

struct BuildEntry {
    int index = -1;
    std::string name;
    std::string file;  // relative to the assets folder
};

struct BuildTable {
    std::vector<BuildEntry> scenes;  // in index order; the indices are 0..n-1

    const BuildEntry* find(int index) const;
    const BuildEntry* find(std::string_view name) const;
    // Reads `root`/scenes/build.json (root empty: the assets folder); problems are appended.
    static bool load(const std::string& root, BuildTable& out, std::vector<std::string>& problems);
    static bool parse(const Json& j, const std::string& file, BuildTable& out,
                      std::vector<std::string>& problems);
};

// Scenes outside the build table (no build index, no menu entry) are played by their file, which
// must lie under the assets folder's scenes/: a relative path starting "scenes/", without "..",
// ending ".json", and not the build table itself. False with the reason in `error` otherwise.
bool check_unlisted_scene_path(const std::string& path, std::string& error);
// The scene files of `root`/scenes/ (root empty: the assets folder) that the table does not list,
// as "scenes/name.json", sorted.
std::vector<std::string> unlisted_scene_files(const BuildTable& table, const std::string& root = "");

}  // namespace fps
