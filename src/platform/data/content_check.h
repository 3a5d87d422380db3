#pragma once
// Content rules a component type states beyond the types of its fields ("a list that must not
// be empty"). `fpsgame scenes` runs them over every scene and prefab it builds; nothing runs them
// at play time, where components must cope with what they find.

#include "platform/core/component.h"

#include <functional>
#include <string>
#include <typeindex>
#include <vector>

namespace fps {

class GameObject;

// Appends one line per broken rule, as "Field: what is wrong".
using ContentCheck = std::function<void(const Component&, std::vector<std::string>& broken)>;

void register_content_check(std::type_index type, ContentCheck check);

template <typename C>
bool register_content_check(std::function<void(const C&, std::vector<std::string>&)> check) {
    register_content_check(typeid(C), [check](const Component& c, std::vector<std::string>& broken) {
        check(static_cast<const C&>(c), broken);
    });
    return true;
}

// Runs the checks on every component under `root` (inactive ones included) and appends
// "file: object/path: Type.Field: what is wrong" for each broken rule; the path starts below
// `root`.
void run_content_checks(const GameObject& root, const std::string& file, std::vector<std::string>& problems);

}  // namespace fps
