// The content check of tag lookups: a component type that finds an object of its scene by tag
// declares the tag where it registers (TypeBuilder::looks_up_tag / may_look_up_tag). A scene that
// holds such a component, anywhere (prefab templates included, since their copies join the scene
// at play time), and no object carrying the tag is reported: as a problem for a lookup the
// component needs, as a warning naming the file for one it can do without. Objects count
// whether active or not, and template copies count too: the scene can switch them on or make
// copies; and so do objects of the scene outside the part checked. Prefabs checked on their own
// are skipped: the scene they are placed in holds the rest.

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/reflection.h"
#include "platform/core/scene.h"
#include "platform/data/content_check.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace fps {

namespace {

struct Lookup {
    std::string holder;  // "object/path: Type" of the first component that looks the tag up
    const TypeInfo::TagLookup* lookup;
};

void collect_tags(const GameObject& obj, std::set<std::string, std::less<>>& tags) {
    tags.insert(obj.tag());
    for (const GameObject* child : obj.children()) collect_tags(*child, tags);
}

void collect_lookups(const GameObject& obj, const std::string& prefix,
                     std::set<std::pair<const TypeInfo*, std::string>>& seen, std::vector<Lookup>& lookups) {
    const std::string path = prefix.empty() ? obj.name() : prefix + "/" + obj.name();
    for (const auto& c : obj.components()) {
        const TypeInfo& info = c->type_info();
        for (const TypeInfo::TagLookup& l : info.tag_lookups)
            if (seen.emplace(&info, l.tag).second) lookups.push_back({path + ": " + info.name, &l});
    }
    for (const GameObject* child : obj.children()) collect_lookups(*child, path, seen, lookups);
}

void check_looked_up_tags(const GameObject& root, const std::string& file, bool is_scene,
                          std::vector<std::string>& problems) {
    if (!is_scene) return;
    std::set<std::pair<const TypeInfo*, std::string>> seen;
    std::vector<Lookup> lookups;
    for (const GameObject* child : root.children()) collect_lookups(*child, "", seen, lookups);
    if (lookups.empty()) return;
    // The tags of the whole scene: a check of one part of a scene counts the rest of it.
    std::set<std::string, std::less<>> tags;
    for (const GameObject* top : root.scene().roots()) collect_tags(*top, tags);
    for (const Lookup& l : lookups) {
        if (tags.count(l.lookup->tag)) continue;
        const std::string text = file + ": " + l.holder + ": looks up the tag \"" + l.lookup->tag +
                                 "\" and no object of the scene carries it";
        if (l.lookup->required)
            problems.push_back(text);
        else
            log_warning("{}; it does without", text);
    }
}

const bool kTagCheckAdded = (add_content_check(&check_looked_up_tags), true);

}  // namespace

}  // namespace fps
