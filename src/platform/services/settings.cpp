/*
 * Builds one table of named, typed values from a base file, an optional user file and environment
 * variables, then answers lookups from it. The load() that takes paths reads the files into texts
 * and hands them to the load() that takes texts, which does the parsing and merging. The base
 * layer goes first because it fixes the keys and kinds that the later layers are checked against,
 * and each entry carries the name of the layer that last set it. The typed getters share find(),
 * while redact() and contains_setting_value() scan the same table for secret texts.
 */
#include "platform/services/settings.h"

#include "platform/core/log.h"
#include "platform/data/assets.h"
#include "platform/data/text_file.h"
#include "platform/data/text_position.h"
#include "platform/services/prefs.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>

// POSIX leaves this declaration to the program. It stands outside namespace fps so that it names
// the C library's global, which environment() walks.
extern char** environ;

namespace fps {

namespace fs = std::filesystem;
using PlainJson = nlohmann::json;

namespace {

// The kind the base file gives a setting decides how later layers are converted. Invalid covers
// null, arrays, objects and whole numbers beyond int64_t.
enum class Kind { Text, Integer, Number, Flag, Invalid };

// The kind follows how the number is written: 42 is Integer, 42.0 is Number, and
// 9223372036854775808 (one above the int64_t maximum) is Invalid.
Kind kind_of(const PlainJson& v) {
    if (v.is_string()) return Kind::Text;
    if (v.is_boolean()) return Kind::Flag;
    // A whole number is read as a 64-bit signed value: one beyond it would wrap, so it is none.
    if (v.is_number_unsigned())
        return v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())
                   ? Kind::Integer
                   : Kind::Invalid;
    // is_number_integer() is also true for unsigned values, so the range check above has to come
    // first.
    if (v.is_number_integer()) return Kind::Integer;
    if (v.is_number_float()) return Kind::Number;
    return Kind::Invalid;
}

const char* kind_name(Kind k) {
    switch (k) {
        case Kind::Text:
            return "a text";
        case Kind::Integer:
            return "a whole number";
        case Kind::Number:
            return "a number";
        case Kind::Flag:
            return "a flag (true or false)";
        case Kind::Invalid:
            break;
    }
    return "a value of an unsupported type";
}

// Capitals are refused because env_name() would map "a" and "A" to the same variable.
bool valid_key(std::string_view k) {
    if (k.empty()) return false;
    return std::all_of(k.begin(), k.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; });
}

// Reads a settings text into an object. Errors never quote the content: a parse error would
// otherwise echo part of a key.
bool parse_object(std::string_view text, PlainJson& out, std::string& error) {
    try {
        out = PlainJson::parse(text.begin(), text.end(), nullptr, true, /*ignore_comments=*/true);
    } catch (const PlainJson::parse_error& e) {
        error = "not valid JSON at " + parse_error_position(text, e.byte);
        return false;
    } catch (const PlainJson::out_of_range&) {
        error = "a number in it is too large to be read";
        return false;
    } catch (const std::exception&) {
        error = "not valid JSON";
        return false;
    }
    // items() would also walk an array, with "0", "1" and so on as keys, and valid_key() accepts
    // those.
    if (!out.is_object()) {
        error = "the top level is not an object";
        return false;
    }
    return true;
}

// On failure `out` is left as it was and `error` says why; `missing` lets the caller treat an
// absent file differently from an unreadable one.
bool read_file(const fs::path& file, std::string& out, std::string& error, bool& missing) {
    TextFileError read_error;
    std::optional<std::string> text = read_text_file(file, kDataFileMaxBytes, read_error);
    missing = read_error.kind == TextFileError::Kind::Missing;
    if (!text) {
        error = read_error.message;
        return false;
    }
    out = std::move(*text);
    return true;
}

// Converts an override to the base value's kind, or says why it cannot be.
bool convert(const PlainJson& given, Kind want, PlainJson& out) {
    Kind k = kind_of(given);
    if (k == want) {
        out = given;
        return true;
    }
    // A user file may write 1 for a setting whose base value is 0.5. It is stored as the double
    // 1.0, so the setting stays a Number for the environment layer. The reverse is refused: 2.0
    // does not fit an Integer.
    if (want == Kind::Number && k == Kind::Integer) {
        out = given.get<double>();
        return true;
    }
    return false;
}

// Here the wanted kind drives the reading, since a variable has no type of its own: "1" becomes a
// text, true, 1 or 1.0 depending on the setting. `out` is written only on success.
bool parse_env(const std::string& text, Kind want, PlainJson& out) {
    switch (want) {
        case Kind::Text:
            out = text;
            return true;
        case Kind::Flag:
            if (text == "true" || text == "1")
                out = true;
            else if (text == "false" || text == "0")
                out = false;
            else
                return false;
            return true;
        case Kind::Integer: {
            // With an empty text strtoll would stop at the terminator at once, and the test below
            // would accept it as 0.
            if (text.empty()) return false;
            // strtoll sets errno on overflow but does not clear it on success, so an old error
            // would otherwise reject a good number.
            errno = 0;
            char* end = nullptr;
            long long v = std::strtoll(text.c_str(), &end, 10);
            // The whole text has to be used up: "12abc" stops at 'a' and is refused.
            if (errno != 0 || *end != '\0') return false;
            out = static_cast<int64_t>(v);
            return true;
        }
        case Kind::Number: {
            if (text.empty()) return false;
            errno = 0;
            char* end = nullptr;
            double v = std::strtod(text.c_str(), &end);
            // strtod reads "inf" and "nan" without an error, hence the separate test for a finite
            // value.
            if (errno != 0 || *end != '\0' || !std::isfinite(v)) return false;
            out = v;
            return true;
        }
        case Kind::Invalid:
            break;
    }
    return false;
}

}  // namespace

Settings::Settings() {
    load(default_sources());
}

Settings::Settings(const SettingsSources& sources) {
    load(sources);
}

Settings::Settings(const SettingsTexts& texts) {
    load(texts);
}

// The data directory is looked up at the moment of the call, so changing it later has no effect on
// settings already loaded until load() runs again.
SettingsSources Settings::default_sources() {
    SettingsSources s;
    s.base_file = project_file(kFileName);
    s.user_file = DataDir::get() / kFileName;
    s.env = environment();
    return s;
}

std::map<std::string, std::string> Settings::environment() {
    std::map<std::string, std::string> out;
    size_t plen = std::strlen(kEnvPrefix);
    // environ itself can be null, for example after clearenv(), and the list ends with a null
    // pointer.
    for (char** e = environ; e && *e; ++e) {
        std::string_view entry(*e);
        if (entry.substr(0, plen) != kEnvPrefix) continue;
        // The first '=' ends the name, so a value may contain more of them:
        // "FPSGAME_SETTING_X=a=b" gives "a=b".
        size_t eq = entry.find('=');
        if (eq == std::string_view::npos) continue;
        out.emplace(std::string(entry.substr(0, eq)), std::string(entry.substr(eq + 1)));
    }
    return out;
}

std::string Settings::env_name(std::string_view key) {
    std::string out = kEnvPrefix;
    for (char c : key) out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    return out;
}

// Only a base file that cannot be read stops the load, and it empties the table too, so no values
// from an earlier load remain. A user file that fails leaves texts.user unset, and a missing one
// does so silently.
bool Settings::load(const SettingsSources& sources) {
    SettingsTexts texts;
    texts.base_name = sources.base_file.string();
    texts.env = sources.env;
    std::string error;
    bool missing = false;
    if (!read_file(sources.base_file, texts.base, error, missing)) {
        values_.clear();
        log_error("Settings: cannot use {}: {}; every setting is missing", texts.base_name, error);
        return false;
    }
    if (!sources.user_file.empty()) {
        texts.user_name = sources.user_file.string();
        std::string user;
        if (read_file(sources.user_file, user, error, missing))
            texts.user = std::move(user);
        else if (!missing)
            log_error("Settings: cannot use {}: {}; using the other settings", texts.user_name, error);
    }
    return load(texts);
}

// The result tells only whether the base text was usable; rejected entries and a bad user text
// still give true.
bool Settings::load(const SettingsTexts& texts) {
    values_.clear();
    PlainJson base;
    std::string error;
    const std::string& base_name = texts.base_name;
    if (!parse_object(texts.base, base, error)) {
        log_error("Settings: cannot use {}: {}; every setting is missing", base_name, error);
        return false;
    }
    for (const auto& [key, value] : base.items()) {
        if (!valid_key(key)) {
            log_error("Settings: {}: key \"{}\" is not made of lower-case letters, digits and '_'; ignored",
                      base_name, key);
            continue;
        }
        if (kind_of(value) == Kind::Invalid) {
            log_error("Settings: {}: \"{}\" must be a text, a number or a flag; ignored", base_name, key);
            continue;
        }
        values_[key] = Entry{value, base_name};
    }

    // Replaces a value only if the key exists and the kind fits. A stored override has the base
    // value's kind, so checking against the current entry is the same as checking against the
    // base.
    auto apply = [&](const std::string& key, const PlainJson& given, const std::string& source) {
        auto it = values_.find(key);
        if (it == values_.end()) {
            log_warning("Settings: {} sets \"{}\", which is not a setting; ignored", source, key);
            return;
        }
        Kind want = kind_of(it->second.value);
        PlainJson converted;
        if (!convert(given, want, converted)) {
            log_error("Settings: {}: \"{}\" must be {}; kept the value from {}", source, key, kind_name(want),
                      it->second.source);
            return;
        }
        it->second = Entry{std::move(converted), source};
    };

    if (texts.user) {
        PlainJson user;
        if (parse_object(*texts.user, user, error)) {
            for (const auto& [key, value] : user.items()) apply(key, value, texts.user_name);
        } else {
            log_error("Settings: cannot use {}: {}; using the other settings", texts.user_name, error);
        }
    }

    // Turns each known key into its variable name, so that variables are matched by exact name and
    // never have to be converted back to keys.
    std::map<std::string, std::string> by_env;
    for (const auto& [key, entry] : values_) by_env[env_name(key)] = key;
    for (const auto& [var, text] : texts.env) {
        if (var.rfind(kEnvPrefix, 0) != 0) continue;
        auto k = by_env.find(var);
        if (k == by_env.end()) {
            log_warning("Settings: environment variable {} names no setting; ignored", var);
            continue;
        }
        // The key comes from values_ itself, so this finds an existing entry and adds none.
        auto& entry = values_[k->second];
        PlainJson converted;
        if (!parse_env(text, kind_of(entry.value), converted)) {
            log_error("Settings: environment variable {} must be {}; kept the value from {}", var,
                      kind_name(kind_of(entry.value)), entry.source);
            continue;
        }
        entry = Entry{std::move(converted), var};
    }
    return true;
}

// Logs an unknown key, which is why has() and source() search the map themselves. The pointer is
// good only until the entry is removed, as load() does when it clears the table.
const Settings::Entry* Settings::find(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) {
        log_error("Settings: no setting named \"{}\"", key);
        return nullptr;
    }
    return &it->second;
}

bool Settings::has(std::string_view key) const {
    return values_.find(key) != values_.end();
}

// An empty result can also be a setting whose text is empty; has() tells the two apart.
SecretText Settings::text(std::string_view key) const {
    const Entry* e = find(key);
    if (!e) return {};
    if (!e->value.is_string()) {
        log_error("Settings: \"{}\" is not a text", key);
        return {};
    }
    return SecretText(e->value.get<std::string>());
}

int64_t Settings::integer(std::string_view key, int64_t fallback) const {
    const Entry* e = find(key);
    if (!e) return fallback;
    if (!e->value.is_number_integer()) {
        log_error("Settings: \"{}\" is not a whole number", key);
        return fallback;
    }
    return e->value.get<int64_t>();
}

// Whole numbers are accepted too, so a setting of 3 reads as 3.0 here, while integer() refuses
// 3.0. Beyond 2^53 the conversion to double may round.
double Settings::number(std::string_view key, double fallback) const {
    const Entry* e = find(key);
    if (!e) return fallback;
    if (!e->value.is_number()) {
        log_error("Settings: \"{}\" is not a number", key);
        return fallback;
    }
    return e->value.get<double>();
}

bool Settings::flag(std::string_view key, bool fallback) const {
    const Entry* e = find(key);
    if (!e) return fallback;
    if (!e->value.is_boolean()) {
        log_error("Settings: \"{}\" is not a flag", key);
        return fallback;
    }
    return e->value.get<bool>();
}

std::string Settings::source(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? std::string() : it->second.source;
}

// The keys come out in sorted order, as the map holds them.
std::vector<std::string> Settings::keys() const {
    std::vector<std::string> out;
    for (const auto& [k, e] : values_) out.push_back(k);
    return out;
}

namespace {
// Shorter values would hide ordinary words; no real secret is that short.
constexpr size_t kMinRedactedLength = 4;
}  // namespace

bool Settings::is_secret(std::string_view key) {
    for (const char* k : setting_keys::kSecretKeys)
        if (key == k) return true;
    return false;
}

std::string Settings::redact(std::string_view s) const {
    // Longest values first, so that a value containing another is hidden whole.
    std::vector<std::pair<std::string, std::string>> secrets;
    // The string test has to come before get_ref, which throws on a value of another type.
    for (const auto& [k, e] : values_)
        if (is_secret(k) && e.value.is_string() &&
            e.value.get_ref<const std::string&>().size() >= kMinRedactedLength)
            secrets.emplace_back(e.value.get<std::string>(), k);
    // With secrets "abcd" and "abcdef", going shortest first would turn "abcdef" into a mark
    // followed by a readable "ef". Secrets of equal length stay in key order.
    std::stable_sort(secrets.begin(), secrets.end(),
                     [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    std::string out(s);
    for (const auto& [value, key] : secrets) {
        std::string mark = "<" + key + ">";
        // The search goes on after the inserted mark; otherwise a value that occurs in its own
        // mark would be replaced without end.
        for (size_t pos = out.find(value); pos != std::string::npos; pos = out.find(value, pos + mark.size()))
            out.replace(pos, value.size(), mark);
    }
    return out;
}

// Uses the same keys and minimum length as redact(), and stops at the first secret found.
bool Settings::contains_setting_value(std::string_view s) const {
    for (const auto& [k, e] : values_)
        if (is_secret(k) && e.value.is_string()) {
            const auto& v = e.value.get_ref<const std::string&>();
            if (v.size() >= kMinRedactedLength && s.find(v) != std::string_view::npos) return true;
        }
    return false;
}

// Skips the key and kind checks of load(), and can add a key the base file lacks. The next load()
// discards it.
void Settings::set_for_test(std::string key, nlohmann::json value) {
    values_[std::move(key)] = Entry{std::move(value), "test"};
}

}  // namespace fps
