/*
 * Reads layer names, layer pairs that do not collide and navigation sizes from the project file,
 * and passes the layer part on to Layers. `load` turns the file into JSON and `parse` checks it
 * entry by entry, reporting bad entries and keeping the good ones. `apply` then writes names and
 * pairs into the global Layers state. project_settings() holds one copy loaded on first use, which
 * apply_project_settings() applies.
 */
#include "platform/data/project_settings.h"

#include "platform/core/layers.h"
#include "platform/core/log.h"
#include "platform/data/assets.h"
#include "platform/data/json.h"
#include "platform/data/text_file.h"

#include <cmath>
#include <optional>

namespace fps {

using Json = nlohmann::ordered_json;

namespace {

// Layers with fixed names, set by the constructor. `parse` refuses to rename them and `apply`
// skips them, so this list and the constructor must agree. Layer 3 is not in it and can be named
// by the project.
constexpr int kBuiltinLayers[] = {0, 1, 2, 4, 5};

bool is_builtin(int layer) {
    for (int b : kBuiltinLayers)
        if (b == layer) return true;
    return false;
}

std::string describe(const Json& j) {
    if (j.is_string()) return "\"" + j.get<std::string>() + "\"";
    if (j.is_object()) return "an object";
    if (j.is_array()) return "a list";
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// A layer number from "16" or 16.
bool parse_layer_number(const std::string& key, int& out) {
    // At most two digits are let through, so std::stoi can neither throw nor overflow. "07" gives
    // 7; "32" passes this test and fails the range check at the end.
    if (key.empty() || key.size() > 2) return false;
    for (char c : key)
        if (c < '0' || c > '9') return false;
    out = std::stoi(key);
    return out >= 0 && out < 32;
}

// Gives the layer index, or -1 when there is no match. A number needs only to be in 0-31, whether
// or not that layer has a name; a text must equal a name exactly, including case.
int layer_by_name_or_number(const Json& j, const std::array<std::string, 32>& names) {
    if (j.is_number_integer()) {
        auto v = j.get<int64_t>();
        return v >= 0 && v < 32 ? static_cast<int>(v) : -1;
    }
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        // Unnamed layers hold an empty string, so an empty text would otherwise match the first of
        // them.
        if (s.empty()) return -1;
        for (int i = 0; i < 32; ++i)
            if (names[i] == s) return i;
    }
    return -1;
}

}  // namespace

// The other entries stay empty, which means the layer has no name.
ProjectSettings::ProjectSettings() {
    layer_names[0] = "Default";
    layer_names[1] = "TransparentFX";
    layer_names[2] = "Ignore Raycast";
    layer_names[4] = "Water";
    layer_names[5] = "UI";
}

// Goes on after a bad entry so that one run reports as many problems as it can; only a root that
// is not an object ends it early. Even when it returns false, `out` holds the entries that were
// good, on top of the values it came with.
bool ProjectSettings::parse(const Json& j, const std::string& file, ProjectSettings& out,
                            std::vector<std::string>& problems) {
    size_t before = problems.size();
    auto problem = [&](const std::string& what) { problems.push_back(file + ": " + what); };
    if (!j.is_object()) {
        problem("expected an object, got " + describe(j));
        return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "layers" && it.key() != "ignore_collisions" && it.key() != "navigation")
            problem("unknown key \"" + it.key() + "\"");

    // Handled before ignore_collisions whatever the order in the file, because the pairs there may
    // use the names set here.
    if (auto it = j.find("layers"); it != j.end()) {
        if (!it->is_object()) {
            problem("layers: expected an object of \"number\": \"name\", got " + describe(*it));
        } else {
            for (auto l = it->begin(); l != it->end(); ++l) {
                int n = -1;
                if (!parse_layer_number(l.key(), n)) {
                    problem("layers: \"" + l.key() + "\" is not a layer number 0-31");
                    continue;
                }
                if (!l->is_string() || l->get_ref<const std::string&>().empty()) {
                    problem("layers." + l.key() + ": expected a layer name, got " + describe(*l));
                    continue;
                }
                const auto& name = l->get_ref<const std::string&>();
                if (is_builtin(n)) {
                    // Repeating a built-in name is accepted: "5": "UI" passes, while "5": "HUD" is
                    // a problem.
                    if (name != out.layer_names[n])
                        problem("layers." + l.key() + ": layer " + l.key() + " is the built-in \"" +
                                out.layer_names[n] + "\" and cannot be renamed");
                    continue;
                }
                bool taken = false;
                // Names must be unique, since layer_by_name_or_number returns the first match.
                // With "8": "Enemy" and then "9": "Enemy", layer 8 gets the name and 9 is
                // reported; a built-in name such as "Water" is taken too.
                for (int i = 0; i < 32; ++i)
                    if (i != n && out.layer_names[i] == name) taken = true;
                if (taken) {
                    problem("layers." + l.key() + ": the name \"" + name + "\" is used by another layer");
                    continue;
                }
                out.layer_names[n] = name;
            }
        }
    }

    if (auto it = j.find("ignore_collisions"); it != j.end()) {
        if (!it->is_array()) {
            problem("ignore_collisions: expected a list of layer pairs, got " + describe(*it));
        } else {
            for (size_t i = 0; i < it->size(); ++i) {
                const Json& pair = (*it)[i];
                std::string where = "ignore_collisions[" + std::to_string(i) + "]";
                if (!pair.is_array() || pair.size() != 2) {
                    problem(where + ": expected a pair [layer, layer], got " + describe(pair));
                    continue;
                }
                int a = layer_by_name_or_number(pair[0], out.layer_names);
                int b = layer_by_name_or_number(pair[1], out.layer_names);
                if (a < 0 || b < 0) {
                    // When both layers are unknown, only the first is named.
                    problem(where + ": unknown layer " + describe(a < 0 ? pair[0] : pair[1]));
                    continue;
                }
                // Stored with the lower layer first, so [8, 3] and [3, 8] both become (3, 8). A
                // repeated pair is stored again.
                out.ignored_collisions.emplace_back(std::min(a, b), std::max(a, b));
            }
        }
    }

    if (auto it = j.find("navigation"); it != j.end()) {
        if (!it->is_object()) {
            problem("navigation: expected an object, got " + describe(*it));
        } else {
            // Ties each key to the setting it fills through a member pointer, so a new setting
            // needs only a row in the table below. `allow_zero` separates values that may be 0
            // from sizes that must be above it.
            struct Entry {
                const char* key;
                float NavAgentSettings::*member;
                bool allow_zero;
            };
            static const Entry entries[] = {
                {"agent_radius", &NavAgentSettings::agent_radius, false},
                {"agent_height", &NavAgentSettings::agent_height, false},
                {"max_climb", &NavAgentSettings::max_climb, true},
                {"max_slope", &NavAgentSettings::max_slope, true},
                {"cell_size", &NavAgentSettings::cell_size, false},
                {"cell_height", &NavAgentSettings::cell_height, false},
            };
            for (auto f = it->begin(); f != it->end(); ++f) {
                const Entry* e = nullptr;
                for (const auto& x : entries)
                    if (f.key() == x.key) e = &x;
                if (!e) {
                    problem("navigation: unknown key \"" + f.key() + "\"");
                    continue;
                }
                // A value that is not a number becomes NaN, which the isfinite test below refuses,
                // so both cases share one message.
                double v = f->is_number() ? f->get<double>() : NAN;
                bool ok = std::isfinite(v) && (e->allow_zero ? v >= 0 : v > 0) && v < 1e6;
                // Slope has a tighter limit than the common 1e6: 90 is accepted, 90.5 is not.
                if (ok && f.key() == "max_slope" && v > 90) ok = false;
                if (!ok) {
                    problem("navigation." + f.key() + ": expected a " +
                            (e->allow_zero ? "non-negative" : "positive") + " number" +
                            (f.key() == "max_slope" ? " of degrees up to 90" : "") + ", got " + describe(*f));
                    continue;
                }
                // Reached only by good values; a refused one leaves the setting as it was in
                // `out`.
                out.navigation.*(e->member) = static_cast<float>(v);
            }
        }
    }
    return problems.size() == before;
}

// An empty path means the project's own project.json. Returns false if the file cannot be read or
// parsed, in which case `out` is untouched, or if `parse` found a problem.
bool ProjectSettings::load(const std::string& path, ProjectSettings& out,
                           std::vector<std::string>& problems) {
    const std::string file = path.empty() ? project_file("project.json").string() : path;
    // Problems are named after the file alone, whichever folder it is read from.
    const std::string label = std::filesystem::path(file).filename().string();
    TextFileError read_error;
    std::optional<std::string> text = read_text_file(file, kDataFileMaxBytes, read_error);
    if (!text) {
        problems.push_back(label + ": " +
                           (read_error.kind == TextFileError::Kind::TooLarge ||
                                    read_error.kind == TextFileError::Kind::NotRegular
                                ? read_error.message
                                : std::string("cannot be read")));
        return false;
    }
    Json j;
    try {
        j = Json::parse(*text, nullptr, true, true);
    } catch (const Json::parse_error& e) {
        std::string what = e.what();
        // Drops the library's bracketed error code in front, so the message starts at "parse error
        // at line ...".
        auto p = what.find("parse error");
        problems.push_back(label + ": not valid JSON (" + (p == std::string::npos ? what : what.substr(p)) +
                           ")");
        return false;
    }
    return parse(j, label, out, problems);
}

// The reset comes first so that it cannot undo the names and pairs set after it. Pairs are only
// ever switched off here, and the navigation values are not passed on.
void ProjectSettings::apply() const {
    Layers::reset();
    for (int i = 0; i < 32; ++i)
        if (!is_builtin(i) && !layer_names[i].empty()) Layers::set_name(i, layer_names[i]);
    for (const auto& [a, b] : ignored_collisions) Layers::set_collides(a, b, false);
}

const ProjectSettings& project_settings() {
    // A function-local static: the file is read on the first call and not again, and concurrent
    // first calls wait for it. Problems are logged and do not stop the caller, who gets the
    // defaults plus whatever was read well.
    static const ProjectSettings settings = [] {
        ProjectSettings s;
        std::vector<std::string> problems;
        ProjectSettings::load("", s, problems);
        for (const auto& p : problems) log_error("project settings: {}", p);
        return s;
    }();
    return settings;
}

// Uses the cached settings, unlike validate_all_content, which loads and applies a copy of its own
// from the root it checks.
void apply_project_settings() {
    project_settings().apply();
}

}  // namespace fps
