/*
 * Runs the game as a child process and turns what it prints and saves into values a test can
 * compare. One runner goes through a shell and reads until the pipe ends; the other forks by
 * itself, since it needs the child's pid to signal it. The readers then work on plain text and on
 * the files in a data dir, and play_session joins both: run, read the files back, and delete the
 * folder only after the last play.
 */
#include "support/game_process.h"

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace fps::test {

GameRun run_game(const std::string& args, int timeout_seconds, const std::string& env) {
    // The game answers SIGTERM by saving and exiting in its own time; a run stuck inside a frame
    // is killed 10 s later.
    const std::string cmd = env + " timeout -k 10 " + std::to_string(timeout_seconds) + " " +
                            std::string(FPSGAME_BINARY) + " " + args + " 2>&1";
    // Until the run has ended this holds code -1 and no output, which is also what a failed popen
    // returns.
    GameRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    const int status = pclose(p);
    // The status is the shell's, so a run that ends on SIGTERM at the limit reports 124, the exit
    // code of timeout itself, not -1.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// The child writes into a pipe while the parent polls it against one fixed deadline. Each way out
// of the loop leads to the waitpid below, so the child is reaped whether it ended or was killed.
GameRun run_game_and_signal(const std::vector<std::string>& args, const std::string& ready, int signal,
                            int timeout_seconds) {
    int fds[2];
    if (pipe(fds) != 0) return {-1, "pipe failed"};
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return {-1, "fork failed"};
    }
    if (pid == 0) {
        // The game goes with the test, whatever ends the test.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // Both streams share one pipe, so their text arrives in the order it was written.
        dup2(fds[1], 1);
        dup2(fds[1], 2);
        close(fds[0]);
        close(fds[1]);
        std::vector<char*> argv{const_cast<char*>(FPSGAME_BINARY)};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(FPSGAME_BINARY, argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and stdio buffers copied
        // from the test process; 127 is the shell's code for a command not found.
        _exit(127);
    }
    // The parent has to drop its write end, or read would never report the end of output after the
    // child exits.
    close(fds[1]);
    GameRun r;
    bool sent = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_seconds);
    char buf[4096];
    for (;;) {
        // Worked out anew on each pass, so steady output or an interrupted poll does not push the
        // deadline back.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd in{fds[0], POLLIN, 0};
        // With no time left poll is skipped, because a negative timeout would make it wait without
        // limit; the 0 leads to the kill below.
        const int ready_fds = left.count() > 0 ? poll(&in, 1, static_cast<int>(left.count())) : 0;
        if (ready_fds < 0 && errno == EINTR) continue;
        if (ready_fds <= 0) {
            r.out += "\n(no end within " + std::to_string(timeout_seconds) + " s: killed)\n";
            kill(pid, SIGKILL);
            break;
        }
        const ssize_t n = read(fds[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        r.out.append(buf, static_cast<size_t>(n));
        // The search covers all output so far, since the ready text may be split between two
        // reads. The signal goes out once, even if the text shows up again.
        if (!sent && r.out.find(ready) != std::string::npos) {
            kill(pid, signal);
            sent = true;
        }
    }
    close(fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A game ended by SIGKILL (9) gives 1009, which cannot be mistaken for an exit code, as those
    // stop at 255.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
    return r;
}

// A file that cannot be opened gives an empty string, the same as an empty file; the two data dir
// readers below build on that.
std::string read_text(const std::filesystem::path& p) {
    std::stringstream ss;
    ss << std::ifstream(p).rdbuf();
    return ss.str();
}

// Words are compared per line and their number must match: {"Walls", "#"} fits "  Walls   12" but
// not "Walls 0" or "Walls 12 extra".
bool has_row(const std::string& out, const std::vector<std::string>& words) {
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream in(line);
        std::vector<std::string> got;
        for (std::string w; in >> w;) got.push_back(w);
        if (got.size() != words.size()) continue;
        bool same = true;
        for (size_t i = 0; i < words.size() && same; ++i)
            same = words[i] == "#"
                       ? got[i].find_first_not_of("0123456789") == std::string::npos && got[i] != "0"
                       : got[i] == words[i];
        if (same) return true;
    }
    return false;
}

// A run that left no log gives an empty list.
std::vector<Json> analytics_events(const std::filesystem::path& data_dir) {
    std::vector<Json> events;
    std::istringstream lines(read_text(data_dir / "analytics.jsonl"));
    for (std::string line; std::getline(lines, line);) {
        if (line.empty()) continue;
        Json e = Json::parse(line);
        e.erase("time");
        events.push_back(std::move(e));
    }
    return events;
}

Json saved_values(const std::filesystem::path& data_dir) {
    const std::string text = read_text(data_dir / "prefs.json");
    if (text.empty()) return Json();
    return Json::parse(text).value("values", Json());
}

std::vector<SessionPlay> play_session(const std::string& name, const std::filesystem::path& work_dir,
                                      int times, const std::string& extra_args, int timeout_seconds) {
    namespace fs = std::filesystem;
    const std::string script = std::string(FPS_SOURCE_DIR) + "/assets/sessions/" + name + ".json";
    // Clears what an interrupted earlier call may have left, so that no play starts on old data.
    fs::remove_all(work_dir);
    fs::create_directories(work_dir);
    std::vector<SessionPlay> plays;
    for (int i = 0; i < times; ++i) {
        // Each play gets its own folder, data0, data1 and so on, so nothing saved by one reaches
        // the next.
        const fs::path data = work_dir / ("data" + std::to_string(i));
        SessionPlay play;
        play.run = run_game("play --script " + script + " --data-dir " + data.string() + " " + extra_args,
                            timeout_seconds);
        play.events = analytics_events(data);
        play.values = saved_values(data);
        plays.push_back(std::move(play));
    }
    fs::remove_all(work_dir);
    return plays;
}

}  // namespace fps::test
