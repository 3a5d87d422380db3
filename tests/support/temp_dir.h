#pragma once
// A folder of its own for one test: made fresh and empty under the system's temporary folder
// (a unique name from `prefix`), removed with everything in it when the helper goes. A folder
// that cannot be made throws, so that no test writes somewhere it did not mean to.

#include <filesystem>
#include <string_view>

namespace fps::test {

class TempDir {
public:
    explicit TempDir(std::string_view prefix = "fps-test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

}  // namespace fps::test
