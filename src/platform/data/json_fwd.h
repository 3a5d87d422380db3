#pragma once
// Names the JSON document type for declarations, without the parser and writer behind it.

#include <nlohmann/json_fwd.hpp>

namespace fps {
using Json = nlohmann::ordered_json;
}  // namespace fps
