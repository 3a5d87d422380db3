/*
 * Walks live objects recursively and turns them into JSON with name, tag, layer, active flag,
 * local transform, components and children. Both entry points share one recursive function and
 * pass it a DumpWriter, which field_to_json receives with each field so that object references can
 * be written as paths. Objects and components that are being destroyed are left out.
 */
#include "platform/data/scene_dump.h"

#include "platform/core/game_object.h"
#include "platform/core/layers.h"
#include "platform/core/scene.h"
#include "platform/data/field_codec.h"
#include "platform/data/prefab_templates.h"

namespace fps {

namespace {

// The path segment that finds `obj` again: its name, with "[k]" when earlier siblings share it.
std::string path_segment(const GameObject& obj) {
    const auto& level = obj.parent() ? obj.parent()->children() : obj.scene().roots();
    int k = 0;
    for (const GameObject* o : level) {
        if (o == &obj) break;
        // Siblings being destroyed are not written, so counting them would shift the index. With
        // three live objects named Crate, the first stays "Crate" and the third gets k = 2, so
        // "Crate[2]".
        if (!o->is_destroying() && o->name() == obj.name()) ++k;
    }
    return k == 0 ? obj.name() : obj.name() + "[" + std::to_string(k) + "]";
}

// Writes references to templates as the prefab's path.
class DumpWriter final : public FieldWriter {
public:
    explicit DumpWriter(const Scene* scene)
        : templates_(scene ? scene->find_system<PrefabTemplates>() : nullptr) {}
    std::string object_path(const GameObject* obj) const override {
        if (!obj) return "";
        // Tested before the name path: templates live under the holder, which a scene dump leaves
        // out, so a path of names would lead nowhere in the written file.
        if (templates_)
            if (const std::string* p = templates_->path_of(obj)) return *p;
        std::string path = path_segment(*obj);
        for (const GameObject* o = obj->parent(); o; o = o->parent()) path = path_segment(*o) + "/" + path;
        return path;
    }

private:
    const PrefabTemplates* templates_;
};

Json dump_object_with(const GameObject& obj, const FieldWriter& w) {
    Json j = Json::object();
    j["name"] = obj.name();
    j["tag"] = obj.tag();
    const std::string& layer_name = Layers::layer_to_name(obj.layer());
    // A layer without a name is written as its number; the loader takes either form.
    j["layer"] = layer_name.empty() ? Json(obj.layer()) : Json(layer_name);
    j["active"] = obj.active_self();
    Vec3 p = obj.local_position();
    Vec3 r = obj.local_euler_angles();
    Vec3 s = obj.local_scale();
    j["transform"] =
        Json{{"position", {p.x, p.y, p.z}}, {"rotation", {r.x, r.y, r.z}}, {"scale", {s.x, s.y, s.z}}};
    Json comps = Json::array();
    for (const auto& c : obj.components()) {
        if (c->is_destroying()) continue;
        Json cj = Json::object();
        cj["type"] = c->type_name();
        cj["enabled"] = c->enabled();
        Json fields = Json::object();
        const TypeInfo& info = c->type_info();
        const void* inst = info.instance(const_cast<Component*>(c.get()));
        for (const auto& f : info.fields) fields[f.name] = field_to_json(f, inst, w);
        cj["fields"] = std::move(fields);
        comps.push_back(std::move(cj));
    }
    j["components"] = std::move(comps);
    Json children = Json::array();
    for (const GameObject* child : obj.children())
        if (!child->is_destroying()) children.push_back(dump_object_with(*child, w));
    j["children"] = std::move(children);
    return j;
}

}  // namespace

Json dump_object(const GameObject& obj) {
    return dump_object_with(obj, DumpWriter(&obj.scene()));
}

Json dump_scene(const Scene& scene) {
    DumpWriter w(&scene);
    const auto* t = scene.find_system<PrefabTemplates>();
    Json objects = Json::array();
    for (const GameObject* r : scene.roots()) {
        // The templates are written as prefab paths where fields refer to them, so their holder is
        // not a scene object to save.
        if (r->is_destroying() || (t && r == t->holder())) continue;
        objects.push_back(dump_object_with(*r, w));
    }
    return Json{{"objects", std::move(objects)}};
}

}  // namespace fps
