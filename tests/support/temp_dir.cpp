/*
 * Makes a uniquely named folder on construction and deletes it on destruction.
 */
#include "support/temp_dir.h"

#include <cerrno>
#include <string>
#include <system_error>

#include <stdlib.h>

namespace fps::test {

TempDir::TempDir(std::string_view prefix) {
    // mkdtemp overwrites the six X's in place, so the path is stored only afterwards.
    std::string tmpl = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (!::mkdtemp(tmpl.data())) throw std::system_error(errno, std::generic_category(), "mkdtemp " + tmpl);
    path_ = tmpl;
}

TempDir::~TempDir() {
    // Taking the error code keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace fps::test
