#pragma once
// One game per data dir: a game that plays takes an advisory lock on <data dir>/fpsgame.lock for
// as long as it runs, so that a second game on the same folder is refused instead of silently
// overwriting the first one's progress. The lock goes with the process whatever way it ends (a
// kill included), so a lock file left by a killed game never blocks the next one.

#include <filesystem>
#include <string>

namespace fps {

class DataDirLock {
public:
    static constexpr const char* kFileName = "fpsgame.lock";

    enum class Outcome {
        Taken,      // this process holds the folder now
        Held,       // another game holds it: `error` says which
        Unlockable  // the lock file cannot be made (a read-only folder); nothing is held
    };

    // Creates the folder if needed and takes the lock without waiting.
    Outcome take(const std::filesystem::path& dir, std::string& error);

    DataDirLock() = default;
    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

private:
    int fd_ = -1;
};

}  // namespace fps
