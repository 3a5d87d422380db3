/*
 * Turns a relative path into a shared asset: the path is checked, the file read and parsed as
 * JSON, and the parser registered under the file's "type" builds the object, which is then cached
 * under that path. Parsers fetch the assets they refer to through a context that calls back into
 * the same database, so loading is recursive. A type's parser has to be registered before a file
 * of that type is loaded. Registered parsers live outside the database, so changing the root or
 * clearing the cache leaves them in place.
 */
#include "platform/data/assets.h"

#include "platform/core/log.h"
#include "platform/data/json.h"
#include "platform/data/text_file.h"
#include "platform/data/text_position.h"

#include <optional>

namespace fps {

namespace {
// A function-local static is built on first use, so registrations that run while other files'
// statics are being initialised find a ready map whatever the order.
std::map<std::string, AssetParser, std::less<>>& parsers() {
    static std::map<std::string, AssetParser, std::less<>> p;
    return p;
}

// How deep parsers are inside loads of the assets they refer to. Every load makes its own
// context, so the depth is counted across them; an asset is cached only once parsed, so a
// cycle would otherwise recurse until the stack runs out.
int g_nested_loads = 0;

class DatabaseContext final : public AssetLoadContext {
public:
    explicit DatabaseContext(AssetDatabase& db) : db_(db) {}
    std::shared_ptr<Asset> load(const std::string& path, std::string_view asset_type,
                                std::string& error) override {
        // Tested before the cache is consulted, so at this depth even a cached asset is refused.
        // Sixteen nested loads may be in progress below the outermost one; the next fails.
        if (g_nested_loads >= 16) {
            error = "assets refer to each other too deeply (a cycle?) at '" + path + "'";
            return nullptr;
        }
        ++g_nested_loads;
        auto a = db_.load(path, asset_type, error);
        --g_nested_loads;
        return a;
    }

private:
    AssetDatabase& db_;
};

}  // namespace

// The result exists so that the registration macro can initialise a static bool with it.
// Registering a name again replaces its parser.
bool register_asset_type(std::string type_name, AssetParser parser) {
    parsers()[std::move(type_name)] = std::move(parser);
    return true;
}

// The pointer stays valid as more types are registered, because map nodes do not move.
const AssetParser* find_asset_parser(std::string_view type_name) {
    auto it = parsers().find(type_name);
    return it == parsers().end() ? nullptr : &it->second;
}

AssetDatabase& AssetDatabase::instance() {
    static AssetDatabase db;
    return db;
}

std::string assets_root() {
    const std::string& r = AssetDatabase::instance().root();
    return r.empty() ? std::string(FPS_SOURCE_DIR) + "/assets" : r;
}

std::filesystem::path project_file(std::string_view name) {
    namespace fs = std::filesystem;
    const fs::path project = fs::path(FPS_SOURCE_DIR) / "assets" / name;
    const std::string& root = AssetDatabase::instance().root();
    if (root.empty()) return project;
    fs::path own = fs::path(root) / name;
    std::error_code ec;
    // An error while testing for the file counts as "not there" and falls back to the project's
    // copy.
    return fs::exists(own, ec) ? own : project;
}

bool check_relative_path(const std::string& path, std::string& error, const char* what) {
    // The ".." test looks at the raw text, so a name like "a..b.json" is refused too.
    if (path.empty() || path.front() == '/' || path.find("..") != std::string::npos ||
        path.find('\0') != std::string::npos) {
        error = std::string(what) + " path '" + path + "' must be relative to the assets folder";
        return false;
    }
    return true;
}

bool check_path_inside(const std::string& root, const std::string& path, std::string& error,
                       const char* what) {
    namespace fs = std::filesystem;
    if (!check_relative_path(path, error, what)) return false;
    std::error_code ec;
    // weakly_canonical resolves the links of the part that exists and keeps the rest as written,
    // so a missing file passes here and is reported by the read.
    const fs::path base = fs::weakly_canonical(fs::absolute(root, ec), ec);
    if (ec) return true;  // an unreadable root: the read that follows says so
    const fs::path file = fs::weakly_canonical(base / path, ec);
    if (ec) return true;
    // Inside when every part of the base starts the resolved file's path.
    auto b = base.begin(), f = file.begin();
    // Comparing whole components keeps "/a/assets_old/x" out of "/a/assets", which a plain string
    // prefix test would let in.
    for (; b != base.end() && f != file.end() && *b == *f; ++b, ++f) {
    }
    // Something must remain after the base, so a path that resolves to the root folder itself is
    // refused.
    if (b == base.end() && f != file.end()) return true;
    error = std::string(what) + " path '" + path + "' leads out of the assets folder (to " + file.string() +
            "); links must stay inside it";
    return false;
}

void AssetDatabase::set_root(std::string root) {
    // Cache keys are relative paths, which would name other files under a new root. Assets already
    // handed out live on with their holders.
    if (root != root_) cache_.clear();
    root_ = std::move(root);
}

void AssetDatabase::add(const std::string& path, std::shared_ptr<Asset> asset) {
    if (asset) asset->path = path;
    cache_[path] = std::move(asset);
}

void AssetDatabase::clear_cache() {
    cache_.clear();
}

std::shared_ptr<Asset> AssetDatabase::load(const std::string& path, std::string_view asset_type,
                                           std::string& error) {
    // A mismatch fails only this request: the asset stays cached, and a later load asking for the
    // right type gets it.
    auto check_type = [&](const std::shared_ptr<Asset>& a) -> std::shared_ptr<Asset> {
        if (!asset_type.empty() && asset_type != a->asset_type()) {
            error = "asset '" + path + "' is a " + a->asset_type() + ", not a " + std::string(asset_type);
            return nullptr;
        }
        return a;
    };
    // A null stored through add() counts as a miss and falls through to the file.
    if (auto it = cache_.find(path); it != cache_.end() && it->second) return check_type(it->second);
    // For "atlas.json#Icon" the file loads with an empty type, which accepts anything; the
    // requested type is checked against the part alone.
    if (auto hash = path.find('#'); hash != std::string::npos) {
        // A part of another asset: load the whole file, then ask it for the part.
        auto whole = load(path.substr(0, hash), "", error);
        if (!whole) return nullptr;
        auto part = whole->find_sub_asset(std::string_view(path).substr(hash + 1));
        if (!part) {
            error =
                "asset '" + path.substr(0, hash) + "' has no part named \"" + path.substr(hash + 1) + "\"";
            return nullptr;
        }
        // A part written inside its file has no path of its own: it is known by this one, so
        // that fields holding it are dumped as they were written.
        if (part->path.empty()) part->path = path;
        cache_[path] = part;
        return check_type(part);
    }
    // Comes after the cache lookup, so assets added in code may use names that are not valid file
    // paths.
    if (!check_path_inside(assets_root(), path, error, "asset")) return nullptr;
    TextFileError read_error;
    std::optional<std::string> read =
        read_text_file(assets_root() + "/" + path, kDataFileMaxBytes, read_error);
    if (!read) {
        error = read_error.kind == TextFileError::Kind::Missing
                    ? "missing asset '" + path + "'"
                    : "asset '" + path + "': " + read_error.message;
        return nullptr;
    }
    const std::string& text = *read;
    Json j;
    try {
        j = Json::parse(text, nullptr, true, true);
    } catch (const Json::parse_error& e) {
        error = "asset '" + path + "': " + parse_error_position(text, e.byte) + ": not valid JSON";
        return nullptr;
    }
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) {
        error = "asset '" + path + "': expected an object with a \"type\"";
        return nullptr;
    }
    std::string type = j["type"].get<std::string>();
    const AssetParser* parser = find_asset_parser(type);
    if (!parser) {
        error = "asset '" + path + "': unknown asset type \"" + type + "\"";
        return nullptr;
    }
    DatabaseContext ctx(*this);
    std::string perr;
    std::shared_ptr<Asset> a = (*parser)(j, ctx, perr);
    if (!a) {
        error = "asset '" + path + "': " + (perr.empty() ? "could not be read" : perr);
        return nullptr;
    }
    a->path = path;
    // Only successes are cached; after a failure the next load reads the file again.
    cache_[path] = a;
    return check_type(a);
}

}  // namespace fps
