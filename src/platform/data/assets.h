#pragma once
// The asset database: loads asset files (JSON under the assets folder) by path, once, and
// caches them for the process. Each asset type registers a parser under its type name; an
// asset file names its type in "type":
//
//     { "type": "AudioClip", "name": "Shot", "length": 0.8 }
//
// Subsystems register their own asset types next to the code that uses them:
//
//     FPS_REGISTER_ASSET_TYPE(AudioClip, parse_audio_clip)
//
// where the parser reads the JSON object and returns the asset or null with an error text.

#include "platform/data/asset.h"
#include "platform/data/json_fwd.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace fps {

// Lets a parser load the assets an asset refers to (an atlas its sprites, say).
class AssetLoadContext {
public:
    virtual ~AssetLoadContext() = default;
    virtual std::shared_ptr<Asset> load(const std::string& path, std::string_view asset_type,
                                        std::string& error) = 0;
};

using AssetParser =
    std::function<std::shared_ptr<Asset>(const Json& j, AssetLoadContext& ctx, std::string& error)>;

bool register_asset_type(std::string type_name, AssetParser parser);
const AssetParser* find_asset_parser(std::string_view type_name);

#define FPS_REGISTER_ASSET_TYPE(Type, parser)                        \
    [[maybe_unused]] static const bool fps_registered_asset_##Type = \
        ::fps::register_asset_type(#Type, parser);

// The folder asset paths are relative to: the database's root when one is set, else the
// project's assets folder.
std::string assets_root();
// The project file `name` (settings, project settings) in the asset root, or the project's own
// when the root is a folder of a test or tool that does not have it.
std::filesystem::path project_file(std::string_view name);
// False, with `error` saying so, unless `path` stays inside the asset root: not empty, not
// absolute, no "..", no NUL. `what` names the kind of path in the error ("asset", "prefab").
bool check_relative_path(const std::string& path, std::string& error, const char* what);
// check_relative_path, and the file `path` names under `root` must still be inside `root` once
// symbolic links are followed (of the file and of the folders on the way): a scene or prefab that
// is a link to a file outside the assets folder is refused as a ".." path is.
bool check_path_inside(const std::string& root, const std::string& path, std::string& error,
                       const char* what);

class AssetDatabase {
public:
    static AssetDatabase& instance();

    // The folder asset paths are relative to (default: the project's assets folder).
    const std::string& root() const { return root_; }
    void set_root(std::string root);

    // Loads (or returns the cached) asset at `path` relative to the root. `asset_type` may be
    // empty to accept any type. Null and `error` filled on failure.
    std::shared_ptr<Asset> load(const std::string& path, std::string_view asset_type, std::string& error);
    template <typename T>
    AssetRef<T> load(const std::string& path) {
        std::string error;
        auto a = load(path, T::kAssetType, error);
        return AssetRef<T>(std::dynamic_pointer_cast<T>(a));
    }
    // Puts an asset made in code under a path (tests, built-in defaults).
    void add(const std::string& path, std::shared_ptr<Asset> asset);
    void clear_cache();

private:
    std::string root_;
    std::map<std::string, std::shared_ptr<Asset>, std::less<>> cache_;
};

}  // namespace fps
