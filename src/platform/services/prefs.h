#pragma once
// The preference store: every saved value of the game (progress, settings pages, loadout) as a
// key with a typed value: a 32-bit integer, a float or a text.
//
// Components use the static facade on the running engine's store:
//
//     int coins = Prefs::get_int("Coins");          // absent key -> 0
//     Prefs::set_int("Coins", coins + 400);
//     Prefs::save();
//
// Reading a key that holds another type returns the default, like an absent key.
//
// The store lives in <data dir>/prefs.json:
//
//     {
//       "format": "fpsgame-prefs",
//       "version": 1,
//       "values": {
//         "Coins": { "int": 1000 },
//         "MasterVolumeSliderValue": { "float": 0.75 },
//         "Rifle1Equip": { "string": "On" }
//       }
//     }
//
// Floats are written in their shortest exact form (non-finite ones as "NaN", "Infinity",
// "-Infinity"). Keys and texts are arbitrary UTF-8; text that is not valid UTF-8 is stored with
// U+FFFD in place of the bad bytes (and a warning), so what is read back equals what was set.
//
// save() is atomic: a temporary file in the same directory is written, flushed to disk and
// renamed over prefs.json, then the directory itself is flushed. The new file keeps the old one's
// permissions; a first file is readable by its owner only. A reader therefore sees either
// the previous file or the new one, never a partial one, even if the process dies mid-save.
// The store also saves itself before every scene swap (when something changed); the session
// runner calls save() at a clean quit.
//
// A prefs.json that cannot be read (unreadable, not a regular file, empty, truncated, not JSON,
// wrong shape, larger than the data-file cap) is moved aside to prefs.json.corrupt-<UTC time>, a
// warning says so, and
// the game starts with an empty store. A file of the right shape with some values that cannot be
// read (a wrong type, an int outside 32 bits) keeps the others: the bad ones are dropped and
// named in a warning, the original is copied to prefs.json.corrupt-<UTC time> and the good
// values are saved over prefs.json at once. Either way the game goes on. A missing file is a
// first run: an empty store and no message.
//
// A read-only store (for commands that only look, like `fpsgame inspect`) loads the file the same
// way but never changes anything on disk: save() keeps the values in memory, nothing is moved or
// copied aside and no temporary file is removed.

#include "platform/core/engine.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace fps {

// ---- the data directory ----------------------------------------------------------------------------
// Where the player's files live (prefs.json, analytics.jsonl, the user settings.json).
// Process-wide: the command line's --data-dir sets it before the engine runs; tests point it at a
// temporary directory.
struct DataDir {
    // The override if one is set, else $XDG_DATA_HOME/fpsgame (an absolute XDG_DATA_HOME only),
    // else ~/.local/share/fpsgame.
    static std::filesystem::path get();
    // An empty path removes the override.
    static void set(std::filesystem::path dir);
    // The rule without the override.
    static std::filesystem::path default_dir();
};

// ---- values and the file format ------------------------------------------------------------------------
using PrefValue = std::variant<int32_t, float, std::string>;
using PrefMap = std::map<std::string, PrefValue, std::less<>>;

// "int", "float" or "string".
std::string_view pref_type_name(const PrefValue& v);
// For summaries and `fpsgame prefs`: 1000, 0.75 (a float always shows a point or exponent), "On"
// (texts JSON-quoted), so the type can be told from the text.
std::string format_pref_value(const PrefValue& v);

struct PrefsParseResult {
    bool ok = false;
    std::string error;  // what is wrong, with line and column for JSON errors
    PrefMap values;
    // A readable file may still hold values that are not (a wrong type, an int outside 32
    // bits): each is left out of `values` and named here, 'values."Coins": why'.
    std::vector<std::string> dropped;
};

// The reader of prefs.json: pure, never throws, never logs. ok when the file has the right shape,
// even if some values had to be dropped.
PrefsParseResult parse_prefs_text(std::string_view text);
// The writer; parse_prefs_text(serialize_prefs(m)).values == m for every map whose texts are
// valid UTF-8 (NaN compares by being NaN).
std::string serialize_prefs(const PrefMap& values);
// Reads and parses a file without touching it (for `fpsgame prefs`). A missing file gives ok
// with no values and `missing` set.
struct PrefsFileRead : PrefsParseResult {
    bool missing = false;
};
PrefsFileRead read_prefs_file(const std::filesystem::path& file);
// Replaces bytes that are not valid UTF-8 with U+FFFD; returns true if the text was valid.
bool sanitize_utf8(std::string& text);

// One key whose value differs from what was loaded. An absent old or new value means the key was
// added or deleted.
struct PrefChange {
    std::string key;
    std::optional<PrefValue> old_value;
    std::optional<PrefValue> new_value;
};

// ---- the store ----------------------------------------------------------------------------------------
class PrefsStore : public EngineService {
public:
    static constexpr const char* kFileName = "prefs.json";

    // Loads <DataDir::get()>/prefs.json.
    PrefsStore();
    // Loads <dir>/prefs.json (also usable without an engine).
    explicit PrefsStore(std::filesystem::path dir);
    enum class Access { ReadWrite, ReadOnly };
    PrefsStore(std::filesystem::path dir, Access access);
    bool read_only() const { return access_ == Access::ReadOnly; }

    int32_t get_int(std::string_view key, int32_t fallback = 0) const;
    float get_float(std::string_view key, float fallback = 0) const;
    std::string get_string(std::string_view key, std::string_view fallback = "") const;
    // The stored value of any type, or nothing.
    const PrefValue* find(std::string_view key) const;
    bool has_key(std::string_view key) const;

    void set_int(std::string_view key, int32_t value);
    void set_float(std::string_view key, float value);
    void set_string(std::string_view key, std::string_view value);
    void delete_key(std::string_view key);
    void delete_all();

    // Writes the file atomically. False, with one error in the log for each new kind of failure,
    // when it cannot be written; the values stay in memory either way.
    bool save();
    // True when there are values that save() has not written yet.
    bool dirty() const { return dirty_; }
    // Holds saves back (nestable): until the matching release, save() only notes that a save is
    // due and returns true; the last release writes the file once if one was. A result that sets
    // several values, each with its own save, is so written whole: the file holds all of it or
    // none of it, whenever the process dies. See PrefsBatch.
    void hold_saves() { ++held_; }
    bool release_saves();
    // How many times the file has been written since the store was made (for the checks that a
    // result is one write).
    int writes() const { return writes_; }

    // Points the store at another directory and loads its file there (unsaved values are
    // dropped, with a warning).
    void set_dir(std::filesystem::path dir);
    const std::filesystem::path& dir() const { return dir_; }
    std::filesystem::path file() const { return dir_ / kFileName; }

    const PrefMap& values() const { return values_; }
    // What differs from the loaded file, in the order keys were first touched.
    std::vector<PrefChange> changes() const;
    // Where the last unreadable file was moved (empty if none was).
    const std::filesystem::path& moved_aside() const { return moved_aside_; }

    void before_scene_swap() override;

private:
    void load();
    void set_value(std::string_view key, PrefValue v);
    void touch(std::string_view key);

    std::filesystem::path dir_;
    Access access_ = Access::ReadWrite;
    PrefMap values_;
    PrefMap loaded_;
    std::vector<std::string> touched_;  // keys in first-touch order
    std::map<std::string, bool, std::less<>> touched_set_;
    bool dirty_ = false;
    int held_ = 0;
    bool save_due_ = false;
    int writes_ = 0;
    std::string last_save_error_;
    std::filesystem::path moved_aside_;
};

// The facade on the current engine's store.
struct Prefs {
    static PrefsStore& store();
    static int32_t get_int(std::string_view key, int32_t fallback = 0) {
        return store().get_int(key, fallback);
    }
    static float get_float(std::string_view key, float fallback = 0) {
        return store().get_float(key, fallback);
    }
    static std::string get_string(std::string_view key, std::string_view fallback = "") {
        return store().get_string(key, fallback);
    }
    static void set_int(std::string_view key, int32_t v) { store().set_int(key, v); }
    static void set_float(std::string_view key, float v) { store().set_float(key, v); }
    static void set_string(std::string_view key, std::string_view v) { store().set_string(key, v); }
    static bool has_key(std::string_view key) { return store().has_key(key); }
    static void delete_key(std::string_view key) { store().delete_key(key); }
    static void delete_all() { store().delete_all(); }
    static bool save() { return store().save(); }
    static std::vector<PrefChange> changes() { return store().changes(); }
    // Sets the process-wide data directory and, if the current engine already has a store,
    // reloads it from there (the command line's --data-dir).
    static void set_data_dir(std::filesystem::path dir);
};

// The current store's saves held back for the life of the batch, and written once at its end:
//
//     void EndLoseMenu::GetScores() {
//         const PrefsBatch batch;  // coins, experience, record and counters: one write
//         ...
//     }
class PrefsBatch {
public:
    PrefsBatch() : store_(Prefs::store()) { store_.hold_saves(); }
    ~PrefsBatch() { store_.release_saves(); }
    PrefsBatch(const PrefsBatch&) = delete;
    PrefsBatch& operator=(const PrefsBatch&) = delete;

private:
    PrefsStore& store_;
};

}  // namespace fps
