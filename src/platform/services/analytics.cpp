/*
 * Stamps each game event with the wall-clock time and the scene name, offers it to the sinks in
 * turn and then keeps it in a recorder that can be queried by name or parameter. The default sink
 * appends the event as one line of JSON to a file. A sink reports failure by returning false with
 * an error text, and custom_event() then drops it; the recorder receives the event either way.
 */
#include "platform/services/analytics.h"

#include "platform/core/log.h"
#include "platform/services/app_services.h"
#include "platform/services/prefs.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace fps {

namespace fs = std::filesystem;

std::string analytics_json_line(const AnalyticsEvent& e) {
    nlohmann::json j;
    j["time"] = e.time;
    j["scene"] = e.scene;
    j["name"] = e.name;
    // Without this an event with no parameters would have no "params" key at all; so it gets an
    // empty object.
    j["params"] = nlohmann::json::object();
    for (const auto& [k, v] : e.params) j["params"][k] = v;
    // Event texts come from game code; never let a stray byte stop the line from being written.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// ---- JSON-lines sink -----------------------------------------------------------------------------------

fs::path JsonLinesSink::file() const {
    // Worked out on each call, so without an explicit path the sink follows the current data
    // directory.
    return file_.empty() ? DataDir::get() / kFileName : file_;
}

std::string JsonLinesSink::describe() const {
    return "the analytics file " + file().string();
}

bool JsonLinesSink::record(const AnalyticsEvent& e, std::string& error) {
    fs::path f = file();
    std::error_code ec;
    if (f.has_parent_path()) {
        fs::create_directories(f.parent_path(), ec);
        // An error counts only if the directory is really not there.
        if (ec && !fs::is_directory(f.parent_path())) {
            error = "cannot create " + f.parent_path().string() + ": " + ec.message();
            return false;
        }
    }
    // "a" creates a missing file and writes at its end; "e" keeps the handle from passing to
    // programs started by exec.
    std::FILE* out = std::fopen(f.c_str(), "ae");
    if (!out) {
        error = "cannot open " + f.string() + ": " + std::strerror(errno);
        return false;
    }
    // One write per line, so that lines of separate runs never interleave mid-line.
    std::string line = analytics_json_line(e);
    line += '\n';
    bool ok = std::fwrite(line.data(), 1, line.size(), out) == line.size();
    // Saved now because fclose() may overwrite errno. Buffered bytes may reach the disk only in
    // fclose(), so a full disk can show up there; its error is taken only if fwrite() succeeded,
    // which keeps the first cause.
    int e1 = errno;
    if (std::fclose(out) != 0 && ok) {
        ok = false;
        e1 = errno;
    }
    if (!ok) {
        error = "cannot write " + f.string() + ": " + std::strerror(e1);
        return false;
    }
    return true;
}

// ---- recorder ----------------------------------------------------------------------------------------

std::vector<std::string> AnalyticsRecorder::names() const {
    std::vector<std::string> out;
    out.reserve(events_.size());
    for (const auto& e : events_) out.push_back(e.name);
    return out;
}

int AnalyticsRecorder::count(std::string_view name) const {
    int n = 0;
    for (const auto& e : events_) n += e.name == name;
    return n;
}

// An event without the parameter does not count, even when value is empty.
int AnalyticsRecorder::count(std::string_view name, std::string_view param, std::string_view value) const {
    int n = 0;
    for (const auto& e : events_) {
        if (e.name != name) continue;
        auto it = e.params.find(std::string(param));
        n += it != e.params.end() && it->second == value;
    }
    return n;
}

std::map<std::string, int> AnalyticsRecorder::counts_by_name() const {
    std::map<std::string, int> out;
    for (const auto& e : events_) ++out[e.name];
    return out;
}

// ---- service -----------------------------------------------------------------------------------------

AnalyticsService::AnalyticsService() {
    // clear_sinks() removes this default as well; events then reach just the recorder.
    sinks_.push_back(std::make_unique<JsonLinesSink>());
}

void AnalyticsService::add_sink(std::unique_ptr<AnalyticsSink> sink) {
    if (sink) sinks_.push_back(std::move(sink));
}

void AnalyticsService::clear_sinks() {
    sinks_.clear();
}

void AnalyticsService::custom_event(std::string_view name, const AnalyticsParams& params) {
    // Built once before the loop, so all sinks see the same time and scene.
    AnalyticsEvent e;
    e.time = WallClock::iso8601(WallClock::current().now());
    e.scene = Engine::current().scene().name();
    e.name = std::string(name);
    e.params = params;
    for (size_t i = 0; i < sinks_.size();) {
        std::string error;
        if (sinks_[i]->record(e, error)) {
            ++i;
            continue;
        }
        // One message, then the sink is gone: analytics must never get in the way of the game.
        log_error("Analytics: {} failed ({}); events are no longer sent there for this session",
                  sinks_[i]->describe(), error);
        // Comes after the log line, which still needs the sink for describe(). i stays put: if the
        // second of three sinks fails, the third moves to index 1 and still gets this event.
        sinks_.erase(sinks_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // Moved from last, since the sinks above read e.
    recorder_.add(std::move(e));
}

}  // namespace fps
