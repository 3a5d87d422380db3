#pragma once
// The one way the game reads a data file into memory: scenes, prefabs, assets, the build table,
// the project settings, the settings files and the preference file. Every read is capped, so
// that a file grown far past anything the game writes is refused with an error instead of filling
// memory, and only regular files are read (after following links): a named pipe with no writer,
// a device such as /dev/zero or a socket is refused at once, never waited on.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace fps {

// The cap on every data file: 16 MiB. The largest file the game itself writes (prefs.json with
// every key set) is a few kilobytes; the largest content file is well under a megabyte.
inline constexpr std::size_t kDataFileMaxBytes = std::size_t{16} << 20;

struct TextFileError {
    enum class Kind { None, Missing, Unreadable, NotRegular, TooLarge };
    Kind kind = Kind::None;
    // Why the file could not be used, without its name (callers put the name in front): "it
    // does not exist", "cannot open it: Permission denied", "it is a directory", "it is larger
    // than 16 MiB (16777216 bytes), the limit for a data file".
    std::string message;
};

// The whole content of `path`, or nothing with `error` filled. A missing file (or a path
// through a file) is Kind::Missing; a directory or a read failure Kind::Unreadable; a pipe, a
// socket or a device Kind::NotRegular, found without opening it for long; content beyond `max_bytes`
// Kind::TooLarge, found without reading more than max_bytes + 1 bytes.
std::optional<std::string> read_text_file(const std::filesystem::path& path, std::size_t max_bytes,
                                          TextFileError& error);

// "16 MiB (16777216 bytes)", "100 bytes": the cap as the messages name it.
std::string describe_byte_limit(std::size_t bytes);

}  // namespace fps
