#include "platform/services/data_dir_lock.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

namespace fps {

namespace {

// What the holder wrote into the lock file: its process id, if it reads as one.
std::string holder_of(int fd) {
    char buf[32] = {};
    const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
    if (n <= 0) return {};
    std::string_view text(buf, static_cast<size_t>(n));
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.remove_suffix(1);
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return {};
    return std::string(text);
}

}  // namespace

DataDirLock::Outcome DataDirLock::take(const std::filesystem::path& dir, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::filesystem::path file = dir / kFileName;
    // O_NOFOLLOW: a link planted in the folder cannot make the game write elsewhere.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0) {
        error = fmt::format("cannot make the lock file {}: {}", file.string(), std::strerror(errno));
        return Outcome::Unlockable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int e = errno;
        if (e != EWOULDBLOCK) {
            ::close(fd);
            error = fmt::format("cannot lock {}: {}", file.string(), std::strerror(e));
            return Outcome::Unlockable;
        }
        const std::string pid = holder_of(fd);
        ::close(fd);
        error = fmt::format(
            "the data dir {} is in use by another game{}; wait until it ends, or give "
            "another --data-dir",
            dir.string(), pid.empty() ? "" : " (process " + pid + ")");
        return Outcome::Held;
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.data(), pid.size(), 0) < 0) {
        // The id is only for the message a second game prints; the lock holds without it.
    }
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
    return Outcome::Taken;
}

DataDirLock::~DataDirLock() {
    // Closing the last descriptor releases the lock; the file stays for the next game.
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace fps
