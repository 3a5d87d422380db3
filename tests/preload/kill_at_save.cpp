// Preloaded into a game run by the tests (LD_PRELOAD): the process kills itself with SIGKILL right
// after its Nth completed write of prefs.json, N from FPS_KILL_AT_SAVE. The preference store
// writes by renaming a finished temporary file over prefs.json, so after a kill at any moment the
// file holds what the last completed rename put there: killing right after each rename in turn
// shows every state the file can be left in.

#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

using RenameFn = int (*)(const char*, const char*);

bool names_prefs_file(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return std::strcmp(slash ? slash + 1 : path, "prefs.json") == 0;
}

int saves_done = 0;

}  // namespace

extern "C" int rename(const char* from, const char* to) {
    static const auto next = reinterpret_cast<RenameFn>(dlsym(RTLD_NEXT, "rename"));
    const int result = next(from, to);
    if (result != 0 || !names_prefs_file(to)) return result;
    const char* at = std::getenv("FPS_KILL_AT_SAVE");
    if (at && ++saves_done == std::atoi(at)) ::kill(::getpid(), SIGKILL);
    return result;
}
