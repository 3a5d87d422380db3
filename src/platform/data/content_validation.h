#pragma once
// Checking all shipped content at once, as `fpsgame scenes` does.

#include <string>
#include <vector>

namespace fps {

// Checks all content under `root` (empty: the assets folder): project.json, the build table,
// every scene of the build table, every other scene file of scenes/ and every prefab under
// prefabs/. Nothing runs: objects are
// built under an inactive object. Applies the project's layer names to fps::Layers. Returns
// true when there was no problem. Further checks of built files: platform/data/content_check.h.
bool validate_all_content(std::vector<std::string>& problems, const std::string& root = "");

}  // namespace fps
