#pragma once
// Project-wide settings from assets/project.json: the names of the project's own layers, which
// layer pairs never collide, and the agent the navigation meshes are baked for.
//
//     {
//       "layers": { "8": "FPSPlayer", "16": "DeadBody" },
//       "ignore_collisions": [ ["DeadBody", "Player"], ["Bullet", "Bullet"] ],
//       "navigation": { "agent_radius": 0.5, "agent_height": 2, "max_climb": 0.4,
//                       "max_slope": 45, "cell_size": 0.1667, "cell_height": 0.2 }
//     }
//
// The built-in layers (0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI")
// cannot be renamed. Layers in "ignore_collisions" are given by name or number.

#include <array>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace fps {

// The agent a navigation mesh is built for and the voxel grid it is built on (metres, degrees).
struct NavAgentSettings {
    float agent_radius = 0.5f;
    float agent_height = 2.0f;
    float max_climb = 0.4f;   // highest step the agent walks up
    float max_slope = 45.0f;  // steepest walkable slope
    float cell_size = 0.1667f;
    float cell_height = 0.2f;
};

struct ProjectSettings {
    // Names of layers 0-31; empty for unused layers. Holds the built-in names too.
    std::array<std::string, 32> layer_names;
    // Layer pairs that never collide (each pair once, lower layer first).
    std::vector<std::pair<int, int>> ignored_collisions;
    NavAgentSettings navigation;

    ProjectSettings();

    // Reads settings from JSON; every problem is added as "file: what is wrong". Settings that
    // are wrong keep their defaults, the rest are used. Returns true when there was no problem.
    static bool parse(const nlohmann::ordered_json& j, const std::string& file, ProjectSettings& out,
                      std::vector<std::string>& problems);
    // Reads `path` (a file path; empty means the project's project.json, see project_file).
    // Problems name the file by its file name.
    static bool load(const std::string& path, ProjectSettings& out, std::vector<std::string>& problems);

    // Puts the layer names and the collision matrix into fps::Layers (which is reset first).
    void apply() const;
};

// The project's settings, read from assets/project.json on first use (problems are logged once
// and the defaults stand in for what is wrong).
const ProjectSettings& project_settings();
// Loads the project's settings (on first use) and applies them to fps::Layers. Call after
// Layers::reset(); the scene loader does it when it is made.
void apply_project_settings();

}  // namespace fps
