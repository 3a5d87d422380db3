#pragma once
// Asset and field-reading helpers the engine tests share.

#include "platform/core/core.h"
#include "platform/data/assets.h"
#include "platform/data/field_codec.h"

#include <memory>
#include <string>
#include <string_view>

namespace fps::test {

// Points the asset database at another folder for the scope, then back.
class AssetRootScope {
public:
    explicit AssetRootScope(std::string root);
    ~AssetRootScope();
    AssetRootScope(const AssetRootScope&) = delete;
    AssetRootScope& operator=(const AssetRootScope&) = delete;

private:
    std::string previous_;
};

// A load context with nothing behind it: every asset an asset refers to is missing.
class NoAssetLoads final : public AssetLoadContext {
public:
    std::shared_ptr<Asset> load(const std::string& path, std::string_view asset_type,
                                std::string& error) override;
};

// Reads `j` with the registered reader of `asset_type`, as a file would be, without loading
// what it refers to.
std::shared_ptr<Asset> parse_asset(std::string_view asset_type, const Json& j, std::string& error);

// Reads field values the way a scene file does: objects by path in `scene`, components as
// "path#Type", assets from the database.
class SceneFieldReader final : public FieldReader {
public:
    explicit SceneFieldReader(Scene& scene) : scene_(scene) {}
    GameObject* resolve_object(const std::string& path, std::string& error) override;
    Component* resolve_component(const std::string& ref, const std::type_index& type,
                                 std::string& error) override;
    std::shared_ptr<Asset> load_asset(const std::string& path, std::string_view asset_type,
                                      std::string& error) override;

private:
    Scene& scene_;
};

// Reads `json` into the field of a fresh component of `type_name`, as a scene file does, and
// expects the same JSON back from the field. The component sits on an inactive object, so none
// of its behaviour runs.
void expect_field_round_trip(Scene& scene, const char* type_name, const char* field_name,
                             const std::string& json);

}  // namespace fps::test
