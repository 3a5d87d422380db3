// The player rig's frame: the firing-range scene with the rig, its gun in hand held firing.
// Argument 6: all six guns present; 1: only the gun in hand; 0: no gun at all (the player, its
// character controller, the HUD and the loadout manager), so the difference is the gun's share.

#include "combat/fps_character_controller.h"
#include "platform/core/core.h"
#include "platform/data/project_settings.h"
#include "platform/data/scene_file.h"
#include "platform/services/prefs.h"
#include "platform/ui/input.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace fps;

namespace {

struct QuietLog {
    QuietLog() {
        previous = set_log_sink([](const LogLine&) {});
    }
    ~QuietLog() { set_log_sink(previous); }
    LogSink previous;
};

// Keeps the benchmark's saved values out of the player's data folder.
struct TempDataDir {
    TempDataDir() {
        dir = std::filesystem::temp_directory_path() / ("fps-bench-combat-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        DataDir::set(dir);
    }
    ~TempDataDir() {
        DataDir::set({});
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path dir;
};

bool load_range(Engine& engine) {
    apply_project_settings();
    Prefs::set_float("FPSSensitivityValue", 2);
    Prefs::set_string("Rifle1Equip", "On");
    Prefs::set_string("Pistol1Equip", "On");
    std::ifstream in(std::string(FPS_SOURCE_DIR) + "/tests/fixtures/combat/rig_range.json");
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> problems;
    return load_scene_text(engine.scene(), text.str(), "combat/rig_range.json", problems);
}

void BM_PlayerRigFiringFrame(benchmark::State& state) {
    QuietLog quiet;
    TempDataDir data;
    Engine engine;
    if (!load_range(engine)) {
        state.SkipWithError("the firing range did not load");
        return;
    }
    engine.frame(1.0 / 60);
    FPSCharacterController* held = find_object_of_type<FPSCharacterController>();
    if (!held) {
        state.SkipWithError("no gun in hand");
        return;
    }
    const int keep = static_cast<int>(state.range(0));
    if (keep < 6)
        for (FPSCharacterController* g : engine.scene().find_objects_of_type<FPSCharacterController>(true))
            if (g != held || keep == 0) destroy(&g->game_object());
    InputSource input;
    input.press_mouse_button(0);
    engine.frame(1.0 / 60);
    engine.frame(1.0 / 60);
    if (keep == 0) {
        for (auto _ : state) engine.frame(1.0 / 60);
        return;
    }
    int64_t shots = 0;
    for (auto _ : state) {
        // Keeps the magazine from running dry, so every frame is a firing frame.
        if (held->CurrentBulletsInMagazine < 2) {
            shots += held->MaxBulletsInMagazine - held->CurrentBulletsInMagazine;
            held->CurrentBulletsInMagazine = held->MaxBulletsInMagazine;
        }
        engine.frame(1.0 / 60);
    }
    shots += held->MaxBulletsInMagazine - held->CurrentBulletsInMagazine;
    state.counters["guns"] =
        static_cast<double>(engine.scene().find_objects_of_type<FPSCharacterController>(true).size());
    state.counters["shots_per_frame"] = benchmark::Counter(static_cast<double>(shots) / state.iterations());
}
BENCHMARK(BM_PlayerRigFiringFrame)->Arg(0)->Arg(1)->Arg(6)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
