#pragma once
// JSON data files (comments allowed), as the scene, prefab and build-table readers read them.

#include "platform/data/json_fwd.h"

#include <string>

namespace fps {

// Reads a JSON file with comments allowed. On failure returns false and sets `error` to
// "line L, column C: ..." (or "cannot be read").
bool read_json_file(const std::string& file_path, Json& out, std::string& error);
bool parse_json_text(const std::string& text, Json& out, std::string& error);

// A short description of a value for messages; long texts are cut.
std::string describe(const Json& j);

}  // namespace fps
