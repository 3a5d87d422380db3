#pragma once
// Content rules beyond the types of fields, which `fpsgame scenes` (validate_all_content) runs
// over every scene and prefab it builds; nothing runs them at play time, where components must
// cope with what they find. Two kinds, run by one pass:
// - a rule of one component type ("a list that must not be empty"), registered for that type;
// - a check of a whole built file (button bindings across objects), added by an engine module.

#include "platform/core/component.h"

#include <functional>
#include <string>
#include <typeindex>
#include <vector>

namespace fps {

class GameObject;

// Appends one line per broken rule, as "Field: what is wrong".
using ComponentCheck = std::function<void(const Component&, std::vector<std::string>& broken)>;

// Registers a rule of one component type (at static initialisation).
void register_content_check(std::type_index type, ComponentCheck check);

template <typename C>
bool register_content_check(std::function<void(const C&, std::vector<std::string>&)> check) {
    register_content_check(typeid(C), [check](const Component& c, std::vector<std::string>& broken) {
        check(static_cast<const C&>(c), broken);
    });
    return true;
}

// A check of one built file: `root` is the inactive object the file's objects were made under
// (paths in problems start below it), `file` the file's path, `is_scene` true for a scene of the
// build table and false for a prefab checked on its own (whose instances may still set what it
// leaves open). It appends problems as "file: object/path: Component.Field: what is wrong". A
// value that loads but is doubtful (a game rule the engine cannot know) is logged as a warning
// naming the file instead: warnings do not make the content invalid.
using ContentCheck = void (*)(const GameObject& root, const std::string& file, bool is_scene,
                              std::vector<std::string>& problems);
// Registers a file check (at static initialisation); file checks run in registration order.
void add_content_check(ContentCheck check);

// Runs the file checks, then the rules of every component under `root` (inactive ones
// included), appending "file: object/path: Type.Field: what is wrong" for each broken rule.
void run_content_checks(const GameObject& root, const std::string& file, bool is_scene,
                        std::vector<std::string>& problems);

}  // namespace fps
