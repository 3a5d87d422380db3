/*
 * Turns triangles into a tiled Detour mesh and answers nearest-point and path queries on it. The
 * build drops unusable triangles, derives a voxel grid from the agent's size, hands the rest to
 * the tiles they touch, voxelises those tiles on worker threads and adds the results in order on
 * the calling thread. A query starts with a lookup that yields a point and its polygon id, and two
 * such points feed the path search. Path searches write to the query object and to scratch buffers
 * of the mesh object, so two threads must not run them on one mesh at once, although the methods
 * are const.
 */
#include "platform/navigation/navigation_mesh.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourNode.h>
#include <Recast.h>

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

namespace fps {

// The path scratch buffer is also a vector of 32-bit ids handed straight to Detour as dtPolyRef,
// so a 64-bit polygon id would break both uses.
static_assert(sizeof(dtPolyRef) == sizeof(uint32_t), "NavPoint keeps polygon ids in 32 bits");

namespace {

// Set on walkable polygons when a tile is packed and required by the query filter; the two must
// agree or queries find nothing.
constexpr unsigned short kWalkableFlag = 1;
// Enough search nodes for a path across a few hundred metres of cluttered ground.
constexpr int kMaxSearchNodes = 8192;
// Capacity in polygons of the corridor buffer that the path search fills.
constexpr int kMaxPathPolys = 4096;
constexpr int kMaxStraightPoints = 8192;
// Tiles of roughly this many metres: big enough that long paths cross few tile seams, small
// enough that one tile's polygon count stays far below what a polygon id can address.
constexpr float kTileMetres = 40.0f;
// Polygon and tile ids share 22 bits of a 32-bit id (the rest tells stale ids apart).
constexpr int kIdBits = 22;

// Collects the first error a build step reports instead of printing it.
class BuildContext : public rcContext {
public:
    // Passing true switches on logging, without which Recast would not call doLog; the timers are
    // then turned off again.
    BuildContext() : rcContext(true) { enableTimer(false); }
    std::string first_error;

protected:
    // Keeps the earliest error until someone clears the string. The worker does so before each
    // tile, so that a message is not blamed on a later tile.
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR && first_error.empty())
            first_error.assign(msg, static_cast<size_t>(len));
    }
};

// Binds a Recast free function to unique_ptr, so the early returns in build_tile release whatever
// was allocated up to then.
template <typename T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* p) const { Free(p); }
};
using HeightfieldPtr = std::unique_ptr<rcHeightfield, Deleter<rcHeightfield, rcFreeHeightField>>;
using CompactPtr =
    std::unique_ptr<rcCompactHeightfield, Deleter<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContoursPtr = std::unique_ptr<rcContourSet, Deleter<rcContourSet, rcFreeContourSet>>;
using PolyMeshPtr = std::unique_ptr<rcPolyMesh, Deleter<rcPolyMesh, rcFreePolyMesh>>;
using DetailPtr = std::unique_ptr<rcPolyMeshDetail, Deleter<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

// Smallest number of bits that can number n things: 1 gives 0, 5 gives 3, 8 gives 3 and 9 gives 4.
int bits_for(int n) {
    int bits = 0;
    while ((1 << bits) < n) ++bits;
    return bits;
}

// One grid cell of work. A triangle near a seam is listed in several jobs.
struct TileJob {
    int tx = 0, ty = 0;
    std::vector<int> tris;  // indices into the cleaned triangle list, three per triangle
};

// Voxelises the triangles of one tile and turns the walkable surface into Detour tile data.
// Returns false on a failed step (error filled); an empty tile gives true with no data.
bool build_tile(BuildContext& ctx, const rcConfig& base, const float* verts, int nverts, const TileJob& job,
                const NavAgentSettings& s, unsigned char*& data, int& size, int& polys, std::string& error) {
    // Outputs are reset first, so that the returns for an empty tile leave a null data pointer,
    // which the caller takes as nothing to add.
    data = nullptr;
    size = 0;
    polys = 0;
    rcConfig cfg = base;
    const float tile_world = static_cast<float>(cfg.tileSize) * cfg.cs;
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    // The box is the tile's own square widened by the border on its four sides; the vertical range
    // stays that of the whole mesh. The border lets erosion and region building see the
    // neighbouring ground, so that surfaces meet at the seam.
    cfg.bmin[0] = base.bmin[0] + static_cast<float>(job.tx) * tile_world - border;
    cfg.bmin[2] = base.bmin[2] + static_cast<float>(job.ty) * tile_world - border;
    cfg.bmax[0] = base.bmin[0] + static_cast<float>(job.tx + 1) * tile_world + border;
    cfg.bmax[2] = base.bmin[2] + static_cast<float>(job.ty + 1) * tile_world + border;
    const std::string where = fmt::format("tile ({}, {})", job.tx, job.ty);
    auto fail = [&](const char* step) {
        error = fmt::format("{}: {} failed{}{}", where, step, ctx.first_error.empty() ? "" : ": ",
                            ctx.first_error);
        return false;
    };

    HeightfieldPtr solid(rcAllocHeightfield());
    if (!solid ||
        !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return fail("making the height field");
    const int ntris = static_cast<int>(job.tris.size() / 3);
    // Zero means not walkable. The next call marks only triangles within the slope limit, but
    // steep ones are rasterised too and so still act as obstacles.
    std::vector<unsigned char> areas(static_cast<size_t>(ntris), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nverts, job.tris.data(), ntris,
                            areas.data());
    if (!rcRasterizeTriangles(&ctx, verts, nverts, job.tris.data(), areas.data(), ntris, *solid,
                              cfg.walkableClimb))
        return fail("rasterising");
    // This pass makes low obstacles walkable again where the agent can step up, while the next two
    // take walkability away from ledges and low ceilings. Run last, it could bring back spans they
    // had removed.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    CompactPtr chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return fail("compacting the height field");
    // The compact field holds its own copy of what it needs, so the larger structure can go before
    // the memory-hungry steps that follow.
    solid.reset();
    // Shrinks the walkable area by the agent's radius, so that a path for the agent's centre keeps
    // its body clear of walls.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return fail("eroding by the agent radius");
    // The region split below reads these distances, so this step has to come first.
    if (!rcBuildDistanceField(&ctx, *chf)) return fail("the distance field");
    if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
        return fail("splitting into regions");

    ContoursPtr cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
        return fail("tracing contours");
    // No contours means no walkable ground in this tile, which is a valid result and not a
    // failure.
    if (cset->nconts == 0) return true;
    PolyMeshPtr pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return fail("making polygons");
    DetailPtr dmesh(rcAllocPolyMeshDetail());
    if (!dmesh ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return fail("the detail mesh");
    if (pmesh->npolys == 0) return true;
    // Detour stores vertex indices in 16 bits; checking here gives a clearer message than the
    // general packing failure below.
    if (pmesh->nverts >= 0xffff) {
        error = fmt::format("{}: {} vertices, more than a tile can hold", where, pmesh->nverts);
        return false;
    }
    // Recast leaves the flags for the caller to fill. A polygon whose flags stay 0 never passes
    // the query filter.
    for (int i = 0; i < pmesh->npolys; ++i)
        pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // These are the agent's sizes in world units, unlike the cell counts of the same names in cfg.
    params.walkableHeight = s.agent_height;
    params.walkableRadius = s.agent_radius;
    params.walkableClimb = s.max_climb;
    params.tileX = job.tx;
    params.tileY = job.ty;
    params.tileLayer = 0;
    // Taken from the polygon mesh and not from cfg, because the contour step has already cut the
    // border off these bounds.
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    // On success the buffer belongs to the caller, who must give it to a mesh or release it with
    // dtFree.
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        error = fmt::format("{}: packing the tile failed", where);
        return false;
    }
    polys = pmesh->npolys;
    return true;
}

}  // namespace

// A polygon passes the filter when it carries the walkable flag; no flag excludes it.
NavMeshData::NavMeshData() : filter_(std::make_unique<dtQueryFilter>()) {
    filter_->setIncludeFlags(kWalkableFlag);
    filter_->setExcludeFlags(0);
}

// The query refers to the mesh, so it goes first. Either pointer may still be null when a build
// gave up early, which both free functions accept. Freeing the mesh also frees the tile buffers it
// took over.
NavMeshData::~NavMeshData() {
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

// Works in stages: check the settings, filter triangles, size the grid, assign triangles to tiles,
// voxelise, merge, then set up the query. The partly built object is held by a unique_ptr, so a
// return at a later stage frees it.
std::unique_ptr<NavMeshData> NavMeshData::build(const std::vector<Vec3>& vertices,
                                                const std::vector<int>& triangles,
                                                const NavAgentSettings& settings, std::string& error,
                                                int& skipped) {
    using clock = std::chrono::steady_clock;
    const auto started = clock::now();
    error.clear();
    skipped = 0;

    NavAgentSettings s = settings;
    // Height and cell sizes are divisors or must span at least something, so zero is refused along
    // with NaN and infinity. Radius and climb may be zero.
    auto bad = [](float v) { return !std::isfinite(v) || v <= 0; };
    if (bad(s.agent_height) || bad(s.cell_size) || bad(s.cell_height) || !std::isfinite(s.agent_radius) ||
        s.agent_radius < 0 || !std::isfinite(s.max_climb) || s.max_climb < 0 || !std::isfinite(s.max_slope)) {
        error =
            fmt::format("bad agent settings (radius {}, height {}, climb {}, slope {}, cell {} x {})",
                        s.agent_radius, s.agent_height, s.max_climb, s.max_slope, s.cell_size, s.cell_height);
        return nullptr;
    }
    // Kept below vertical: a setting of 95 becomes 89.9, and a negative one becomes 0.
    s.max_slope = std::clamp(s.max_slope, 0.0f, 89.9f);

    // Keep only usable triangles so that Recast never sees an index out of range or a NaN.
    std::vector<int> tris;
    tris.reserve(triangles.size());
    const int nverts = static_cast<int>(vertices.size());
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        // The index tests come first because the corner reads after them would otherwise go out of
        // bounds.
        if (a < 0 || b < 0 || c < 0 || a >= nverts || b >= nverts || c >= nverts || !is_finite(vertices[a]) ||
            !is_finite(vertices[b]) || !is_finite(vertices[c])) {
            ++skipped;
            continue;
        }
        tris.insert(tris.end(), {a, b, c});
    }
    // A leftover of one or two indices counts as one skipped triangle: 8 indices give two
    // triangles and one skip.
    if (triangles.size() % 3 != 0) ++skipped;
    // Leaves error empty, since having no usable geometry is not a failed step. Past this point
    // there is at least one vertex, which the next line relies on.
    if (tris.empty()) return nullptr;
    const float* verts = &vertices[0].x;
    // Recast reads the vertices as a flat float array, so Vec3 must have no padding.
    static_assert(sizeof(Vec3) == 3 * sizeof(float));

    float bmin[3] = {INFINITY, INFINITY, INFINITY}, bmax[3] = {-INFINITY, -INFINITY, -INFINITY};
    // Goes through the kept triangles and not the vertex list, so an unused or non-finite vertex
    // cannot stretch the grid.
    for (int idx : tris)
        for (int k = 0; k < 3; ++k) {
            bmin[k] = std::min(bmin[k], verts[idx * 3 + k]);
            bmax[k] = std::max(bmax[k], verts[idx * 3 + k]);
        }
    // Room above the highest surface for the agent to stand on it.
    bmax[1] += s.agent_height;

    rcConfig cfg{};
    cfg.cs = s.cell_size;
    cfg.ch = s.cell_height;
    cfg.walkableSlopeAngle = s.max_slope;
    // Height and radius round up and climb rounds down, so the voxel agent is never smaller or
    // more able than the real one. With cells 0.25 high, a height of 1.8 becomes 8 cells and a
    // climb of 0.4 becomes 1.
    cfg.walkableHeight = std::max(1, static_cast<int>(std::ceil(s.agent_height / cfg.ch)));
    cfg.walkableClimb = static_cast<int>(std::floor(s.max_climb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agent_radius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    // With 0.25 cells a tile is 160 cells wide. Cells of 2 would give 20, raised to 32; cells of
    // 0.01 would give about 4000, cut to 1024.
    cfg.tileSize = std::clamp(static_cast<int>(kTileMetres / cfg.cs), 32, 1024);
    // The border must cover the erosion radius plus a few cells of slack. A radius of 0.5 with
    // 0.25 cells gives 2 + 3 = 5, and so a width of 160 + 10 = 170 cells.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.width;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    rcVcopy(cfg.bmin, bmin);
    rcVcopy(cfg.bmax, bmax);

    int gw = 0, gh = 0;
    rcCalcGridSize(bmin, bmax, cfg.cs, &gw, &gh);
    // Rounds up, so a partly covered last tile still counts.
    int tw = (gw + cfg.tileSize - 1) / cfg.tileSize, th = (gh + cfg.tileSize - 1) / cfg.tileSize;
    // Very large worlds get larger tiles rather than more tile bits than an id holds.
    while (bits_for(tw * th) > 14 && cfg.tileSize < 4096) {
        // Example: a grid of 32000 by 32000 cells with 160-cell tiles needs 200 x 200 = 40000
        // tiles, or 16 bits. One doubling gives 100 x 100 = 10000, which fits in 14. The width and
        // height depend on the tile size and must be updated with it.
        cfg.tileSize *= 2;
        cfg.width = cfg.tileSize + cfg.borderSize * 2;
        cfg.height = cfg.width;
        tw = (gw + cfg.tileSize - 1) / cfg.tileSize;
        th = (gh + cfg.tileSize - 1) / cfg.tileSize;
    }
    // Geometry narrower than half a cell rounds to a grid size of 0, yet needs one tile.
    tw = std::max(tw, 1);
    th = std::max(th, 1);
    const int tile_bits = bits_for(tw * th);
    // Tiles and polygons compete for the same bits: 14 tile bits leave 8, so 256 polygons per
    // tile.
    const int poly_bits = kIdBits - tile_bits;

    // Hand each triangle to every tile its footprint (plus the tile border) touches.
    const float tile_world = static_cast<float>(cfg.tileSize) * cfg.cs;
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    std::vector<TileJob> jobs(static_cast<size_t>(tw * th));
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x) {
            jobs[static_cast<size_t>(y * tw + x)].tx = x;
            jobs[static_cast<size_t>(y * tw + x)].ty = y;
        }
    for (size_t i = 0; i < tris.size(); i += 3) {
        float lo[2] = {INFINITY, INFINITY}, hi[2] = {-INFINITY, -INFINITY};
        for (int k = 0; k < 3; ++k) {
            const float* v = verts + tris[i + k] * 3;
            lo[0] = std::min(lo[0], v[0]);
            hi[0] = std::max(hi[0], v[0]);
            lo[1] = std::min(lo[1], v[2]);
            hi[1] = std::max(hi[1], v[2]);
        }
        // Clamping keeps a position beyond the edge, such as one pushed out by the border, in the
        // outermost tile.
        auto tile_of = [&](float v, float origin, int count) {
            return std::clamp(static_cast<int>(std::floor((v - origin) / tile_world)), 0, count - 1);
        };
        // With 40-metre tiles and a 1.25-metre border, a triangle from 39 to 39.5 metres reaches
        // from 37.75 to 40.75 and goes to tiles 0 and 1.
        const int x0 = tile_of(lo[0] - border, bmin[0], tw), x1 = tile_of(hi[0] + border, bmin[0], tw);
        const int y0 = tile_of(lo[1] - border, bmin[2], th), y1 = tile_of(hi[1] + border, bmin[2], th);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                auto& t = jobs[static_cast<size_t>(y * tw + x)].tris;
                t.insert(t.end(), {tris[i], tris[i + 1], tris[i + 2]});
            }
    }

    // The constructor is private, so make_unique cannot be used here.
    std::unique_ptr<NavMeshData> out(new NavMeshData());
    out->settings_ = s;
    out->mesh_ = dtAllocNavMesh();
    dtNavMeshParams np{};
    rcVcopy(np.orig, bmin);
    np.tileWidth = tile_world;
    np.tileHeight = tile_world;
    // Powers of two, so that Detour derives the same bit counts. Together they use 22 bits and
    // leave 10 for the stale-id counter, the fewest that init accepts.
    np.maxTiles = 1 << tile_bits;
    np.maxPolys = 1 << poly_bits;
    if (!out->mesh_ || dtStatusFailed(out->mesh_->init(&np))) {
        error = "setting up the tile grid failed";
        return nullptr;
    }

    // Tiles do not depend on one another: voxelise them on several threads, then add them in
    // grid order so that the mesh (and every id in it) is the same however the work was split.
    struct TileResult {
        unsigned char* data = nullptr;
        int size = 0;
        int polys = 0;
        std::string error;
    };
    std::vector<TileResult> results(jobs.size());
    std::atomic<size_t> next_job{0};
    // The atomic counter gives each index to one thread, and a thread writes only to the result of
    // its own index, so no lock is needed. The context is per worker because logging changes it;
    // the other inputs are only read.
    auto worker = [&] {
        BuildContext ctx;
        for (size_t i = next_job++; i < jobs.size(); i = next_job++) {
            if (jobs[i].tris.empty()) continue;
            ctx.first_error.clear();
            TileResult& r = results[i];
            // The return value can be dropped because a failed step leaves its text in r.error.
            build_tile(ctx, cfg, verts, nverts, jobs[i], s, r.data, r.size, r.polys, r.error);
        }
    };
    size_t busy = 0;
    for (const TileJob& job : jobs) busy += job.tris.empty() ? 0 : 1;
    // No more threads than tiles with work, and at most 8. hardware_concurrency may report 0,
    // which counts as 1.
    const size_t threads = std::min<size_t>({busy, std::max(1u, std::thread::hardware_concurrency()), 8});
    if (threads <= 1) {
        worker();
    } else {
        std::vector<std::thread> pool;
        for (size_t t = 0; t < threads; ++t) pool.emplace_back(worker);
        // Results may be read only after the joins.
        for (auto& t : pool) t.join();
    }

    // Runs to the end even after an error, because buffers not yet given to the mesh have to be
    // freed here.
    for (size_t i = 0; i < jobs.size(); ++i) {
        TileResult& r = results[i];
        if (!r.error.empty() && error.empty()) error = r.error;
        if (!r.data) continue;
        if (!error.empty()) {
            dtFree(r.data);
            continue;
        }
        if (r.polys > np.maxPolys) {
            error = fmt::format("tile ({}, {}): {} polygons, more than a tile can hold", jobs[i].tx,
                                jobs[i].ty, r.polys);
            dtFree(r.data);
            continue;
        }
        // With this flag the mesh owns the buffer once addTile succeeds; after a failure it is
        // still ours to free.
        if (dtStatusFailed(out->mesh_->addTile(r.data, r.size, DT_TILE_FREE_DATA, 0, nullptr))) {
            error = fmt::format("tile ({}, {}): adding it to the mesh failed", jobs[i].tx, jobs[i].ty);
            dtFree(r.data);
            continue;
        }
        ++out->stats_.tiles;
        out->stats_.polygons += r.polys;
    }
    // One failed tile discards the whole mesh, so callers do not get one with a hole in it.
    if (!error.empty()) return nullptr;
    if (out->stats_.polygons == 0) return nullptr;

    out->query_ = dtAllocNavMeshQuery();
    if (!out->query_ || dtStatusFailed(out->query_->init(out->mesh_, kMaxSearchNodes))) {
        error = "setting up the path query failed";
        return nullptr;
    }
    out->polys_.resize(kMaxPathPolys);
    // Three floats per point.
    out->straight_.resize(kMaxStraightPoints * 3);
    out->stats_.triangles_in = static_cast<int>(tris.size() / 3);
    out->stats_.build_ms = std::chrono::duration<double, std::milli>(clock::now() - started).count();
    return out;
}

// Leaves out untouched when it returns false.
bool NavMeshData::nearest(Vec3 p, Vec3 half_extents, NavPoint& out) const {
    if (!is_finite(p)) return false;
    dtPolyRef ref = 0;
    float pt[3];
    // Detour reports success with a polygon id of 0 when the box holds no polygon, so the id has
    // to be checked as well.
    if (dtStatusFailed(query_->findNearestPoly(&p.x, &half_extents.x, filter_.get(), &ref, pt)) || ref == 0)
        return false;
    out.position = Vec3(pt[0], pt[1], pt[2]);
    out.polygon = ref;
    return true;
}

// First finds a corridor of polygons, then pulls a straight line through it. An unreachable goal
// is replaced by the nearest point the search got to, and the corridor is rebuilt to end there.
NavPathStatus NavMeshData::find_path(const NavPoint& from, const NavPoint& to, std::vector<Vec3>& points,
                                     bool all_crossings) const {
    points.clear();
    int npolys = 0;
    dtStatus st = query_->findPath(from.polygon, to.polygon, &from.position.x, &to.position.x, filter_.get(),
                                   polys_.data(), &npolys, static_cast<int>(polys_.size()));
    if (dtStatusFailed(st) || npolys == 0) return NavPathStatus::None;
    Vec3 end = to.position;
    // A corridor that stops short is still a success to Detour; the sign of it is that its last
    // polygon is not the goal's.
    const bool partial = polys_[static_cast<size_t>(npolys - 1)] != to.polygon;
    if (partial) {
        // The search picks the polygon whose portal midpoint looks nearest the goal; the point
        // of the searched area really nearest the goal can lie elsewhere. Every polygon the
        // search reached is still in its node pool, each with its way back to the start.
        const dtNodePool* pool = query_->getNodePool();
        const dtNode* best = nullptr;
        float best_d = INFINITY;
        // Node indices start at 1, since 0 stands for no node. The pool holds the nodes of the
        // findPath call above, so no other search may come in between.
        for (int i = 1; i <= pool->getNodeCount(); ++i) {
            const dtNode* node = pool->getNodeAtIdx(static_cast<unsigned>(i));
            if (!node || node->id == 0) continue;
            float c[3];
            if (dtStatusFailed(query_->closestPointOnPoly(node->id, &to.position.x, c, nullptr))) continue;
            const float d = dtVdistSqr(c, &to.position.x);
            if (d < best_d) {
                best_d = d;
                best = node;
                // The path now ends at this point and not at the goal, which lies outside the
                // rebuilt corridor.
                end = Vec3(c[0], c[1], c[2]);
            }
        }
        if (best) {
            npolys = 0;
            // Follows parent links from the best node back to the start, so the polygons come out
            // in reverse and are turned round afterwards.
            for (const dtNode* n = best; n && npolys < static_cast<int>(polys_.size());
                 n = n->pidx ? pool->getNodeAtIdx(n->pidx) : nullptr)
                polys_[static_cast<size_t>(npolys++)] = n->id;
            std::reverse(polys_.begin(), polys_.begin() + npolys);
        }
    }
    int n = 0;
    st = query_->findStraightPath(&from.position.x, &end.x, polys_.data(), npolys, straight_.data(), nullptr,
                                  nullptr, &n, static_cast<int>(straight_.size() / 3),
                                  all_crossings ? DT_STRAIGHTPATH_ALL_CROSSINGS : 0);
    if (dtStatusFailed(st) || n == 0) return NavPathStatus::None;
    points.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        points.emplace_back(straight_[i * 3], straight_[i * 3 + 1], straight_[i * 3 + 2]);
    return partial ? NavPathStatus::Partial : NavPathStatus::Complete;
}

}  // namespace fps
