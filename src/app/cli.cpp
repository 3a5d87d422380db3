#include "app/cli.h"

#include "app/demo_scene.h"
#include "platform/core.h"

#include <CLI/CLI.hpp>

#include <cstdio>

namespace fps {

namespace {

int play_demo(double seconds, uint64_t seed) {
    Random::seed(seed);
    Engine engine;
    build_demo_scene(engine.scene());
    const double dt = 1.0 / 60.0;
    int frames = static_cast<int>(seconds / dt + 0.5);
    for (int i = 0; i < frames; ++i) engine.frame(dt);
    const auto& s = demo_stats();
    std::printf("summary: %.2f s of game time in %lld frames; crates spawned %d, removed %d; census calls %d\n",
                engine.time(), static_cast<long long>(engine.frame_count()), s.spawned, s.destroyed, s.census_calls);
    return 0;
}

}  // namespace

int run_cli(int argc, char** argv) {
    CLI::App app{"fpsgame: the headless game"};
    app.require_subcommand(1);
    auto* play = app.add_subcommand("play", "run a session");
    double seconds = 10;
    uint64_t seed = 1;
    std::string script;
    play->add_option("--seconds", seconds, "game seconds to run")->check(CLI::NonNegativeNumber);
    play->add_option("--seed", seed, "random seed");
    play->add_option("--script", script, "session script");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    if (play->parsed()) return play_demo(seconds, seed);
    return 0;
}

}  // namespace fps
