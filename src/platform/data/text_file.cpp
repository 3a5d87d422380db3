#include "platform/data/text_file.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fps {

namespace {

std::string errno_text(int e) {
    return std::strerror(e);
}

struct Fd {
    int fd;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

const char* special_file_kind(mode_t mode) {
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    return "a special file";
}

}  // namespace

std::string describe_byte_limit(std::size_t bytes) {
    constexpr std::size_t kMiB = std::size_t{1} << 20;
    if (bytes >= kMiB && bytes % kMiB == 0)
        return std::to_string(bytes / kMiB) + " MiB (" + std::to_string(bytes) + " bytes)";
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

std::optional<std::string> read_text_file(const std::filesystem::path& path, std::size_t max_bytes,
                                          TextFileError& error) {
    error = {};
    auto fail = [&](TextFileError::Kind kind, std::string message) -> std::optional<std::string> {
        error.kind = kind;
        error.message = std::move(message);
        return std::nullopt;
    };
    auto too_large = [&] {
        return fail(TextFileError::Kind::TooLarge,
                    "it is larger than " + describe_byte_limit(max_bytes) + ", the limit for a data file");
    };
    // Without waiting: opening a FIFO that has no writer would otherwise block until one comes.
    Fd f{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    if (f.fd < 0) {
        const int e = errno;
        // ENOTDIR: some part of the folder path is a file, so there is no such file either.
        if (e == ENOENT || e == ENOTDIR) return fail(TextFileError::Kind::Missing, "it does not exist");
        return fail(TextFileError::Kind::Unreadable, "cannot open it: " + errno_text(e));
    }
    struct stat st {};
    if (::fstat(f.fd, &st) != 0)
        return fail(TextFileError::Kind::Unreadable, "cannot read it: " + errno_text(errno));
    if (S_ISDIR(st.st_mode)) return fail(TextFileError::Kind::Unreadable, "it is a directory");
    // A pipe, a socket or a device may never end or never answer; data files are regular files.
    if (!S_ISREG(st.st_mode))
        return fail(TextFileError::Kind::NotRegular,
                    std::string("it is not a regular file (") + special_file_kind(st.st_mode) + ")");
    if (static_cast<unsigned long long>(st.st_size) > max_bytes) return too_large();

    std::string text;
    text.reserve(static_cast<std::size_t>(st.st_size));
    char buf[1 << 16];
    for (;;) {
        // One byte past the cap is enough to know the file is too large (it may grow as it is read).
        const std::size_t room = max_bytes + 1 - text.size();
        ssize_t got = ::read(f.fd, buf, room < sizeof buf ? room : sizeof buf);
        if (got < 0) {
            if (errno == EINTR) continue;
            return fail(TextFileError::Kind::Unreadable, "cannot read it: " + errno_text(errno));
        }
        if (got == 0) break;
        text.append(buf, static_cast<std::size_t>(got));
        if (text.size() > max_bytes) return too_large();
    }
    return text;
}

}  // namespace fps
