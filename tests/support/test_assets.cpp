/*
 * Lets tests parse assets and single component fields without loading a scene file. An asset goes
 * through its registered parser with a context that refuses each reference, while a field round
 * trip resolves references against a live scene and the asset database, whose root AssetRootScope
 * swaps and restores.
 */
#include "support/test_assets.h"

#include <gtest/gtest.h>

namespace fps::test {

// The old root is saved in the initializer, before the body replaces it, so nested scopes unwind
// correctly in reverse order.
AssetRootScope::AssetRootScope(std::string root) : previous_(AssetDatabase::instance().root()) {
    AssetDatabase::instance().set_root(std::move(root));
}

AssetRootScope::~AssetRootScope() {
    AssetDatabase::instance().set_root(previous_);
}

std::shared_ptr<Asset> NoAssetLoads::load(const std::string& path, std::string_view, std::string& error) {
    error = "missing asset '" + path + "'";
    return nullptr;
}

std::shared_ptr<Asset> parse_asset(std::string_view asset_type, const Json& j, std::string& error) {
    const AssetParser* parser = find_asset_parser(asset_type);
    if (!parser) {
        error = "no reader for asset type '" + std::string(asset_type) + "'";
        return nullptr;
    }
    NoAssetLoads context;
    return (*parser)(j, context, error);
}

GameObject* SceneFieldReader::resolve_object(const std::string& path, std::string& error) {
    GameObject* o = scene_.find_by_path(path);
    if (!o) error = "no object '" + path + "'";
    return o;
}

Component* SceneFieldReader::resolve_component(const std::string& ref, const std::type_index&,
                                               std::string& error) {
    const auto hash = ref.find('#');
    GameObject* o = scene_.find_by_path(std::string_view(ref).substr(0, hash));
    // "Door#Outline" splits at index 4. Without a '#' the whole text is looked up as an object
    // path, but the result is still null and an error.
    Component* c =
        o && hash != std::string::npos ? o->get_component(std::string_view(ref).substr(hash + 1)) : nullptr;
    if (!c) error = "no component '" + ref + "'";
    return c;
}

std::shared_ptr<Asset> SceneFieldReader::load_asset(const std::string& path, std::string_view asset_type,
                                                    std::string& error) {
    return AssetDatabase::instance().load(path, asset_type, error);
}

void expect_field_round_trip(Scene& scene, const char* type_name, const char* field_name,
                             const std::string& json) {
    // Names the type and field in the failures below. A failed ASSERT leaves only this function,
    // not the calling test.
    SCOPED_TRACE(std::string(type_name) + "." + field_name);
    const TypeInfo* type = TypeRegistry::instance().find(type_name);
    ASSERT_NE(type, nullptr);
    const FieldInfo* field = type->find_field(field_name);
    ASSERT_NE(field, nullptr);
    GameObject* holder = scene.create_object(type_name);
    // Deactivated first, so the component is never attached to an active object.
    holder->set_active(false);
    Component* component = holder->add_component(*type);
    ASSERT_NE(component, nullptr);
    void* instance = type->instance(component);
    SceneFieldReader reader(scene);
    std::string error;
    const Json in = Json::parse(json);
    ASSERT_TRUE(field_from_json(*field, instance, in, reader, error)) << error;
    const Json out = field_to_json(*field, instance, FieldWriter());
    EXPECT_EQ(out, in) << out.dump();
}

}  // namespace fps::test
