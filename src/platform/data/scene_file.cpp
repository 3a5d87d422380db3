/*
 * Builds live objects from JSON scenes and prefabs, collecting problems as text and going on with
 * the rest where it can. A Session caches prefab documents and counts what a load would make, so
 * one that is too large is refused before its objects exist. A Builder then works in two passes:
 * the first creates objects and components and queues field values, the second writes those values
 * through a LoadReader, when the objects that paths may name are there. A reference to a prefab
 * template starts another Builder on the same Session.
 */
#include "platform/data/scene_file.h"

#include "platform/core/game_object.h"
#include "platform/core/layers.h"
#include "platform/data/assets.h"
#include "platform/data/field_codec.h"
#include "platform/data/json_file.h"
#include "platform/data/name_suggestion.h"
#include "platform/data/prefab_templates.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>

namespace fps {

namespace {

// Deeper nesting than this is a broken file, not a scene.
constexpr int kMaxDepth = 200;
// Checked twice: over_caps compares it with the nesting counted from the files, and build_instance
// compares it with the stack of prefabs being built.
constexpr size_t kMaxPrefabNesting = 16;
// The most objects one load may build (the largest shipped scene has under a thousand); a few
// small prefabs that place each other many times would otherwise make millions.
constexpr size_t kMaxSceneObjects = 200'000;

// An empty parent gives the bare name, so the label of a root object does not begin with '/'.
std::string join(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "/" + name;
}

bool ends_with(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// The k-th (from 0) object named `name` in `level`; "Name[k]" picks a later one of several
// siblings with the same name, unless an object is literally called that.
GameObject* find_in(const std::vector<GameObject*>& level, std::string_view segment, const GameObject* skip) {
    // The literal name is tried over the whole level first, so an object really named "Crate[1]"
    // wins over the second "Crate".
    for (GameObject* o : level)
        if (!o->is_destroying() && o != skip && o->name() == segment) return o;
    // The size test comes first because back() needs a non-empty view; four characters is the
    // shortest indexed form, as in "A[0]".
    if (segment.size() < 4 || segment.back() != ']') return nullptr;
    auto open = segment.rfind('[');
    // Refuses a missing name, empty brackets and more than six digits. The digit limit keeps k at
    // 999999 or less, so the sum below cannot overflow an int.
    if (open == std::string_view::npos || open == 0 || open + 2 >= segment.size() ||
        segment.size() - open > 8)
        return nullptr;
    int k = 0;
    for (size_t i = open + 1; i + 1 < segment.size(); ++i) {
        if (segment[i] < '0' || segment[i] > '9') return nullptr;
        k = k * 10 + (segment[i] - '0');
    }
    std::string_view name = segment.substr(0, open);
    // k counts down only on a name match, since && stops before it otherwise. For "Crate[2]" the
    // first two matches take k from 2 to 0 and the third is returned.
    for (GameObject* o : level)
        if (!o->is_destroying() && o != skip && o->name() == name && k-- == 0) return o;
    return nullptr;
}

// An object by a path of names read from `level` (the roots, or an object's children);
// `skip` (the template holder) is not reachable.
GameObject* find_path(const std::vector<GameObject*>& level, std::string_view path,
                      const GameObject* skip = nullptr) {
    const std::vector<GameObject*>* cur = &level;
    GameObject* found = nullptr;
    while (true) {
        auto slash = path.find('/');
        // When no slash is left, substr(0, npos) takes the whole rest of the path, which is then
        // the last segment.
        found = find_in(*cur, path.substr(0, slash), skip);
        // The holder is looked for among the starting level only; deeper levels are searched
        // without a skip.
        skip = nullptr;
        if (!found || slash == std::string_view::npos) return found;
        path.remove_prefix(slash + 1);
        cur = &found->children();
    }
}

std::vector<std::string> component_names() {
    std::vector<std::string> out;
    for (const auto& [name, info] : TypeRegistry::instance().by_name()) out.push_back(name);
    return out;
}

// ---- the builder ----------------------------------------------------------------------------------

// The values of an object definition by key, read in one pass over its keys.
struct ObjectKeys {
    const Json* name = nullptr;
    const Json* tag = nullptr;
    const Json* layer = nullptr;
    const Json* active = nullptr;
    const Json* transform = nullptr;
    const Json* components = nullptr;
    const Json* children = nullptr;
    const Json* prefab = nullptr;
    const Json* overrides = nullptr;
    std::vector<std::string> unknown;

    // Keeps pointers into `def`, not copies, so `def` must outlive this object. A key that is
    // absent leaves its pointer null, which the builder reads as "leave it as it is", while a key
    // with a JSON null gives a non-null pointer and is reported as a wrong type.
    explicit ObjectKeys(const Json& def) {
        for (auto it = def.begin(); it != def.end(); ++it) {
            const std::string& k = it.key();
            const Json* v = &*it;
            if (k == "name")
                name = v;
            else if (k == "tag")
                tag = v;
            else if (k == "layer")
                layer = v;
            else if (k == "active")
                active = v;
            else if (k == "transform")
                transform = v;
            else if (k == "components")
                components = v;
            else if (k == "children")
                children = v;
            else if (k == "prefab")
                prefab = v;
            else if (k == "overrides")
                overrides = v;
            else
                unknown.push_back(k);
        }
    }
};

// The names offered as suggestions for a misspelt key. A key added to ObjectKeys belongs here too,
// or the suggestions will not offer it.
constexpr const char* kObjectKeys[] = {"name",       "tag",      "layer",  "active",   "transform",
                                       "components", "children", "prefab", "overrides"};

// One prefab file as read, or the reason it could not be. `json` is meaningful only when `ok` is
// set; otherwise `error` holds the text handed to whoever asks for the prefab.
struct PrefabDoc {
    std::string label;  // "prefabs/x.json" as problems name it
    Json json;
    bool ok = false;
    std::string error;
};

// What a whole load shares, including loads of templates started from inside it.
struct Session {
    Scene& scene;
    SceneFileOptions options;
    std::vector<std::string>& problems;
    // Messages already reported in this load. A prefab placed fifty times would otherwise repeat
    // the same complaint about its file fifty times.
    std::set<std::string> seen;
    // Held by pointer so that a document keeps its address while others are added: queued fields
    // point into its JSON and contexts point at its label until the second pass is done.
    std::map<std::string, std::unique_ptr<PrefabDoc>> docs;
    // The folder that prefab paths are read from; an empty root in the options means the assets
    // root.
    std::string root;

    Session(Scene& s, const SceneFileOptions& o, std::vector<std::string>& p)
        : scene(s), options(o), problems(p), root(o.root.empty() ? assets_root() : o.root) {}

    // Joins file, place and complaint as "file: where: what", leaving out an empty place, and
    // records the line once per Session. The first report of a text is appended, so callers can
    // tell that something went wrong by the growth of the list.
    void problem(const std::string& file, const std::string& where, const std::string& what) {
        std::string msg = file + ": " + (where.empty() ? "" : where + ": ") + what;
        if (seen.insert(msg).second) problems.push_back(std::move(msg));
    }

    // What a prefab expands to, counted from the files before anything is built: its objects
    // (saturating above the cap), how deep prefab instances nest inside it, and the prefab
    // inside it that adds the most objects (the next link of the chain a refusal names).
    struct Expansion {
        size_t objects = 0;
        size_t nesting = 0;
        std::string heaviest;
        std::string deepest;
    };
    // Finished counts by prefab path. Without them, prefabs that place each other many times would
    // be walked once per placement: with six levels placing the next one ten times, a million
    // leaves instead of seven files.
    std::map<std::string, Expansion> expansions;
    // The prefabs whose count is in progress, used to stop at one that contains itself.
    std::set<std::string> expanding;

    // Counts a prefab once and remembers the result. Depth restarts at 0 for its document, so the
    // remembered count does not depend on where the prefab is placed.
    Expansion expand_prefab(const std::string& path) {
        if (auto it = expansions.find(path); it != expansions.end()) return it->second;
        Expansion e;
        std::string error;
        // A missing, unreadable or self-containing prefab builds nothing; the build reports it.
        const PrefabDoc* doc = expanding.count(path) ? nullptr : prefab(path, error);
        if (!doc) return e;
        expanding.insert(path);
        e = expand_def(doc->json, 0);
        expanding.erase(path);
        // The prefab itself is one level. If A places B and B places C, then C has nesting 1, B
        // has 2 and A has 3.
        ++e.nesting;
        expansions[path] = e;
        return e;
    }

    // Sums the counts of a list and finds which prefab weighs most in it. A missing list or one of
    // the wrong type counts as empty; the build reports the wrong type.
    Expansion expand_list(const Json* list, int depth) {
        Expansion e;
        if (!list || !list->is_array()) return e;
        std::map<std::string, size_t> by_prefab;
        size_t heaviest = 0;
        for (const Json& d : *list) {
            Expansion c = expand_def(d, depth + 1);
            // Held at one above the cap: enough to tell "too many" from "exactly the cap", and
            // small enough that adding two such values cannot overflow.
            e.objects = std::min(e.objects + c.objects, kMaxSceneObjects + 1);
            if (c.nesting > e.nesting) {
                e.nesting = c.nesting;
                e.deepest = c.deepest;
            }
            if (!c.heaviest.empty()) {
                // Weights are added up per prefab, so three instances of a 40-object prefab (120)
                // outweigh a single instance of a 100-object one. On a tie the one that got there
                // first stays.
                size_t& n = by_prefab[c.heaviest];
                n = std::min(n + c.objects, kMaxSceneObjects + 1);
                if (n > heaviest) {
                    heaviest = n;
                    e.heaviest = c.heaviest;
                }
            }
        }
        return e;
    }

    // The objects one definition builds; `heaviest` and `deepest` name the prefab of the
    // definition itself when it is an instance.
    Expansion expand_def(const Json& def, int depth) {
        Expansion e;
        // The same two conditions under which build() makes nothing, so such a definition counts
        // as zero objects.
        if (!def.is_object() || depth > kMaxDepth) return e;
        ObjectKeys keys(def);
        Expansion kids = expand_list(keys.children, depth);
        if (keys.prefab && keys.prefab->is_string()) {
            const std::string& path = keys.prefab->get_ref<const std::string&>();
            // The prefab's count already includes its root, so the instance adds no object for
            // itself. A prefab of 5 objects with 2 children of its own and 1 more given in an
            // override comes to 8.
            Expansion p = expand_prefab(path);
            size_t added = kids.objects;
            if (keys.overrides && keys.overrides->is_object())
                for (const auto& ov : *keys.overrides)
                    if (ov.is_object())
                        added = std::min(
                            added + expand_list(ov.contains("children") ? &ov["children"] : nullptr, depth)
                                        .objects,
                            kMaxSceneObjects + 1);
            e.objects = std::min(p.objects + added, kMaxSceneObjects + 1);
            e.nesting = std::max(p.nesting, kids.nesting);
            e.heaviest = path;
            e.deepest = path;
            return e;
        }
        e = kids;
        // A plain object is itself plus its children; the heaviest and deepest prefabs are passed
        // up from the children unchanged.
        e.objects = std::min(kids.objects + 1, kMaxSceneObjects + 1);
        return e;
    }

    // The chain of prefabs a refusal names: from `first` down through the heaviest (or deepest)
    // prefab inside each.
    std::string chain(const std::string& file, std::string first, bool by_depth) {
        std::string out = file;
        std::set<std::string> shown;
        // Stops at a prefab with no further link or at one already shown, so the walk ends even
        // when the links form a loop.
        while (!first.empty() && shown.insert(first).second) {
            out += " -> " + first;
            const Expansion& e = expansions[first];
            first = by_depth ? e.deepest : e.heaviest;
        }
        return out;
    }

    // Why `e`, what `file` would build, is refused before any of it is built; empty when it
    // is within what one load may build.
    std::string over_caps(const Expansion& e, const std::string& file) {
        // Exactly 200000 objects pass; the saturated value 200001 is what fails. The count is
        // tested before the nesting, so a load that breaks both limits is refused for its count.
        if (e.objects > kMaxSceneObjects)
            return "would build more than " + std::to_string(kMaxSceneObjects) +
                   " objects (prefabs placing each other many times: " + chain(file, e.heaviest, false) +
                   "); nothing was built";
        if (e.nesting > kMaxPrefabNesting)
            return "prefab instances are nested more than " + std::to_string(kMaxPrefabNesting) + " deep (" +
                   chain(file, e.deepest, true) + "); nothing was built";
        return {};
    }

    // Reads a prefab file on the first request and answers later ones from the cache, failures
    // included, so a broken file is not read again. Returns null and fills `error` when the prefab
    // cannot be used; otherwise the pointer is good as long as the Session.
    const PrefabDoc* prefab(const std::string& path, std::string& error) {
        auto it = docs.find(path);
        if (it == docs.end()) {
            auto d = std::make_unique<PrefabDoc>();
            d->label = path;
            std::string err;
            // The path is checked before it is joined to the root, so a path that fails the check
            // is not looked up on disk.
            if (!check_path_inside(root, path, err, "prefab")) {
                d->error = err;
            } else if (std::error_code ec; !std::filesystem::exists(root + "/" + path, ec)) {
                d->error = "missing prefab '" + path + "'";
            } else if (!read_json_file(root + "/" + path, d->json, err)) {
                // The details are recorded against the prefab's own file, while the shorter text
                // goes back to the place that asked for it.
                problem(path, "", err);
                d->error = "prefab '" + path + "' could not be read";
            } else {
                d->ok = true;
            }
            it = docs.emplace(path, std::move(d)).first;
        }
        if (!it->second->ok) {
            error = it->second->error;
            return nullptr;
        }
        return it->second.get();
    }
};

// Where the text being read was written: its file, and the prefab root its paths start from
// (null in a scene file).
struct Ctx {
    // Not owned: the string must outlive the queued fields, whose problems are reported under this
    // name.
    const std::string* file = nullptr;
    // Null in a prefab until its root object exists; build() and build_instance() fill it in a
    // copy of the context before they queue components.
    GameObject* base = nullptr;
    bool in_prefab = false;
};

// A field value waiting for the second pass. `value` points into a JSON document that must stay
// alive and unchanged until apply_fields; `ctx` is a copy, because the builder's own contexts are
// locals that are gone by then.
struct Pending {
    Component* comp;
    const FieldInfo* field;
    const Json* value;
    Ctx ctx;
    // The object that holds the component, which is what a reference of the form "#Type" means.
    GameObject* self;
    // An index into labels_ rather than a pointer, since the vector may move its strings as it
    // grows.
    size_t label;
};

class Builder;

// Answers the lookups of one queued field. The Pending supplies the context, so the same text can
// mean a scene path in one field and a path inside a prefab in another.
class LoadReader final : public FieldReader {
public:
    LoadReader(Builder& b, const Pending& p) : b_(b), p_(p) {}
    GameObject* resolve_object(const std::string& path, std::string& error) override;
    Component* resolve_component(const std::string& path, const std::type_index& type,
                                 std::string& error) override;
    std::shared_ptr<Asset> load_asset(const std::string& path, std::string_view asset_type,
                                      std::string& error) override {
        return AssetDatabase::instance().load(path, asset_type, error);
    }

private:
    Builder& b_;
    const Pending& p_;
};

// Carries the state of one build: queued fields, their labels and the prefabs being expanded.
// build() and build_instance() call each other down the tree without setting any fields;
// apply_fields() must run after them, and templates that fields refer to are made in a Builder of
// their own.
class Builder {
public:
    explicit Builder(Session& s) : s_(s) {}

    // Makes the object (or prefab instance) `def` under `parent`. `parent_label` is the path of
    // the parent as the file that holds `def` names it.
    GameObject* build(const Json& def, GameObject* parent, const Ctx& ctx, const std::string& parent_label,
                      int depth, bool prefab_root) {
        if (!def.is_object()) {
            s_.problem(*ctx.file, parent_label, "expected an object definition, got " + describe(def));
            return nullptr;
        }
        if (depth > kMaxDepth) {
            s_.problem(*ctx.file, parent_label,
                       "objects are nested more than " + std::to_string(kMaxDepth) + " deep");
            return nullptr;
        }
        ObjectKeys keys(def);
        // An instance takes its name, values and children in a different order, on top of what its
        // prefab has built, so it is handled apart.
        if (keys.prefab) return build_instance(keys, parent, ctx, parent_label, depth, prefab_root);

        std::string name = "GameObject";
        if (keys.name) {
            if (keys.name->is_string())
                name = keys.name->get<std::string>();
            else
                s_.problem(*ctx.file, parent_label, "name: expected a text, got " + describe(*keys.name));
        }
        std::string label = join(parent_label, name);
        for (const auto& k : keys.unknown)
            s_.problem(*ctx.file, label, "unknown key \"" + k + "\"" + suggestion(k, kObjectKeys));
        if (keys.overrides)
            s_.problem(*ctx.file, label, "\"overrides\" belong to a prefab instance (no \"prefab\" given)");
        // Reports only; the object is made under the given name all the same.
        check_name(name, *ctx.file, parent_label, label);

        GameObject* obj = s_.scene.create_object(name, parent);
        Ctx c = ctx;
        // Set before the components are added, because each queued field copies the context and
        // would otherwise keep a null base.
        if (prefab_root) c.base = obj;
        size_t li = add_label(label);
        // These values hold no references to other objects, so they can be set at once instead of
        // waiting for the second pass.
        apply_object_values(keys, *obj, c, label);
        if (keys.components) add_components(*keys.components, *obj, c, li);
        if (keys.children) {
            if (!keys.children->is_array()) {
                s_.problem(*c.file, label, "children: expected a list, got " + describe(*keys.children));
            } else {
                // The children get the changed context `c`, so their references start from the
                // same prefab root, but they are not prefab roots themselves.
                for (const Json& child : *keys.children) build(child, obj, c, label, depth + 1, false);
            }
        }
        return obj;
    }

    // The template of a prefab, or the prefab built under `parent` for instantiate_prefab.
    GameObject* build_prefab_root(const std::string& path, GameObject* parent, std::string& error,
                                  PrefabTemplates* register_in) {
        const PrefabDoc* doc = s_.prefab(path, error);
        if (!doc) return nullptr;
        // Counted from the files before anything is made, so a refusal leaves no half-built prefab
        // behind.
        if (std::string over = s_.over_caps(s_.expand_prefab(path), path); !over.empty()) {
            error = over;
            return nullptr;
        }
        // The path stays on the stack while the document is built, which is how an instance of the
        // same prefab inside it is recognised.
        prefab_stack_.push_back(path);
        Ctx pc{&doc->label, nullptr, true};
        GameObject* root = build(doc->json, parent, pc, "", 0, true);
        prefab_stack_.pop_back();
        if (!root) {
            error = "prefab '" + path + "' has no valid root object";
            return nullptr;
        }
        // Registered before its fields are set, so the prefab may refer to its own template.
        if (register_in) register_in->add(path, root);
        // Runs with the whole prefab in place, so a field may refer to an object that stands later
        // in the file.
        apply_fields();
        return root;
    }

    // Roots go under the object given in the options, or become roots of the scene when that is
    // null. Definitions that build nothing are skipped.
    void build_scene_roots(const Json& objects, const Ctx& ctx) {
        for (const Json& def : objects) build(def, s_.options.under, ctx, "", 0, false);
    }

    // Second pass: every field, in the order the files give them (prefab values before the
    // instance's overrides).
    void apply_fields() {
        // A later value for the same field is written over an earlier one: with 10 in the prefab
        // and 25 in an override, both are set in turn and the field ends at 25. A value that fails
        // is reported and the rest go on.
        for (size_t i = 0; i < pending_.size(); ++i) {
            const Pending& p = pending_[i];
            LoadReader reader(*this, p);
            std::string error;
            // The address that the field descriptions work from, obtained from the component's own
            // TypeInfo.
            void* inst = p.comp->type_info().instance(p.comp);
            if (!field_from_json(*p.field, inst, *p.value, reader, error))
                s_.problem(*p.ctx.file, labels_[p.label],
                           p.comp->type_name() + "." + p.field->name + ": " + error);
        }
        pending_.clear();
    }

    // Turns the text of a reference into an object. A ".json" path means a prefab template
    // anywhere; other paths are read from the prefab's root or from the scene, depending on the
    // file in which the value was written.
    GameObject* find_object(const std::string& path, const Pending& p, std::string& error) {
        if (path.empty()) {
            error = "empty object path";
            return nullptr;
        }
        // Comes before the prefab rules, so a prefab may refer to the template of another prefab
        // although it cannot name scene objects.
        if (ends_with(path, ".json")) return template_for(path, error);
        if (p.ctx.in_prefab) {
            if (!p.ctx.base) {
                error = "no prefab root to read '" + path + "' from";
                return nullptr;
            }
            if (path == ".") return p.ctx.base;
            if (path.front() == '/') {
                error = "a prefab refers only to its own objects; '" + path + "' is a scene path";
                return nullptr;
            }
            // Paths begin at the root's children, so the root's own name is not part of them; the
            // root is written as ".".
            GameObject* o = find_path(p.ctx.base->children(), path);
            if (!o) error = "no object '" + path + "' under the prefab's root";
            return o;
        }
        std::string_view sp = path;
        // A leading '/' is optional in a scene: "/Room/Door" and "Room/Door" find the same object.
        if (sp.front() == '/') sp.remove_prefix(1);
        const PrefabTemplates* t = s_.scene.find_system<PrefabTemplates>();
        // With a parent object given in the options, scene paths start among its children, as if
        // they were the roots.
        GameObject* o = find_path(s_.options.under ? s_.options.under->children() : s_.scene.roots(), sp,
                                  t ? t->holder() : nullptr);
        if (!o) error = "no object at '" + path + "'";
        return o;
    }

    // Returns the template already held for the path, or builds and registers it.
    GameObject* template_for(const std::string& path, std::string& error) {
        PrefabTemplates& t = s_.scene.system<PrefabTemplates>();
        if (GameObject* g = t.find(path)) return g;
        // A separate Builder, because this is reached while apply_fields is walking pending_:
        // queueing the template's fields in the same list could move it under the loop and would
        // mix them with the outer file's fields.
        Builder sub(s_);
        return sub.build_prefab_root(path, t.holder(s_.options.under), error, &t);
    }

private:
    void check_name(const std::string& name, const std::string& file, const std::string& parent_label,
                    const std::string& label) {
        if (name.find('/') != std::string::npos)
            s_.problem(file, label, "the name contains '/', which makes its path ambiguous");
        if (name.empty())
            s_.problem(file, parent_label, "an object has an empty name; paths cannot reach it");
    }

    std::string chain_of_stack(const std::string& last) const {
        std::string out;
        for (const auto& p : prefab_stack_) out += p + " -> ";
        return out + last;
    }

    // Stores a label and returns its index, which stays valid as more are added.
    size_t add_label(std::string label) {
        labels_.push_back(std::move(label));
        return labels_.size() - 1;
    }

    // Builds the prefab's document first and then lays the instance's own keys over it: name,
    // object values, overrides, added components, added children. Two contexts are at work: the
    // prefab's for its document, the outer file's for what the instance itself says.
    GameObject* build_instance(const ObjectKeys& keys, GameObject* parent, const Ctx& outer,
                               const std::string& parent_label, int depth, bool prefab_root) {
        const Json& pj = *keys.prefab;
        std::string shown = keys.name && keys.name->is_string() ? keys.name->get<std::string>() : "";
        if (!pj.is_string()) {
            s_.problem(*outer.file, join(parent_label, shown.empty() ? "?" : shown),
                       "prefab: expected a prefab path, got " + describe(pj));
            return nullptr;
        }
        std::string path = pj.get<std::string>();
        // A provisional label, as the prefab's own name is not known yet. An unnamed instance
        // under Room reads "Room/<prefabs/door.json>" here and takes the root's name once it is
        // built.
        std::string at = join(parent_label, shown.empty() ? "<" + path + ">" : shown);
        for (const auto& k : keys.unknown)
            s_.problem(*outer.file, at, "unknown key \"" + k + "\"" + suggestion(k, kObjectKeys));
        // Only prefabs now being expanded are on the stack, so two instances side by side are
        // fine; one inside its own expansion is refused.
        if (std::find(prefab_stack_.begin(), prefab_stack_.end(), path) != prefab_stack_.end()) {
            s_.problem(*outer.file, at, "prefab '" + path + "' contains itself");
            return nullptr;
        }
        // Sixteen prefabs may be open at once; the seventeenth is refused here.
        if (prefab_stack_.size() >= kMaxPrefabNesting) {
            s_.problem(*outer.file, at,
                       "prefabs are nested more than " + std::to_string(kMaxPrefabNesting) + " deep (" +
                           chain_of_stack(path) + ")");
            return nullptr;
        }
        std::string error;
        const PrefabDoc* doc = s_.prefab(path, error);
        if (!doc) {
            s_.problem(*outer.file, at, error);
            return nullptr;
        }
        prefab_stack_.push_back(path);
        Ctx pc{&doc->label, nullptr, true};
        // Labels inside the prefab start empty, since its problems are told by its own file. The
        // depth goes on from the outer file, so nesting through prefabs counts towards the same
        // limit.
        GameObject* root = build(doc->json, parent, pc, "", depth + 1, true);
        prefab_stack_.pop_back();
        if (!root) {
            s_.problem(*outer.file, at, "prefab '" + path + "' has no valid root object");
            return nullptr;
        }

        // The instance's own values are written in the outer file.
        Ctx oc = outer;
        // When the instance is itself the root of a prefab, references in that outer prefab start
        // from this object. Otherwise the base stays the outer one.
        if (prefab_root) oc.base = root;
        if (!shown.empty()) {
            check_name(shown, *outer.file, parent_label, at);
            root->set_name(shown);
        } else if (keys.name) {
            // Reached with an empty name or one that is not a text. Either is reported, and the
            // name from the prefab stays.
            if (keys.name->is_string())
                check_name("", *outer.file, parent_label, at);
            else
                s_.problem(*outer.file, at, "name: expected a text, got " + describe(*keys.name));
        }
        std::string label = join(parent_label, root->name());
        size_t li = add_label(label);
        apply_object_values(keys, *root, oc, label);
        // Done before the instance adds its own components and children, so override paths and
        // indices such as "Type[1]" see what the prefab built and not those additions.
        if (keys.overrides) apply_overrides(*keys.overrides, *root, oc, label, path, depth);
        if (keys.components) add_components(*keys.components, *root, oc, li);
        if (keys.children) {
            if (!keys.children->is_array()) {
                s_.problem(*oc.file, label, "children: expected a list, got " + describe(*keys.children));
            } else {
                for (const Json& child : *keys.children) build(child, root, oc, label, depth + 1, false);
            }
        }
        return root;
    }

    // tag, layer, active and transform; keys that are absent leave the object as it is.
    void apply_object_values(const ObjectKeys& keys, GameObject& obj, const Ctx& ctx,
                             const std::string& label) {
        const std::string& file = *ctx.file;
        if (const Json* it = keys.tag) {
            if (it->is_string())
                obj.set_tag(it->get<std::string>());
            else
                s_.problem(file, label, "tag: expected a text, got " + describe(*it));
        }
        if (const Json* it = keys.layer) {
            if (it->is_number_integer()) {
                // Read as 64 bits so that the range test sees the full number; cut to 32 bits
                // first, 4294967297 would arrive as layer 1.
                auto l = it->get<int64_t>();
                if (l >= 0 && l < Layers::kCount)
                    obj.set_layer(static_cast<int>(l));
                else
                    s_.problem(file, label, "layer " + it->dump() + " is out of range 0-31");
            } else if (it->is_string()) {
                int l = Layers::name_to_layer(it->get_ref<const std::string&>());
                if (l >= 0) {
                    obj.set_layer(l);
                } else {
                    std::vector<std::string> names;
                    // Unnamed layers are left out, so an empty text is not offered as a
                    // suggestion.
                    for (int i = 0; i < Layers::kCount; ++i)
                        if (!Layers::layer_to_name(i).empty()) names.push_back(Layers::layer_to_name(i));
                    s_.problem(file, label,
                               "unknown layer " + describe(*it) + suggestion(it->get<std::string>(), names));
                }
            } else {
                s_.problem(file, label, "layer: expected a layer name or number, got " + describe(*it));
            }
        }
        if (const Json* it = keys.active) {
            if (it->is_boolean())
                obj.set_active(it->get<bool>());
            else
                s_.problem(file, label, "active: expected true or false, got " + describe(*it));
        }
        if (keys.transform) apply_transform(*keys.transform, obj, file, label);
    }

    // Sets the parts that are given and leaves the others. A part that fails to read is reported
    // and keeps its old value, without stopping the rest.
    void apply_transform(const Json& t, GameObject& obj, const std::string& file, const std::string& label) {
        if (!t.is_object()) {
            s_.problem(file, label, "transform: expected an object, got " + describe(t));
            return;
        }
        NullReader r;
        for (auto it = t.begin(); it != t.end(); ++it) {
            std::string error;
            const std::string& k = it.key();
            if (k == "position") {
                // Starts from the present value and is stored only after a successful read.
                Vec3 v = obj.local_position();
                if (value_from_json(value_type_of<Vec3>(), *it, &v, r, error)) obj.set_local_position(v);
            } else if (k == "rotation") {
                Quat q = obj.local_rotation();
                if (value_from_json(value_type_of<Quat>(), *it, &q, r, error)) obj.set_local_rotation(q);
            } else if (k == "scale") {
                Vec3 v = obj.local_scale();
                if (value_from_json(value_type_of<Vec3>(), *it, &v, r, error)) obj.set_local_scale(v);
            } else {
                error = "unknown key" +
                        suggestion(k, std::initializer_list<const char*>{"position", "rotation", "scale"});
            }
            if (!error.empty()) s_.problem(file, label, "transform." + k + ": " + error);
        }
    }

    // Adds the listed components in file order. A bad entry is reported and skipped; an unknown
    // key inside an entry is reported but the component is still made.
    void add_components(const Json& list, GameObject& obj, const Ctx& ctx, size_t li) {
        const std::string label = labels_[li];
        if (!list.is_array()) {
            s_.problem(*ctx.file, label, "components: expected a list, got " + describe(list));
            return;
        }
        for (const Json& cj : list) {
            if (!cj.is_object()) {
                s_.problem(*ctx.file, label, "components: expected a component object, got " + describe(cj));
                continue;
            }
            auto tj = cj.find("type");
            if (tj == cj.end() || !tj->is_string()) {
                s_.problem(*ctx.file, label,
                           "components: a component needs a \"type\"" +
                               (tj == cj.end() ? std::string() : ", got " + describe(*tj)));
                continue;
            }
            const std::string& type_name = tj->get_ref<const std::string&>();
            for (auto it = cj.begin(); it != cj.end(); ++it)
                if (it.key() != "type" && it.key() != "enabled" && it.key() != "fields")
                    s_.problem(*ctx.file, label,
                               type_name + ": unknown key \"" + it.key() + "\"" +
                                   suggestion(it.key(), std::initializer_list<const char*>{"type", "enabled",
                                                                                           "fields"}));
            const TypeInfo* info = TypeRegistry::instance().find(type_name);
            if (!info) {
                s_.problem(*ctx.file, label,
                           type_name + ": unknown component type" + suggestion(type_name, component_names()));
                continue;
            }
            // A registered type may have no way to be created from nothing, which is a different
            // mistake from a misspelt name and gets its own message.
            if (!info->create) {
                s_.problem(*ctx.file, label,
                           type_name + ": cannot be made from a file (no default constructor)");
                continue;
            }
            Component* c = obj.add_component(*info);
            if (!c) continue;
            apply_component_values(cj, *c, ctx, li, obj);
        }
    }

    // Adds no labels, so the reference into labels_ stays good.
    void apply_component_values(const Json& cj, Component& c, const Ctx& ctx, size_t li, GameObject& obj) {
        const std::string& label = labels_[li];
        if (auto it = cj.find("enabled"); it != cj.end()) {
            if (it->is_boolean())
                c.set_enabled(it->get<bool>());
            else
                s_.problem(*ctx.file, label,
                           c.type_name() + ".enabled: expected true or false, got " + describe(*it));
        }
        auto fj = cj.find("fields");
        if (fj == cj.end()) return;
        if (!fj->is_object()) {
            s_.problem(*ctx.file, label, c.type_name() + ".fields: expected an object, got " + describe(*fj));
            return;
        }
        const TypeInfo& info = c.type_info();
        for (auto it = fj->begin(); it != fj->end(); ++it) {
            const FieldInfo* f = info.find_field(it.key());
            if (!f) {
                std::vector<std::string> names;
                for (const auto& x : info.fields) names.push_back(x.name);
                s_.problem(*ctx.file, label,
                           c.type_name() + "." + it.key() + ": unknown field" + suggestion(it.key(), names));
                continue;
            }
            // Stores the address of the JSON value, not a copy, and the context of the file that
            // wrote it, so that an override's paths are read by the rules of the outer file.
            pending_.push_back(Pending{&c, f, &*it, ctx, &obj, li});
        }
    }

    // Changes objects the prefab has built, each found by its path below the instance's root.
    // Problems in one entry do not stop the others.
    void apply_overrides(const Json& ov, GameObject& root, const Ctx& ctx, const std::string& label,
                         const std::string& prefab_path, int depth) {
        if (!ov.is_object()) {
            s_.problem(*ctx.file, label,
                       "overrides: expected an object keyed by object path, got " + describe(ov));
            return;
        }
        for (auto it = ov.begin(); it != ov.end(); ++it) {
            const std::string& rel = it.key();
            // An empty key and "." both mean the instance's root, which a path of names cannot
            // reach.
            bool at_root = rel.empty() || rel == ".";
            GameObject* target = at_root ? &root : find_path(root.children(), rel);
            if (!target) {
                s_.problem(*ctx.file, label,
                           "overrides: no object '" + rel + "' in prefab '" + prefab_path + "'");
                continue;
            }
            std::string tlabel = at_root ? label : label + "/" + rel;
            const Json& e = *it;
            if (!e.is_object()) {
                s_.problem(*ctx.file, tlabel, "overrides: expected an object, got " + describe(e));
                continue;
            }
            ObjectKeys keys(e);
            std::vector<std::string> wrong = keys.unknown;
            // Known to ObjectKeys but without meaning on an object that already exists, so they
            // are reported in the same way as unknown keys.
            if (keys.prefab) wrong.push_back("prefab");
            if (keys.overrides) wrong.push_back("overrides");
            for (const auto& key : wrong)
                s_.problem(*ctx.file, tlabel,
                           "overrides: unknown key \"" + key + "\"" +
                               suggestion(key, std::initializer_list<const char*>{"name", "tag", "layer",
                                                                                  "active", "transform",
                                                                                  "components", "children"}));
            if (const Json* n = keys.name) {
                if (n->is_string()) {
                    check_name(n->get<std::string>(), *ctx.file, label, tlabel);
                    target->set_name(n->get<std::string>());
                } else {
                    s_.problem(*ctx.file, tlabel, "name: expected a text, got " + describe(*n));
                }
            }
            apply_object_values(keys, *target, ctx, tlabel);
            if (keys.components) override_components(*keys.components, *target, ctx, tlabel);
            // New objects under an object of the prefab; their values are written in this file,
            // so their references read as this file's paths.
            if (const Json* kids = keys.children) {
                if (!kids->is_array()) {
                    s_.problem(*ctx.file, tlabel,
                               "overrides: children: expected a list, got " + describe(*kids));
                } else {
                    // Works out how deep the target is, so that new children count towards the
                    // nesting limit. For an instance at depth 2 and target "A/B" it starts at 3,
                    // adds one each for B and A to reach 5, and the child is built at 6.
                    int target_depth = depth + 1;
                    for (const GameObject* o = target; o && o != &root; o = o->parent()) ++target_depth;
                    for (const Json& child : *kids)
                        build(child, target, ctx, tlabel, target_depth + 1, false);
                }
            }
        }
    }

    // The "components" entry of an override: enabled flags and fields of components the object
    // already has.
    void override_components(const Json& comps_json, GameObject& obj, const Ctx& ctx,
                             const std::string& tlabel) {
        const Json* comps = &comps_json;
        GameObject* target = &obj;
        if (!comps->is_object()) {
            s_.problem(
                *ctx.file, tlabel,
                "overrides: components: expected an object keyed by component type, got " + describe(*comps));
            return;
        }
        // One label serves all the components of this entry.
        size_t li = add_label(tlabel);
        for (auto c = comps->begin(); c != comps->end(); ++c) {
            // "Type" is the first component of that type, "Type[1]" the second.
            std::string type = c.key();
            int index = 0;
            if (auto b = type.find('['); b != std::string::npos && type.back() == ']') {
                // The text between the brackets: for "Light[12]", b is 5 and the size 9, so two
                // characters are taken from position 6, giving "12".
                std::string num = type.substr(b + 1, type.size() - b - 2);
                // At least one digit and at most three, so stoi below can neither throw nor
                // overflow.
                bool digits =
                    !num.empty() && num.size() < 4 &&
                    std::all_of(num.begin(), num.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
                if (!digits) {
                    s_.problem(*ctx.file, tlabel, "overrides: bad component index in \"" + type + "\"");
                    continue;
                }
                index = std::stoi(num);
                type = type.substr(0, b);
            }
            Component* found = nullptr;
            int seen = 0;
            for (const auto& comp : target->components())
                if (comp->type_name() == type && seen++ == index) {
                    found = comp.get();
                    break;
                }
            if (!found) {
                s_.problem(*ctx.file, tlabel, "overrides: the object has no component " + c.key());
                continue;
            }
            if (!c->is_object()) {
                s_.problem(*ctx.file, tlabel,
                           "overrides: " + c.key() + ": expected an object, got " + describe(*c));
                continue;
            }
            for (auto k = c->begin(); k != c->end(); ++k)
                if (k.key() != "enabled" && k.key() != "fields")
                    s_.problem(*ctx.file, tlabel,
                               "overrides: " + c.key() + ": unknown key \"" + k.key() + "\"");
            apply_component_values(*c, *found, ctx, li, *target);
        }
    }

    // For transform values, which are plain numbers: value_from_json takes a reader, and this one
    // refuses any lookup. Member function bodies see the whole class, so apply_transform can use
    // it above its definition.
    class NullReader final : public FieldReader {
    public:
        GameObject* resolve_object(const std::string&, std::string& e) override {
            e = "no references here";
            return nullptr;
        }
        Component* resolve_component(const std::string&, const std::type_index&, std::string& e) override {
            e = "no references here";
            return nullptr;
        }
        std::shared_ptr<Asset> load_asset(const std::string&, std::string_view, std::string& e) override {
            e = "no assets here";
            return nullptr;
        }
    };

    Session& s_;
    std::vector<Pending> pending_;
    std::vector<std::string> labels_;
    // Prefab paths from the outermost to the one being built; each push is matched by a pop right
    // after the build, also when that build returns null.
    std::vector<std::string> prefab_stack_;
};

GameObject* LoadReader::resolve_object(const std::string& path, std::string& error) {
    return b_.find_object(path, p_, error);
}

Component* LoadReader::resolve_component(const std::string& text, const std::type_index& type,
                                         std::string& error) {
    // Splits "Door#Hinge" into the object path "Door" and the type "Hinge". The last '#' counts,
    // so an object name may contain one as long as a type follows.
    auto hash = text.rfind('#');
    std::string obj_part = hash == std::string::npos ? text : text.substr(0, hash);
    std::string type_part = hash == std::string::npos ? "" : text.substr(hash + 1);
    GameObject* obj = nullptr;
    if (obj_part.empty()) {
        if (hash == std::string::npos) {
            error = "empty component reference";
            return nullptr;
        }
        obj = p_.self;  // "#Type": on the object that holds the field
    } else {
        obj = b_.find_object(obj_part, p_, error);
        if (!obj) return nullptr;
    }
    std::string shown = obj_part.empty() ? "this object" : "'" + obj_part + "'";
    if (!type_part.empty()) {
        // A type nobody registered is told apart from a known type that the object lacks.
        if (!TypeRegistry::instance().find(type_part)) {
            error = "unknown component type '" + type_part + "'" + suggestion(type_part, component_names());
            return nullptr;
        }
        for (const auto& c : obj->components())
            if (!c->is_destroying() && c->type_name() == type_part) return c.get();
        error = shown + " has no " + type_part;
        return nullptr;
    }
    // The field accepts any component, so its type cannot pick one and the text has to name it.
    if (type == typeid(Component)) {
        error = "say which component: '" + text + "#Type'";
        return nullptr;
    }
    for (const auto& c : obj->components())
        if (!c->is_destroying() && c->type_info().type == type) return c.get();
    error = shown + " has no " + component_type_name(type) + " (a component of a derived type needs '#Type')";
    return nullptr;
}

}  // namespace

// ---- loading --------------------------------------------------------------------------------------------

bool load_scene_json(Scene& scene, const Json& doc, const std::string& file,
                     std::vector<std::string>& problems, const SceneFileOptions& options) {
    size_t before = problems.size();
    Session s(scene, options, problems);
    if (!doc.is_object()) {
        s.problem(file, "", "expected an object with \"objects\", got " + describe(doc));
        return false;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "objects")
            s.problem(file, "",
                      "unknown key \"" + it.key() + "\"" +
                          suggestion(it.key(), std::vector<std::string>{"objects"}));
    auto objects = doc.find("objects");
    if (objects == doc.end()) {
        s.problem(file, "", "expected \"objects\", a list of the scene's root objects");
        return false;
    }
    if (!objects->is_array()) {
        s.problem(file, "", "objects: expected a list, got " + describe(*objects));
        return false;
    }
    // Passing -1 puts the root objects at depth 0, the same depth the build gives them.
    if (std::string over = s.over_caps(s.expand_list(&*objects, -1), file); !over.empty()) {
        s.problem(file, "", over);
        return false;
    }
    Builder b(s);
    Ctx ctx{&file, nullptr, false};
    // The refusals above return before this point, so they leave no batch open.
    scene.begin_batch();
    b.build_scene_roots(*objects, ctx);
    // Runs after all roots are built, so a field in the first root may refer to an object in the
    // last one.
    b.apply_fields();
    scene.end_batch();
    // False means that something was reported, not that nothing was built: the objects and values
    // without problems are in the scene.
    return problems.size() == before;
}

bool load_scene_text(Scene& scene, const std::string& text, const std::string& file,
                     std::vector<std::string>& problems, const SceneFileOptions& options) {
    Json doc;
    std::string error;
    if (!parse_json_text(text, doc, error)) {
        // Added to the list directly, as no Session exists until there is a document to load.
        problems.push_back(file + ": " + error);
        return false;
    }
    return load_scene_json(scene, doc, file, problems, options);
}

bool load_scene_file(Scene& scene, const std::string& path, std::vector<std::string>& problems,
                     const SceneFileOptions& options) {
    // The same choice of root that the Session makes, so the scene and its prefabs are read from
    // one folder.
    std::string root = options.root.empty() ? assets_root() : options.root;
    Json doc;
    std::string error;
    if (!check_path_inside(root, path, error, "scene")) {
        problems.push_back(error);
        return false;
    }
    if (!read_json_file(root + "/" + path, doc, error)) {
        problems.push_back(path + ": " + error);
        return false;
    }
    // Passes the path as given, without the root, so problems name the scene the way the caller
    // did.
    return load_scene_json(scene, doc, path, problems, options);
}

GameObject* instantiate_prefab(Scene& scene, const std::string& path, GameObject* parent,
                               std::vector<std::string>& problems, const SceneFileOptions& options) {
    Session s(scene, options, problems);
    Builder b(s);
    std::string error;
    scene.begin_batch();
    // With no registry given, the result is an ordinary object under `parent` and not a template.
    GameObject* root = b.build_prefab_root(path, parent, error, nullptr);
    scene.end_batch();
    if (!root) s.problem(path, "", error);
    // A non-null result may still come with problems, so a caller that needs a clean load has to
    // look at the list too.
    return root;
}

// Like instantiate_prefab, but from a definition already in memory; `file` serves only as the name
// in messages. `def` must stay unchanged during the call, as queued fields point into it.
GameObject* instantiate_prefab_json(Scene& scene, const Json& def, const std::string& file,
                                    GameObject* parent, std::vector<std::string>& problems,
                                    const SceneFileOptions& options) {
    Session s(scene, options, problems);
    if (std::string over = s.over_caps(s.expand_def(def, 0), file); !over.empty()) {
        s.problem(file, "", over);
        return nullptr;
    }
    Builder b(s);
    // Marked as a prefab, so references are read from the root being built and scene paths are
    // refused.
    Ctx pc{&file, nullptr, true};
    scene.begin_batch();
    GameObject* root = b.build(def, parent, pc, "", 0, true);
    b.apply_fields();
    scene.end_batch();
    return root;
}

GameObject* prefab_template(Scene& scene, const std::string& path, std::vector<std::string>& problems,
                            const SceneFileOptions& options) {
    Session s(scene, options, problems);
    Builder b(s);
    std::string error;
    scene.begin_batch();
    // A template made earlier is returned as it is; the file is not read again for it.
    GameObject* t = b.template_for(path, error);
    scene.end_batch();
    if (!t) s.problem(path, "", error);
    return t;
}

bool is_prefab_template(const GameObject& obj) {
    const auto* t = obj.scene().find_system<PrefabTemplates>();
    if (!t || !t->holder()) return false;
    // Starts at the object itself and goes up, so the holder, a template's root and anything below
    // it all give true.
    for (const GameObject* o = &obj; o; o = o->parent())
        if (o == t->holder()) return true;
    return false;
}

}  // namespace fps
