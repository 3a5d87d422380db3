#pragma once
// Analytics: named custom events, bare or with text parameters.
//
//     Analytics::custom_event("CoinShopButton");
//     Analytics::custom_event("LevelLost", {{"Level", "SecondLevelLost"}});
//
// Every event goes to the in-memory recorder (tests read it; the session summary counts events
// by name) and to the sinks. The default sink appends one JSON line per event to
// <data dir>/analytics.jsonl:
//
//     {"name":"LevelLost","params":{"Level":"SecondLevelLost"},"scene":"Level2","time":"2024-05-01T12:00:00.000Z"}
//
// `time` is the wall clock in UTC and `scene` the active scene's name. A sink that fails logs one
// error and is dropped; the game goes on.

#include "platform/core/engine.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fps {

using AnalyticsParams = std::map<std::string, std::string>;

struct AnalyticsEvent {
    std::string time;   // UTC, ISO 8601 with milliseconds
    std::string scene;  // the active scene's name
    std::string name;
    AnalyticsParams params;
};

// One line of analytics.jsonl for the event.
std::string analytics_json_line(const AnalyticsEvent& e);

class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    // False when the event could not be kept; `error` says why.
    virtual bool record(const AnalyticsEvent& e, std::string& error) = 0;
    virtual std::string describe() const = 0;
};

// Appends JSON lines to <DataDir::get()>/analytics.jsonl (or a given file).
class JsonLinesSink : public AnalyticsSink {
public:
    static constexpr const char* kFileName = "analytics.jsonl";
    JsonLinesSink() = default;  // follows the data directory
    explicit JsonLinesSink(std::filesystem::path file) : file_(std::move(file)) {}
    bool record(const AnalyticsEvent& e, std::string& error) override;
    std::string describe() const override;
    std::filesystem::path file() const;

private:
    std::filesystem::path file_;
};

// Keeps every event in memory.
class AnalyticsRecorder {
public:
    void add(AnalyticsEvent e) { events_.push_back(std::move(e)); }
    const std::vector<AnalyticsEvent>& events() const { return events_; }
    // Names in the order sent.
    std::vector<std::string> names() const;
    int count(std::string_view name) const;
    // Events with this name and parameter value, e.g. count("LevelWin", "Level", "FirstLevelNewWin").
    int count(std::string_view name, std::string_view param, std::string_view value) const;
    // Number of events per name, for the session summary.
    std::map<std::string, int> counts_by_name() const;
    const AnalyticsEvent* last() const { return events_.empty() ? nullptr : &events_.back(); }
    void clear() { events_.clear(); }

private:
    std::vector<AnalyticsEvent> events_;
};

class AnalyticsService : public EngineService {
public:
    // Starts with the recorder and the JSON-lines sink.
    AnalyticsService();

    void custom_event(std::string_view name, const AnalyticsParams& params = {});

    AnalyticsRecorder& recorder() { return recorder_; }
    void add_sink(std::unique_ptr<AnalyticsSink> sink);
    // Drops every sink (the recorder stays): tests that need no file.
    void clear_sinks();
    size_t sink_count() const { return sinks_.size(); }

private:
    AnalyticsRecorder recorder_;
    std::vector<std::unique_ptr<AnalyticsSink>> sinks_;
};

struct Analytics {
    static AnalyticsService& service() { return Engine::current().service<AnalyticsService>(); }
    static void custom_event(std::string_view name) { service().custom_event(name); }
    static void custom_event(std::string_view name, const AnalyticsParams& params) {
        service().custom_event(name, params);
    }
    static AnalyticsRecorder& recorder() { return service().recorder(); }
};

}  // namespace fps
