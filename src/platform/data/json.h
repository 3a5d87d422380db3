#pragma once
// The JSON document type of every file the game reads and writes (comments allowed when
// parsing, key order kept when writing). Headers that only name it include json_fwd.h.

#include "platform/data/json_fwd.h"

#include <nlohmann/json.hpp>

#include <string>

namespace fps {

// "\"abc\"", "12", "true", "null", "a list", "an object": what a message says it got.
std::string json_type_name(const Json& j);

}  // namespace fps
