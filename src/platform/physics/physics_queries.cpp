// Scene queries: rays, shape casts and overlaps.

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/physics_internal.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace fps {

using namespace physics_detail;

namespace {

// Answers ray, sphere and box queries in two stages: the broadphase trees give entries whose boxes
// might be met, then exact shape tests decide. A query checks its input, syncs the world so that
// the trees match the scene, and clips its path to the world's box before searching. Hits travel
// as fractions of that clipped length through a sink that keeps the nearest one or all of them,
// and the same length turns them back into distances at the end. Creation order settles ties and
// sorts overlap results, so answers do not depend on the order in which the trees are walked.
struct HitRecord {
    ColliderProxy* collider = nullptr;
    float fraction = 1;
    Vec3 point{0};
    Vec3 normal{0};
};

// The colliders behind one broadphase entry (a collider, or a body's solid parts) that the
// filter accepts.
template <typename Fn>
void for_each_candidate(const QueryFilter& f, const Actor* a, Fn&& fn) {
    // The coarse test judges the whole entry first, so a body it rejects costs no look at its
    // parts. Only `solids` are visited for a body: the colliders it merely carries are not
    // compound children and are met through their own entries.
    if (!a || !f.coarse(*a)) return;
    if (a->kind == Actor::Kind::Collider) {
        const auto& c = static_cast<const ColliderProxy&>(*a);
        if (f.accepts(c)) fn(c);
        return;
    }
    for (const ColliderProxy* c : static_cast<const BodyProxy*>(a)->solids)
        if (f.accepts(*c)) fn(*c);
}

// Keeps either the nearest acceptable hit or every acceptable hit.
struct HitSink {
    bool all = false;
    HitRecord best;
    std::vector<HitRecord> hits;
    // Returns the fraction Bullet may still report closer than.
    float add(const HitRecord& h) {
        // Returning 1 keeps the search at its full length; anything smaller would cut off farther
        // hits that belong in the list.
        if (all) {
            hits.push_back(h);
            return 1.0f;
        }
        // A farther hit leaves `best` alone, and the value returned below still comes from `best`,
        // so the search limit never grows again.
        if (!best.collider || h.fraction < best.fraction ||
            (h.fraction == best.fraction && h.collider->order < best.collider->order))
            best = h;
        // Let exact ties through so that creation order decides between them.
        return std::min(1.0f, best.fraction * (1.0f + 1e-6f) + 1e-9f);
    }
};

// Tests colliders along a ray, nearest boxes first: the walk over the broadphase trees skips
// every box that starts beyond the nearest hit found so far.
class RayWalk {
public:
    // `dir` must be of unit length: the slab test and the shape test then both measure `t` in
    // world units, comparable with `length`. `f` and `sink` are held by reference and have to
    // outlive the walk.
    RayWalk(const QueryFilter& f, Vec3 from, Vec3 dir, float length, HitSink& sink)
        : f_(f), from_(from), dir_(dir), length_(length), limit_(length), sink_(sink) {
        // A zero component gets a huge finite inverse, because infinity times a zero difference
        // would be NaN. With the origin at y = 0, a box from y = -1 to 1 gives -1e30 and 1e30,
        // which restricts nothing, while one from 1 to 2 gives an entry near 1e30, beyond any
        // ordinary limit.
        for (int i = 0; i < 3; ++i) inv_bt_[i] = dir[i] == 0.0f ? 1e30f : 1.0f / dir[i];
        from_bt_ = to_bt(from);
    }

    // Bullet's broadphase keeps two trees, one for moving and one for settled proxies, and an
    // object can be in either. `limit_` carries over, so a near hit in the first tree already
    // prunes the second.
    void run(const btDbvtBroadphase& bp) {
        for (const btDbvt& set : bp.m_sets) {
            float t;
            if (set.m_root && enters(set.m_root->volume, t)) walk(set.m_root, t);
        }
    }

private:
    struct Entry {
        const btDbvtNode* node;
        float t;
    };

    // Depth-first walk with an explicit stack. Opening the nearer child first only makes `limit_`
    // shrink sooner; the result does not rest on that order, since a box is skipped solely for
    // starting beyond the limit.
    void walk(const btDbvtNode* root, float t_root) {
        // Deep enough for any tree Bullet keeps; a deeper one is walked by recursion.
        constexpr int kDepth = 128;
        Entry stack[kDepth];
        int top = 0;
        stack[top++] = {root, t_root};
        while (top > 0) {
            auto [node, t] = stack[--top];
            // The limit may have shrunk since this entry was pushed: a box entered at 8 is dropped
            // here once a hit at 5 is known. Equality passes, so a tie can still be found.
            if (t > limit_) continue;
            // An inner node can push two children, so two free slots are needed before it is
            // opened. With 127 entries left on the stack this node's subtree goes to a fresh stack
            // instead, and the loop then carries on with the rest.
            if (top + 2 > kDepth) {
                walk(node, t);
                continue;
            }
            if (node->isleaf()) {
                visit(static_cast<const btBroadphaseProxy*>(node->data));
                continue;
            }
            float t0, t1;
            bool h0 = enters(node->childs[0]->volume, t0), h1 = enters(node->childs[1]->volume, t1);
            // The nearer child goes on top so it is opened first.
            if (h0 && h1) {
                if (t0 < t1) {
                    stack[top++] = {node->childs[1], t1};
                    stack[top++] = {node->childs[0], t0};
                } else {
                    stack[top++] = {node->childs[0], t0};
                    stack[top++] = {node->childs[1], t1};
                }
            } else if (h0) {
                stack[top++] = {node->childs[0], t0};
            } else if (h1) {
                stack[top++] = {node->childs[1], t1};
            }
        }
    }

    // Gives the distance at which the ray enters the box in `t`, or 0 when it starts inside. For a
    // ray along +x from the origin and a box spanning x = 4 to 6 around the axis, `tmin` is 4:
    // with a limit of 5 the box is entered, with a limit of 3 it is not.
    bool enters(const btDbvtVolume& v, float& t) const {
        // Slab test on all three axes at once (Bullet's vectors are SIMD registers).
        btVector3 a = (v.Mins() - from_bt_) * inv_bt_;
        btVector3 b = (v.Maxs() - from_bt_) * inv_bt_;
        // A negative direction component makes the far face come first, so the two distances are
        // sorted per axis before the latest entry is compared with the earliest exit.
        btVector3 lo = a, hi = a;
        lo.setMin(b);
        hi.setMax(b);
        float tmin = std::max(std::max(lo.x(), lo.y()), std::max(lo.z(), 0.0f));
        float tmax = std::min(std::min(hi.x(), hi.y()), std::min(hi.z(), limit_));
        t = tmin;
        return tmin <= tmax;
    }

    void visit(const btBroadphaseProxy* proxy) {
        for_each_candidate(f_,
                           WorldImpl::actor_of(static_cast<const btCollisionObject*>(proxy->m_clientObject)),
                           [this](const ColliderProxy& c) { test(c); });
    }

    void test(const ColliderProxy& c) {
        // shape_raycast finds nothing for a ray that starts inside the shape.
        float t;
        Vec3 n;
        if (!shape_raycast(c, from_, dir_, limit_, t, n)) return;
        // The fraction is taken of the fixed `length_`, not of the shrinking `limit_`; otherwise
        // hits found at different moments could not be compared.
        HitRecord h{const_cast<ColliderProxy*>(&c), t / length_, from_ + dir_ * t, n};
        float f = sink_.add(h);
        // With a length of 20, a hit at 5 has fraction 0.25 and pulls the limit down to just above
        // 5. The small slack from the sink lets another collider at exactly 5 still be tested, so
        // that creation order can choose.
        if (!sink_.all) limit_ = std::min(length_, f * length_);
    }

    const QueryFilter& f_;
    Vec3 from_, dir_;
    btVector3 from_bt_, inv_bt_{0, 0, 0};
    float length_;
    float limit_;
    HitSink& sink_;
};

// Receives Bullet's sweep hits and passes them to the sink. The base class screens out whole
// broadphase entries; the full filter can only run here, once the part of a compound that was hit
// is known.
class SweepCollector final : public FilteredCallback<btCollisionWorld::ConvexResultCallback> {
public:
    SweepCollector(const WorldImpl& w, const QueryFilter& f, Vec3 dir, HitSink& sink)
        : FilteredCallback(f), w_(w), dir_(dir), sink_(sink) {}
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normal_in_world) override {
        // For a compound Bullet reports the index of the child shape in `m_triangleIndex`, which
        // is how one body's hit is traced to a collider. Without shape info, -1 stands for no
        // child.
        ColliderProxy* c = w_.collider_of(r.m_hitCollisionObject,
                                          r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
        // A rejected hit must hand back the current fraction unchanged. Returning its own would
        // shorten the sweep and hide acceptable colliders behind it.
        if (!c || !filter.accepts(*c)) return m_closestHitFraction;
        btVector3 n = normal_in_world
                          ? r.m_hitNormalLocal
                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        Vec3 normal = normalized(from_bt(n));
        // The reported normal is made to point against the motion, whichever side Bullet gave it
        // for.
        if (glm::dot(normal, dir_) > 0) normal = -normal;
        HitRecord h{c, r.m_hitFraction, from_bt(r.m_hitPointLocal), normal};
        // Bullet reads `m_closestHitFraction` to skip objects farther away, so it has to be stored
        // as well as returned. It stays at 1 when all hits are collected.
        m_closestHitFraction = sink_.add(h);
        return m_closestHitFraction;
    }

private:
    const WorldImpl& w_;
    Vec3 dir_;
    HitSink& sink_;
};

struct Candidates final : btBroadphaseAabbCallback {
    std::vector<const btCollisionObject*> objects;
    bool process(const btBroadphaseProxy* p) override {
        objects.push_back(static_cast<const btCollisionObject*>(p->m_clientObject));
        return true;
    }
};

// `length` must be the clipped length that the query handed back, not the caller's maximum
// distance: a fraction of 0.25 over a reach of 20 is a distance of 5, however far the caller asked
// to look.
RaycastHit to_hit(const HitRecord& h, float length) {
    RaycastHit out;
    out.collider = h.collider->collider;
    out.game_object = h.collider->object;
    out.rigidbody = h.collider->body ? h.collider->body->rb : nullptr;
    out.point = h.point;
    out.normal = h.normal;
    out.distance = h.fraction * length;
    return out;
}

// Sorts the sink's list in place. A sweep may report one collider several times, for instance at
// several triangles of a mesh; after sorting, the first record of a collider is its nearest and
// later ones are skipped. The search through `seen` is linear, so the cost grows with the square
// of the colliders hit.
std::vector<RaycastHit> sorted_hits(HitSink& sink, float length) {
    // One hit per collider (its nearest), nearest first, ties in creation order.
    std::vector<HitRecord>& hs = sink.hits;
    std::sort(hs.begin(), hs.end(), [](const HitRecord& a, const HitRecord& b) {
        return a.fraction != b.fraction ? a.fraction < b.fraction : a.collider->order < b.collider->order;
    });
    std::vector<RaycastHit> out;
    std::vector<const ColliderProxy*> seen;
    for (const HitRecord& h : hs) {
        if (std::find(seen.begin(), seen.end(), h.collider) != seen.end()) continue;
        seen.push_back(h.collider);
        out.push_back(to_hit(h, length));
    }
    return out;
}

}  // namespace

namespace physics_detail {

// How far a ray from `o` along unit `d` can meet anything in the world, at most `max_distance`;
// negative when it cannot meet anything. `pad` widens the world box for swept shapes.
static float reach(const btBroadphaseInterface& bp, Vec3 o, Vec3 d, float max_distance, float pad) {
    // Clips the path against the broadphase's overall box, grown by `pad` and one more unit. This
    // also turns an infinite `max_distance` into a finite length, which the fractions need. With a
    // world from x = -10 to 10 and no pad, a ray from the centre along +x reaches 11.
    btVector3 lo, hi;
    bp.getBroadphaseAabb(lo, hi);
    Vec3 mn = from_bt(lo) - Vec3(pad + 1), mx = from_bt(hi) + Vec3(pad + 1);
    float t0 = 0, t1 = max_distance;
    for (int i = 0; i < 3; ++i) {
        // Parallel to this pair of faces, the path never crosses them: it is either between them
        // all the way or misses the box altogether. The division below would be useless for so
        // small a component.
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < mn[i] || o[i] > mx[i]) return -1;
            continue;
        }
        float a = (mn[i] - o[i]) / d[i], b = (mx[i] - o[i]) / d[i];
        if (a > b) std::swap(a, b);
        // `t0` starts at 0, so a box wholly behind the origin has a negative exit distance and
        // fails the comparison below.
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return -1;
    }
    return t1;
}

}  // namespace physics_detail

namespace {

// Rejects input that would spread NaN through the search. `what` names the query in the message
// and, with the kind of problem, forms the key for warning once. Overlaps have no direction, so
// they pass a zero one and switch that check off.
bool check_query(WorldImpl& w, const char* what, Vec3 origin, Vec3 direction, bool needs_direction) {
    if (!is_finite(origin)) {
        w.warn_once(std::string(what) + ":origin",
                    fmt::format("Physics: {} from a position that is not a number; nothing is hit", what));
        return false;
    }
    if (needs_direction) {
        if (!is_finite(direction)) {
            w.warn_once(
                std::string(what) + ":nan-direction",
                fmt::format("Physics: {} along a direction that is not a number; nothing is hit", what));
            return false;
        }
        if (glm::length(direction) < 1e-8f) {
            w.warn_once(std::string(what) + ":zero-direction",
                        fmt::format("Physics: {} along a zero direction; nothing is hit", what));
            return false;
        }
    }
    return true;
}

// Ray search shared by the single, collect-all and ignoring forms. Hits come back unsorted when
// `all` is set, otherwise there is at most one.
std::vector<HitRecord> run_ray(WorldImpl& w, Vec3 origin, Vec3 direction, float max_distance, uint32_t mask,
                               QueryTriggers triggers, bool all, float& length,
                               const GameObject* ignore_below = nullptr) {
    HitSink sink;
    sink.all = all;
    // Callers pass an uninitialised variable, so it gets a value before any early return.
    length = 0;
    // Written as a negated comparison so that a NaN distance is refused along with zero and
    // negative ones.
    if (!check_query(w, "raycast", origin, direction, true) || !(max_distance > 0)) return {};
    // The sync has to come before `reach`, which reads the bounds of the trees that the sync
    // brings up to date.
    w.sync(false);
    Vec3 dir = glm::normalize(direction);
    length = reach(w.broadphase, origin, dir, max_distance, 0);
    if (!(length > 0)) return {};
    QueryFilter f;
    f.mask = mask;
    f.triggers = triggers == QueryTriggers::Collide;
    f.ignore_below = ignore_below;
    RayWalk walk(f, origin, dir, length, sink);
    walk.run(w.broadphase);
    if (all) return std::move(sink.hits);
    if (!sink.best.collider) return {};
    return {sink.best};
}

// Moves `shape` along the direction without turning it. `pad` must cover the shape's extent around
// its origin, or the sweep could be clipped short of something that only its rim touches.
// `overlaps_start` is the exact test for the shape at its starting place.
std::vector<HitRecord> run_sweep(WorldImpl& w, const char* what, const btConvexShape& shape, float pad,
                                 Vec3 origin, Quat rotation, Vec3 direction, float max_distance,
                                 uint32_t mask, QueryTriggers triggers, bool all, float& length,
                                 const std::function<bool(const ColliderProxy&)>& overlaps_start) {
    HitSink sink;
    sink.all = all;
    length = 0;
    if (!check_query(w, what, origin, direction, true) || !(max_distance > 0)) return {};
    if (!is_finite(rotation)) {
        w.warn_once(std::string(what) + ":rotation",
                    fmt::format("Physics: {} with a rotation that is not a number", what));
        return {};
    }
    w.sync(false);
    Vec3 dir = glm::normalize(direction);
    length = reach(w.broadphase, origin, dir, max_distance, pad);
    // Bullet asserts on sweeps that go nowhere.
    if (!(length > 1e-6f)) return {};
    QueryFilter f;
    f.mask = mask;
    f.triggers = triggers == QueryTriggers::Collide;
    // What the shape already overlaps where it starts is not reported.
    std::set<const ColliderProxy*> inside;
    {
        btVector3 lo, hi;
        shape.getAabb(btTransform(to_bt(rotation), to_bt(origin)), lo, hi);
        Candidates cand;
        // The boxes only narrow the choice; the exact test below decides. A collider whose box
        // alone meets the starting shape must stay eligible as a hit.
        w.broadphase.aabbTest(lo, hi, cand);
        for (const btCollisionObject* o : cand.objects)
            for_each_candidate(f, WorldImpl::actor_of(o), [&](const ColliderProxy& c) {
                if (overlaps_start(c)) inside.insert(&c);
            });
    }
    // Set after the gathering above, which uses the same filter, and before the sweep. The filter
    // keeps a bare pointer to the set and the collector a reference to the filter, so both locals
    // must live until the sweep returns.
    f.exclude = &inside;
    SweepCollector cb(w, f, dir, sink);
    btQuaternion q = to_bt(rotation);
    w.world.convexSweepTest(&shape, btTransform(q, to_bt(origin)),
                            btTransform(q, to_bt(origin + dir * length)), cb, 0);
    if (all) return std::move(sink.hits);
    if (!sink.best.collider) return {};
    return {sink.best};
}

// An overlap's answer: the colliders found, each once however many entries led to it, in
// creation order.
std::vector<Collider*> in_creation_order(std::vector<const ColliderProxy*>& found) {
    // Sorts the caller's list in place. `unique` removes only neighbours, so it depends on the
    // sort bringing repeated pointers together.
    std::sort(found.begin(), found.end(),
              [](const ColliderProxy* a, const ColliderProxy* b) { return a->order < b->order; });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    std::vector<Collider*> out;
    out.reserve(found.size());
    for (const ColliderProxy* c : found) out.push_back(c->collider);
    return out;
}

// `lo` and `hi` must enclose the whole query volume, since a collider whose box lies outside them
// is not offered to `test`. Callers validate their sizes first.
std::vector<Collider*> run_overlap(WorldImpl& w, btVector3 lo, btVector3 hi, uint32_t mask,
                                   QueryTriggers triggers,
                                   const std::function<bool(const ColliderProxy&)>& test) {
    w.sync(false);
    QueryFilter f;
    f.mask = mask;
    f.triggers = triggers == QueryTriggers::Collide;
    Candidates cand;
    w.broadphase.aabbTest(lo, hi, cand);
    std::vector<const ColliderProxy*> found;
    for (const btCollisionObject* o : cand.objects)
        for_each_candidate(f, WorldImpl::actor_of(o), [&](const ColliderProxy& c) {
            if (test(c)) found.push_back(&c);
        });
    return in_creation_order(found);
}

// The sphere's radius doubles as the pad, and the rotation is the identity because turning a
// sphere changes nothing. The public casts send a zero radius to the ray queries before getting
// here.
std::vector<HitRecord> sweep_sphere(WorldImpl& w, Vec3 origin, float radius, Vec3 direction,
                                    float max_distance, uint32_t mask, QueryTriggers triggers, bool all,
                                    float& length) {
    btSphereShape sphere(radius);
    return run_sweep(w, "sphere_cast", sphere, radius, origin, Quat(1, 0, 0, 0), direction, max_distance,
                     mask, triggers, all, length,
                     [&](const ColliderProxy& c) { return shape_overlaps_sphere(c, origin, radius); });
}

btBoxShape make_query_box(Vec3 half_extents) {
    btBoxShape box(to_bt(half_extents));
    // Bullet's default margin of 0.04 can exceed a thin box's half extent, so the margin is scaled
    // down. Half extents of 0.5 give 0.001; a smallest half extent of 0.002 gives 0.0002.
    box.setMargin(std::min(0.001f, std::min({half_extents.x, half_extents.y, half_extents.z}) * 0.1f));
    return box;
}

bool valid_box(WorldImpl& w, const char* what, Vec3 half_extents) {
    // The finite check is needed besides the comparisons: NaN <= 0 is false, so NaN would
    // otherwise pass as positive.
    if (!is_finite(half_extents) || half_extents.x <= 0 || half_extents.y <= 0 || half_extents.z <= 0) {
        w.warn_once(std::string(what) + ":extents",
                    fmt::format("Physics: {} with half extents ({}, {}, {}) that are not "
                                "all positive; nothing is found",
                                what, half_extents.x, half_extents.y, half_extents.z));
        return false;
    }
    return true;
}

bool valid_radius(WorldImpl& w, const char* what, float radius) {
    // Zero is allowed: an overlap then tests a single point, and a cast becomes a ray.
    if (!std::isfinite(radius) || radius < 0) {
        w.warn_once(std::string(what) + ":radius",
                    fmt::format("Physics: {} with radius {}; nothing is found", what, radius));
        return false;
    }
    return true;
}

}  // namespace

// ---- PhysicsWorld queries
// ----------------------------------------------------------------------------------

std::optional<RaycastHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float max_distance,
                                                uint32_t mask, QueryTriggers triggers) {
    float length;
    auto hits = run_ray(*impl_, origin, direction, max_distance, mask, triggers, false, length);
    if (hits.empty()) return std::nullopt;
    return to_hit(hits.front(), length);
}

std::vector<RaycastHit> PhysicsWorld::raycast_all(Vec3 origin, Vec3 direction, float max_distance,
                                                  uint32_t mask, QueryTriggers triggers) {
    float length;
    HitSink sink;
    // The ray's hits arrive in tree order and are put in a sink only because that is what the
    // sorting step takes.
    sink.hits = run_ray(*impl_, origin, direction, max_distance, mask, triggers, true, length);
    return sorted_hits(sink, length);
}

std::vector<Collider*> PhysicsWorld::sphere_overlap(Vec3 center, float radius, uint32_t mask,
                                                    QueryTriggers triggers) {
    WorldImpl& w = *impl_;
    if (!check_query(w, "sphere_overlap", center, Vec3(0), false) ||
        !valid_radius(w, "sphere_overlap", radius))
        return {};
    btVector3 lo = to_bt(center - Vec3(radius)), hi = to_bt(center + Vec3(radius));
    return run_overlap(w, lo, hi, mask, triggers,
                       [&](const ColliderProxy& c) { return shape_overlaps_sphere(c, center, radius); });
}

std::vector<Collider*> PhysicsWorld::box_overlap(Vec3 center, Vec3 half_extents, Quat rotation, uint32_t mask,
                                                 QueryTriggers triggers) {
    WorldImpl& w = *impl_;
    if (!check_query(w, "box_overlap", center, Vec3(0), false) || !valid_box(w, "box_overlap", half_extents))
        return {};
    // Checked before normalising, which cannot repair a rotation holding NaN or infinity.
    if (!is_finite(rotation)) {
        w.warn_once("box_overlap:rotation", "Physics: box_overlap with a rotation that is not a number");
        return {};
    }
    btBoxShape box = make_query_box(half_extents);
    btTransform where(to_bt(glm::normalize(rotation)), to_bt(center));
    btVector3 lo, hi;
    // Yields the axis-aligned box around the rotated one. A unit half-extent cube turned 45
    // degrees about y needs about 1.414 along x and z, so the plain half extents would miss
    // colliders near its corners.
    box.getAabb(where, lo, hi);
    return run_overlap(w, lo, hi, mask, triggers,
                       [&](const ColliderProxy& c) { return shape_overlaps_convex(c, box, where); });
}

std::optional<RaycastHit> PhysicsWorld::sphere_cast(Vec3 origin, float radius, Vec3 direction,
                                                    float max_distance, uint32_t mask,
                                                    QueryTriggers triggers) {
    WorldImpl& w = *impl_;
    if (!valid_radius(w, "sphere_cast", radius)) return std::nullopt;
    // A sphere of no size is a ray, so the ray search answers instead; bad origins and directions
    // are then reported under its name.
    if (radius == 0) return raycast(origin, direction, max_distance, mask, triggers);
    float length;
    auto hits = sweep_sphere(w, origin, radius, direction, max_distance, mask, triggers, false, length);
    if (hits.empty()) return std::nullopt;
    return to_hit(hits.front(), length);
}

std::vector<RaycastHit> PhysicsWorld::sphere_cast_all(Vec3 origin, float radius, Vec3 direction,
                                                      float max_distance, uint32_t mask,
                                                      QueryTriggers triggers) {
    WorldImpl& w = *impl_;
    if (!valid_radius(w, "sphere_cast", radius)) return {};
    if (radius == 0) return raycast_all(origin, direction, max_distance, mask, triggers);
    float length;
    HitSink sink;
    sink.hits = sweep_sphere(w, origin, radius, direction, max_distance, mask, triggers, true, length);
    return sorted_hits(sink, length);
}

std::optional<RaycastHit> PhysicsWorld::box_cast(Vec3 center, Vec3 half_extents, Vec3 direction,
                                                 Quat rotation, float max_distance, uint32_t mask,
                                                 QueryTriggers triggers) {
    WorldImpl& w = *impl_;
    if (!valid_box(w, "box_cast", half_extents)) return std::nullopt;
    btBoxShape box = make_query_box(half_extents);
    // A rotation that is not finite is passed on as it is: `run_sweep` warns about it and returns
    // before `start` is ever used.
    Quat q = is_finite(rotation) ? glm::normalize(rotation) : rotation;
    btTransform start(to_bt(q), to_bt(center));
    float length;
    // The pad is the distance from the centre to a corner, which covers the box in any rotation:
    // half extents (3, 4, 12) give 13.
    auto hits = run_sweep(w, "box_cast", box, glm::length(half_extents), center, q, direction, max_distance,
                          mask, triggers, false, length,
                          [&](const ColliderProxy& c) { return shape_overlaps_convex(c, box, start); });
    if (hits.empty()) return std::nullopt;
    return to_hit(hits.front(), length);
}

// ---- queries that share their work
// ----------------------------------------------------------------------------------

namespace {

// The broadphase entries whose boxes meet the widest sphere's box, walked the way aabbTest
// walks them, so that each sphere sees exactly the entries its own aabbTest would have found.
struct LeafCollector : btDbvt::ICollide {
    using btDbvt::ICollide::Process;
    // The list belongs to the caller and may hold leaves from an earlier query, so it is emptied
    // before the walk adds to it.
    explicit LeafCollector(std::vector<const btDbvtNode*>& out) : leaves(out) { leaves.clear(); }
    std::vector<const btDbvtNode*>& leaves;
    void Process(const btDbvtNode* n) override { leaves.push_back(n); }
};

// A body's entry stands for several colliders and gives the union of their layers, so a match
// means only that some part may qualify. The shift needs a layer from 0 to 31.
uint32_t layer_bits(const Actor& a) {
    if (a.kind == Actor::Kind::Collider) return 1u << static_cast<const ColliderProxy&>(a).layer;
    return a.query_layers;
}

}  // namespace

// Answers several spheres around one centre with a single search sized for the widest. `out[i]`
// belongs to `spheres[i]`, and an invalid sphere leaves an empty list in its place.
std::vector<std::vector<Collider*>> PhysicsWorld::sphere_overlaps(Vec3 center,
                                                                  std::span<const OverlapSphere> spheres) {
    WorldImpl& w = *impl_;
    std::vector<std::vector<Collider*>> out(spheres.size());
    if (!check_query(w, "sphere_overlap", center, Vec3(0), false)) return out;
    // Each sphere is checked as its own query would check it; an invalid one finds nothing.
    std::vector<bool> valid(spheres.size());
    // Starts below any valid radius, so that a lone sphere of radius 0 still runs while a list
    // with no valid sphere returns early.
    float widest = -1;
    uint32_t any_layer = 0;
    for (size_t i = 0; i < spheres.size(); ++i) {
        valid[i] = valid_radius(w, "sphere_overlap", spheres[i].radius);
        if (!valid[i]) continue;
        widest = std::max(widest, spheres[i].radius);
        any_layer |= spheres[i].mask;
    }
    if (widest < 0) return out;
    w.sync(false);
    // The list of entries is kept from call to call: a crowd's queries each meet hundreds.
    static thread_local std::vector<const btDbvtNode*> leaves;
    const btDbvtVolume all = btDbvtVolume::FromMM(to_bt(center - Vec3(widest)), to_bt(center + Vec3(widest)));
    // When few entries lie on the layers asked for, they are looked at directly; otherwise the
    // trees are walked. Both find the same entries, and the lists are put in creation order below.
    const size_t few = std::max<size_t>(16, w.broadphase.leaf_count() / 8);
    if (!w.broadphase.leaves_on_layers(any_layer, few, all, leaves)) {
        LeafCollector walk(leaves);
        for (const btDbvt& set : w.broadphase.m_sets) set.collideTV(set.m_root, all, walk);
    }

    std::vector<btDbvtVolume> boxes;
    boxes.reserve(spheres.size());
    std::vector<QueryFilter> filters(spheres.size());
    for (size_t i = 0; i < spheres.size(); ++i) {
        const float r = spheres[i].radius;
        boxes.push_back(btDbvtVolume::FromMM(to_bt(center - Vec3(r)), to_bt(center + Vec3(r))));
        filters[i].mask = spheres[i].mask;
        filters[i].triggers = spheres[i].triggers == QueryTriggers::Collide;
    }
    std::vector<std::vector<const ColliderProxy*>> found(spheres.size());
    for (const btDbvtNode* n : leaves) {
        const auto* proxy = static_cast<const btBroadphaseProxy*>(n->data);
        const Actor* a = WorldImpl::actor_of(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        // Most entries of a crowd lie on layers none of the spheres looks at.
        if (!a || !(layer_bits(*a) & any_layer)) continue;
        for (size_t i = 0; i < spheres.size(); ++i) {
            // An entry found for the widest sphere may lie outside a smaller one. With radii 2 and
            // 10, a small box 6 units away is in the list but is skipped for the first sphere
            // before any exact test.
            if (!valid[i] || !Intersect(n->volume, boxes[i])) continue;
            for_each_candidate(filters[i], a, [&](const ColliderProxy& c) {
                if (shape_overlaps_sphere(c, center, spheres[i].radius)) found[i].push_back(&c);
            });
        }
    }
    for (size_t i = 0; i < spheres.size(); ++i) out[i] = in_creation_order(found[i]);
    return out;
}

std::optional<RaycastHit> PhysicsWorld::raycast_ignoring(const GameObject& ignore, Vec3 origin,
                                                         Vec3 direction, float max_distance, uint32_t mask,
                                                         QueryTriggers triggers) {
    float length;
    // The object goes into the filter rather than being removed from the result afterwards; a
    // nearest hit on it would otherwise have hidden what lies behind.
    auto hits = run_ray(*impl_, origin, direction, max_distance, mask, triggers, false, length, &ignore);
    if (hits.empty()) return std::nullopt;
    return to_hit(hits.front(), length);
}

}  // namespace fps
