/*
 * Keeps content checks by component type and runs them over an object tree, depth first, turning
 * each broken rule into one line with the file, object path, type and field. The checks must be
 * registered before the run that should use them.
 */
#include "platform/data/content_check.h"

#include "platform/core/game_object.h"

#include <map>

namespace fps {

namespace {

std::map<std::type_index, std::vector<ContentCheck>>& checks() {
    static std::map<std::type_index, std::vector<ContentCheck>> c;
    return c;
}

void check_object(const GameObject& obj, const std::string& prefix, const std::string& file,
                  std::vector<std::string>& problems) {
    const std::string path = prefix.empty() ? obj.name() : prefix + "/" + obj.name();
    for (const auto& c : obj.components()) {
        // The lookup is by exact type, so a check registered for a base class isn't found for a
        // component that reports a derived type.
        auto it = checks().find(c->type_info().type);
        if (it == checks().end()) continue;
        std::vector<std::string> broken;
        for (const ContentCheck& check : it->second) check(*c, broken);
        for (const std::string& b : broken)
            problems.push_back(file + ": " + path + ": " + c->type_name() + "." + b);
    }
    for (const GameObject* child : obj.children()) check_object(*child, path, file, problems);
}

}  // namespace

void register_content_check(std::type_index type, ContentCheck check) {
    checks()[type].push_back(std::move(check));
}

void run_content_checks(const GameObject& root, const std::string& file, std::vector<std::string>& problems) {
    // The empty prefix leaves the root's name out of the path: Button under Canvas under the root
    // is reported as "Canvas/Button".
    for (const GameObject* child : root.children()) check_object(*child, "", file, problems);
}

}  // namespace fps
