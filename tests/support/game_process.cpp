#include "support/game_process.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace fps::test {

GameRun run_game(const std::string& args, int timeout_seconds, const std::string& env) {
    const std::string cmd = env + " timeout " + std::to_string(timeout_seconds) + " " +
                            std::string(FPSGAME_BINARY) + " " + args + " 2>&1";
    GameRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::string read_text(const std::filesystem::path& p) {
    std::stringstream ss;
    ss << std::ifstream(p).rdbuf();
    return ss.str();
}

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

}  // namespace fps::test
