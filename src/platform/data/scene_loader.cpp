/*
 * Scene changes come in two kinds: deferred requests, which leave one pending operation for
 * end_of_frame to carry out, and immediate loads, which drop that operation and swap on the spot.
 * Both end in swap_to, which makes an empty scene active and then fills it from a document read
 * earlier or from disk. A deferred load moves only when end_of_frame is called. Problems in the
 * content are logged and do not undo the swap.
 */
#include "platform/data/scene_loader.h"
#include "platform/data/build_table.h"
#include "platform/data/json_file.h"

#include "platform/core/log.h"
#include "platform/data/assets.h"
#include "platform/data/json.h"
#include "platform/data/project_settings.h"
#include "platform/data/scene_file.h"

#include <fmt/format.h>

#include <filesystem>

namespace fps {

// A scene document read ahead of its swap. A non-empty error means doc must not be built; index
// lets swap_to reject a document read for another scene.
struct SceneLoader::ReadFile {
    int index = -1;
    Json doc;
    std::string error;
};

SceneLoader::SceneLoader() {
    apply_project_settings();
    set_content_root("");
}

// Defined here because destroying a unique_ptr to ReadFile needs the complete type.
SceneLoader::~SceneLoader() = default;

// Drops the document read ahead, since it came from the old root, but keeps a pending load. That
// load looks its index up in the new table, and swap_to then reads the file itself.
bool SceneLoader::set_content_root(const std::string& root) {
    root_ = root;
    read_.reset();
    std::vector<std::string> problems;
    bool ok = BuildTable::load(root_, table_, problems);
    for (const auto& p : problems) log_error("SceneLoader: {}", p);
    return ok;
}

int SceneLoader::active_scene_index() const {
    return Engine::current().scene().build_index();
}

const std::string& SceneLoader::active_scene_name() const {
    return Engine::current().scene().name();
}

// Only one load can be pending. While one is, the caller gets that operation back, even if it
// asked for another index; other refusals return a fresh operation already marked failed.
std::shared_ptr<AsyncOperation> SceneLoader::request(int index, int frames, const char* what) {
    if (pending_ || tearing_down_) {
        int busy = pending_ ? pending_->build_index_ : -1;
        log_warning("SceneLoader: {} of build index {} ignored: {}", what, index,
                    pending_ ? fmt::format("the load of build index {} is under way", busy)
                             : std::string("the old scene is being torn down"));
        if (pending_) return pending_;
        auto op = std::make_shared<AsyncOperation>();
        op->build_index_ = index;
        op->failed_ = true;
        return op;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->build_index_ = index;
    if (!table_.find(index)) {
        log_error("SceneLoader: {}: no scene with build index {} (the build table has {} scenes)", what,
                  index, table_.scenes.size());
        op->failed_ = true;
        return op;
    }
    // With frames 0 the count starts full, so the next end_of_frame swaps without reading ahead.
    // With kLoadFrames it starts at 0, so that many calls pass first and the one after them swaps.
    op->frames_ = kLoadFrames - frames;  // counts up to kLoadFrames
    pending_ = op;
    return op;
}

std::shared_ptr<AsyncOperation> SceneLoader::load_scene_async(int index) {
    return request(index, kLoadFrames, "load");
}

std::shared_ptr<AsyncOperation> SceneLoader::load_scene(int index) {
    return request(index, 0, "load");
}

std::shared_ptr<AsyncOperation> SceneLoader::load_scene(std::string_view name) {
    if (const BuildEntry* e = table_.find(name)) return load_scene(e->index);
    log_error("SceneLoader: load: no scene named \"{}\" in the build table", name);
    auto op = std::make_shared<AsyncOperation>();
    op->failed_ = true;
    return op;
}

std::shared_ptr<AsyncOperation> SceneLoader::reload_active_scene() {
    int index = active_scene_index();
    // With a load pending this check is skipped, so request can hand back the operation under way.
    if (index < 0 && !pending_) {
        log_error("SceneLoader: reload: the active scene \"{}\" is not in the build table",
                  active_scene_name());
        auto op = std::make_shared<AsyncOperation>();
        op->failed_ = true;
        return op;
    }
    return request(index, 0, "reload");
}

bool SceneLoader::load_scene_now(int index) {
    const BuildEntry* e = table_.find(index);
    if (!e) {
        log_error("SceneLoader: no scene with build index {} (the build table has {} scenes)", index,
                  table_.scenes.size());
        return false;
    }
    // Reached only once the entry is known to exist, so a bad index leaves a pending load
    // untouched.
    if (pending_) {
        pending_->failed_ = true;
        pending_.reset();
    }
    read_.reset();
    swap_to(*e);
    return true;
}

bool SceneLoader::load_scene_file_now(const std::string& file) {
    std::string error;
    if (!check_unlisted_scene_path(file, error)) {
        log_error("SceneLoader: {}", error);
        return false;
    }
    std::error_code ec;
    const std::string root = root_.empty() ? assets_root() : root_;
    // The error_code overload reports failure instead of throwing, so an unreadable path is also
    // refused here.
    if (!std::filesystem::is_regular_file(std::filesystem::path(root) / file, ec)) {
        log_error("SceneLoader: no scene file \"{}\" in the assets folder {}", file, root);
        return false;
    }
    if (pending_) {
        pending_->failed_ = true;
        pending_.reset();
    }
    read_.reset();
    // Index -1 marks a scene outside the build table, which is why reload_active_scene refuses it
    // later.
    swap_to(BuildEntry{-1, file, file});
    return true;
}

void SceneLoader::end_of_frame() {
    // Freeing a large document takes a while; it is done a frame after the swap.
    retired_.reset();
    if (!pending_) return;
    AsyncOperation& op = *pending_;
    if (op.frames_ < kLoadFrames) {
        // The first loading frame reads the file, so the frame of the swap only builds.
        if (op.frames_ == 0) read_file(op.build_index_);
        ++op.frames_;
        // Stops at 0.9 until the swap: if kLoadFrames were 3, the steps would be 0.3, 0.6 and 0.9,
        // and the fourth call sets 1.
        op.progress_ = 0.9f * static_cast<float>(op.frames_) / kLoadFrames;
        return;
    }
    // Cleared before swap_to so that behaviours waking in the new scene can request another load;
    // done keeps the operation alive meanwhile.
    std::shared_ptr<AsyncOperation> done = std::move(pending_);
    pending_.reset();
    done->progress_ = 1;
    done->done_ = true;
    // The table cannot change while a load is pending except through set_content_root.
    if (const BuildEntry* e = table_.find(done->build_index_)) {
        swap_to(*e);
    } else {
        log_error("SceneLoader: build index {} left the build table while it was loading",
                  done->build_index_);
    }
}

void SceneLoader::read_file(int index) {
    read_.reset();
    const BuildEntry* e = table_.find(index);
    if (!e) return;
    read_ = std::make_unique<ReadFile>();
    read_->index = index;
    std::string root = root_.empty() ? assets_root() : root_;
    std::string error;
    if (!check_path_inside(root, e->file, error, "scene"))
        read_->error = error;
    else if (!read_json_file(root + "/" + e->file, read_->doc, error))
        read_->error = e->file + ": " + error;
}

void SceneLoader::swap_to(const BuildEntry& entry) {
    Engine& engine = Engine::current();
    // Copies: the entry may go if a component of the new scene changes the table.
    std::string name = entry.name;
    std::string file = entry.file;
    int index = entry.index;
    // Requests made while set_scene runs are refused, so the outgoing scene cannot queue a load
    // that would replace the new one.
    tearing_down_ = true;
    Scene& scene = engine.set_scene(std::make_unique<Scene>(name, index));
    tearing_down_ = false;
    visited_.push_back({index, name});
    // Built once it is the active scene, so awake and on_enable see it through the engine.
    std::vector<std::string> problems;
    SceneFileOptions options;
    options.root = root_;
    std::unique_ptr<ReadFile> read = std::move(read_);
    // Nothing was read ahead for this index, as with load_scene or after a root change, so the
    // file is read now.
    if (!read || read->index != index) {
        load_scene_file(scene, file, problems, options);
    } else if (!read->error.empty()) {
        problems.push_back(read->error);
    } else {
        load_scene_json(scene, read->doc, file, problems, options);
    }
    retired_ = std::move(read);
    for (const auto& p : problems) log_error("SceneLoader: {}", p);
}

}  // namespace fps
