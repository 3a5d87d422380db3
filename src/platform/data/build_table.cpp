/*
 * Reads the list of scenes into a table sorted by build index, and deals with scene files that the
 * table leaves out. Parsing collects problems instead of stopping at the first, so one run reports
 * as many mistakes as it can. A false result can therefore come with a partly filled table holding
 * the entries that passed. The helpers for unlisted scenes work on path text relative to the
 * assets folder, the same form the entries' files use.
 */
#include "platform/data/build_table.h"

#include "platform/data/assets.h"
#include "platform/data/json.h"
#include "platform/data/json_file.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>

namespace fps {

// The pointer refers into the scenes vector, so it is good only until the table is changed or
// parsed again.
const BuildEntry* BuildTable::find(int index) const {
    for (const auto& e : scenes)
        if (e.index == index) return &e;
    return nullptr;
}

const BuildEntry* BuildTable::find(std::string_view name) const {
    for (const auto& e : scenes)
        if (e.name == name) return &e;
    return nullptr;
}

bool BuildTable::parse(const Json& j, const std::string& file, BuildTable& out,
                       std::vector<std::string>& problems) {
    // Callers may pass a list that already holds problems; only those added from here on make the
    // result false.
    size_t before = problems.size();
    out.scenes.clear();
    auto problem = [&](const std::string& what) { problems.push_back(file + ": " + what); };
    if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array()) {
        problem("expected an object with \"scenes\", a list of {\"index\", \"name\", \"file\"}");
        return false;
    }
    // An unknown key, here or inside an entry, makes the parse fail but does not drop any scene.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "scenes") problem("unknown key \"" + it.key() + "\"");
    const Json& list = j["scenes"];
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& e = list[i];
        std::string where = "scenes[" + std::to_string(i) + "]";
        if (!e.is_object()) {
            problem(where + ": expected an object, got " + describe(e));
            continue;
        }
        for (auto it = e.begin(); it != e.end(); ++it)
            if (it.key() != "index" && it.key() != "name" && it.key() != "file")
                problem(where + ": unknown key \"" + it.key() + "\"");
        BuildEntry b;
        auto idx = e.find("index");
        // The type is tested before the value is read, and the range before the cast to int below.
        // A number written as 1.0 is not an integer to the JSON library and is refused.
        if (idx == e.end() || !idx->is_number_integer() || idx->get<int64_t>() < 0 ||
            idx->get<int64_t>() > 100000) {
            problem(where + ": index: expected a build index (0 or more)" +
                    (idx == e.end() ? std::string() : ", got " + describe(*idx)));
            continue;
        }
        b.index = static_cast<int>(idx->get<int64_t>());
        auto name = e.find("name");
        auto f = e.find("file");
        if (name == e.end() || !name->is_string() || name->get_ref<const std::string&>().empty()) {
            problem(where + ": name: expected the scene's name");
            continue;
        }
        if (f == e.end() || !f->is_string() || f->get_ref<const std::string&>().empty()) {
            problem(where + ": file: expected the scene file's path");
            continue;
        }
        b.name = name->get<std::string>();
        b.file = f->get<std::string>();
        if (std::string error; !check_relative_path(b.file, error, "scene")) {
            problem(where + ": file: " + error);
            continue;
        }
        // Entries accepted so far are already in the table, so it serves as the duplicate check:
        // the first use of an index or name wins and the later entry is dropped.
        if (out.find(b.index)) {
            problem(where + ": build index " + std::to_string(b.index) + " is listed twice");
            continue;
        }
        if (out.find(std::string_view(b.name))) {
            problem(where + ": the name \"" + b.name + "\" is listed twice");
            continue;
        }
        out.scenes.push_back(std::move(b));
    }
    // Entries may be written in any order; the gap check below relies on them being sorted.
    std::sort(out.scenes.begin(), out.scenes.end(),
              [](const BuildEntry& a, const BuildEntry& b) { return a.index < b.index; });
    // With sorted, unique indices from 0 up, the first position that differs from its index is the
    // lowest one missing: 0, 1, 3 has 3 at position 2, so 2 is reported. An entry dropped above
    // can also leave such a gap and so cause a second message.
    for (size_t i = 0; i < out.scenes.size(); ++i)
        if (out.scenes[i].index != static_cast<int>(i)) {
            problem("build indices must run from 0 without gaps; " + std::to_string(i) + " is missing");
            break;
        }
    return problems.size() == before;
}

bool BuildTable::load(const std::string& root, BuildTable& out, std::vector<std::string>& problems) {
    std::string r = root.empty() ? assets_root() : root;
    Json j;
    std::string error;
    // On a read failure the table is emptied as well, so scenes from an earlier load do not
    // linger.
    if (!read_json_file(r + "/scenes/build.json", j, error)) {
        problems.push_back("scenes/build.json: " + error);
        out.scenes.clear();
        return false;
    }
    return parse(j, "scenes/build.json", out, problems);
}

bool check_unlisted_scene_path(const std::string& path, std::string& error) {
    constexpr std::string_view kFolder = "scenes/";
    constexpr std::string_view kExtension = ".json";
    const std::string_view p(path);
    // The test is on the text alone: the file need not exist, and a path in a subfolder of scenes/
    // passes. The message set below replaces the one from check_relative_path, so each failure
    // reads the same.
    if (!check_relative_path(path, error, "scene") || !p.starts_with(kFolder) || p.size() <= kFolder.size() ||
        !p.ends_with(kExtension) || p == "scenes/build.json") {
        error = "scene file \"" + path +
                "\" must be a scene file under the assets folder's scenes/, such as "
                "\"scenes/first_level_sniper.json\" (relative, without \"..\", not scenes/build.json)";
        return false;
    }
    return true;
}

std::vector<std::string> unlisted_scene_files(const BuildTable& table, const std::string& root) {
    namespace fs = std::filesystem;
    const std::string r = root.empty() ? assets_root() : root;
    std::vector<std::string> files;
    std::error_code ec;
    // With the error code overloads a missing or unreadable scenes folder ends the loop and gives
    // an empty list instead of an exception. Subfolders are not entered.
    for (auto it = fs::directory_iterator(fs::path(r) / "scenes", ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
        std::string file = "scenes/" + it->path().filename().string();
        if (file == "scenes/build.json") continue;
        // Matches on exact text, so an entry counts as listing a file only when it is spelt
        // "scenes/name.json".
        const bool listed = std::any_of(table.scenes.begin(), table.scenes.end(),
                                        [&](const BuildEntry& e) { return e.file == file; });
        if (!listed) files.push_back(std::move(file));
    }
    // Directory iteration has no defined order; sorting makes the result repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace fps
