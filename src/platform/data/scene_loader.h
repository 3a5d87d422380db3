#pragma once
// Scene loading by build index (assets/scenes/build.json) and the hand-over between scenes.
//
// load_scene_async(i) returns an operation whose progress runs 0.3, 0.6, 0.9 at the ends of the
// next three frames (the first of them reads the scene file); at the end of the fourth frame the
// load completes: progress 1, is_done, and in that same end of frame the swap happens:
//   1. every service's before_scene_swap (the preference store saves there),
//   2. the old scene is torn down completely (on_disable, then on_destroy, for everything),
//   3. the new scene is built from its file (awake and on_enable run for what is active),
// and the new scene's start phase runs in the next frame. Nothing of the old scene lives on;
// process-wide values (time scale, fixed step, class-wide statics, services) are untouched.
//
// One load at a time: while a load is pending, further requests (of any index, reloads
// included) are ignored with a warning and return the pending operation, so a button tapped
// twice loads once. An unknown build index logs an error, loads nothing and returns an
// operation that has failed() and never completes.

#include "platform/core/engine.h"
#include "platform/data/build_table.h"

#include <memory>
#include <string>
#include <vector>

namespace fps {

class AsyncOperation {
public:
    // 0 when requested, 0.9 once loaded and waiting for the swap, 1 when done.
    float progress() const { return progress_; }
    bool is_done() const { return done_; }
    // The request could not be served (unknown index) or was replaced by load_scene_now.
    bool failed() const { return failed_; }
    int build_index() const { return build_index_; }

private:
    friend class SceneLoader;
    int build_index_ = -1;
    int frames_ = 0;
    float progress_ = 0;
    bool done_ = false;
    bool failed_ = false;
};

struct VisitedScene {
    int index;
    std::string name;
};

class SceneLoader final : public EngineService {
public:
    // Frames of loading before the swap (the progress steps).
    static constexpr int kLoadFrames = 3;

    // Applies the project settings and reads the build table of the assets folder.
    SceneLoader();
    ~SceneLoader() override;

    // After every other service's end of frame, so the swap is the last thing of the frame.
    int order() const override { return 1000; }
    void end_of_frame() override;

    std::shared_ptr<AsyncOperation> load_scene_async(int index);
    // Reloads the active scene at the end of this frame (no loading frames).
    std::shared_ptr<AsyncOperation> reload_active_scene();
    // Loads a scene of the build table at the end of this frame.
    std::shared_ptr<AsyncOperation> load_scene(int index);
    std::shared_ptr<AsyncOperation> load_scene(std::string_view name);
    // Swaps to the scene right now (start-up, tests). A pending load is dropped (it fails).
    bool load_scene_now(int index);
    // The same for a scene outside the build table, by its file under scenes/
    // (check_unlisted_scene_path): the scene is named by its file and has build index -1. False,
    // with an error logged, for a path outside scenes/ or a file that is not there.
    bool load_scene_file_now(const std::string& file);

    bool is_loading() const { return static_cast<bool>(pending_); }
    // The active scene's build index (-1 for a scene not made from the build table) and name.
    int active_scene_index() const;
    const std::string& active_scene_name() const;
    // Every scene this loader has opened, in order, repeats included.
    const std::vector<VisitedScene>& visited() const { return visited_; }

    const BuildTable& build_table() const { return table_; }
    // Reads the build table and the scene files from another folder (tests, tools).
    bool set_content_root(const std::string& root);
    const std::string& content_root() const { return root_; }

private:
    std::shared_ptr<AsyncOperation> request(int index, int frames, const char* what);
    void read_file(int index);
    void swap_to(const BuildEntry& entry);

    // The scene file of the pending load, read in its first loading frame.
    struct ReadFile;
    std::unique_ptr<ReadFile> read_;
    std::unique_ptr<ReadFile> retired_;  // the document of the last swap, freed at the next end of frame

    BuildTable table_;
    std::string root_;
    std::shared_ptr<AsyncOperation> pending_;
    std::vector<VisitedScene> visited_;
    bool tearing_down_ = false;  // requests made from the old scene's on_disable/on_destroy are ignored
};

}  // namespace fps
