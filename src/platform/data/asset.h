#pragma once
// Assets are shared, immutable-by-convention data loaded from files under assets/ (clips,
// sprites, materials, controllers, meshes, ...). Components hold them through AssetRef<T>.

#include <memory>
#include <string>
#include <string_view>

namespace fps {

class Asset {
public:
    virtual ~Asset() = default;
    // The path under assets/ the asset was loaded from ("audio/shot.json"), or a name given in code.
    std::string path;
    // The asset type name used in files ("AudioClip", "Material", ...).
    virtual const char* asset_type() const = 0;
    // A named part of this asset ("atlas.json#Icon" names the sprite Icon of an atlas), or null.
    virtual std::shared_ptr<Asset> find_sub_asset(std::string_view /*name*/) const { return nullptr; }
};

template <typename T>
class AssetRef {
public:
    AssetRef() = default;
    AssetRef(std::shared_ptr<T> p) : ptr_(std::move(p)) {}
    T* get() const { return ptr_.get(); }
    T* operator->() const { return ptr_.get(); }
    T& operator*() const { return *ptr_; }
    explicit operator bool() const { return static_cast<bool>(ptr_); }
    bool operator==(const AssetRef& o) const { return ptr_ == o.ptr_; }
    const std::shared_ptr<T>& shared() const { return ptr_; }

private:
    std::shared_ptr<T> ptr_;
};

}  // namespace fps
