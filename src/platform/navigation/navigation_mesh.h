#pragma once
// The Recast/Detour side of navigation: building a tiled navigation mesh from a triangle soup
// and the point and path queries on it. Only platform/navigation*.cpp use this header; game
// code goes through platform/navigation.h.

#include "platform/core/math.h"
#include "platform/data/project_settings.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace fps {

enum class NavPathStatus {
    None,      // no path: a point is not on the mesh
    Partial,   // the goal cannot be reached; the path ends at the reachable point nearest to it
    Complete,  // the path ends at the goal
};

// A point on the mesh and the polygon it lies on. Polygon ids are only valid for the mesh that
// gave them out.
struct NavPoint {
    Vec3 position{0, 0, 0};
    uint32_t polygon = 0;
};

struct NavMeshStats {
    int tiles = 0;  // tiles that hold polygons
    int polygons = 0;
    int triangles_in = 0;
    double build_ms = 0;
};

class NavMeshData {
public:
    ~NavMeshData();
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;

    // Builds a mesh for the agent in `settings` from world-space triangles (three indices into
    // `vertices` each). Triangles with indices out of range or non-finite corners are left out
    // and counted in `skipped`. Returns null when nothing walkable came out; `error` then says
    // why when a build step failed (it stays empty for geometry with no walkable surface).
    static std::unique_ptr<NavMeshData> build(const std::vector<Vec3>& vertices,
                                              const std::vector<int>& triangles,
                                              const NavAgentSettings& settings, std::string& error,
                                              int& skipped);

    // The point of the mesh nearest to `p` inside the box `p` ± `half_extents`.
    bool nearest(Vec3 p, Vec3 half_extents, NavPoint& out) const;
    // The straight path from `from` to `to` (both on this mesh): corner points from `from` to the
    // end. With `all_crossings` a point is added wherever the path crosses a polygon edge, so
    // that every segment lies within one polygon and follows its surface.
    NavPathStatus find_path(const NavPoint& from, const NavPoint& to, std::vector<Vec3>& points,
                            bool all_crossings) const;

    const NavMeshStats& stats() const { return stats_; }
    const NavAgentSettings& settings() const { return settings_; }

private:
    NavMeshData();

    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    std::unique_ptr<dtQueryFilter> filter_;
    NavAgentSettings settings_;
    NavMeshStats stats_;
    // Scratch space of the path query, kept to avoid an allocation per path.
    mutable std::vector<uint32_t> polys_;
    mutable std::vector<float> straight_;
};

}  // namespace fps
