// Collider shapes: scaling, the Bullet shapes made from them, and the exact geometry that the
// queries need (containment, nearest points, overlaps, triangles).

#include "platform/core/game_object.h"
#include "platform/physics/physics_internal.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>
#include <cmath>

namespace fps::physics_detail {

// Turns collider descriptions into scaled sizes and Bullet shapes, and answers geometric questions
// about the result. scale_shape bakes the object's scale into a ScaledShape, make_bullet_shape
// builds the Bullet shape from it, and shape_world supplies a transform of rotation and
// translation only. Because that transform has no scale, the queries can move points into the
// shape's frame and measure true distances there. Boxes, spheres and capsules are mostly handled
// by closed formulas, while meshes and height fields are surfaces tested triangle by triangle
// through Bullet.
Pose world_pose(const GameObject& obj) {
    return Pose{obj.position(), obj.rotation(), obj.lossy_scale()};
}

// The tolerance grows with the value: about 0.000001 near zero and about 0.001 at 1000. The dot
// product is taken as absolute because q and -q are the same rotation. Any NaN makes the
// comparison false, so such a pose counts as changed.
bool same_pose(const Pose& a, const Pose& b) {
    auto close = [](float x, float y) { return std::fabs(x - y) <= 1e-6f * (1.0f + std::fabs(x)); };
    auto close3 = [&](Vec3 u, Vec3 v) { return close(u.x, v.x) && close(u.y, v.y) && close(u.z, v.z); };
    float d = std::fabs(glm::dot(a.rotation, b.rotation));
    return close3(a.position, b.position) && close3(a.scale, b.scale) && d >= 1.0f - 1e-7f;
}

namespace {
float max_abs(Vec3 v) {
    return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
}
// False for NaN and infinity as well as for sizes of a millionth or less.
bool positive(float v) {
    return std::isfinite(v) && v > 1e-6f;
}
}  // namespace

// Returns false with a reason in why when no usable shape results; out may then be partly filled
// and must not be built from. The mesh or height field the spec points to must exist for those
// kinds.
bool scale_shape(const ShapeSpec& spec, Vec3 scale, ScaledShape& out, std::string& why) {
    out = ScaledShape{};
    out.kind = spec.kind;
    if (!is_finite(scale)) {
        why = "its object's scale is not a number";
        return false;
    }
    Vec3 a = glm::abs(scale);
    // The offset keeps the sign of the scale, so a mirrored object moves its collider to the other
    // side, while box, sphere and capsule sizes use absolute values.
    out.offset = spec.center * scale;
    switch (spec.kind) {
        case ShapeKind::Box:
            out.half_extents = spec.half_extents * a;
            if (!positive(out.half_extents.x) || !positive(out.half_extents.y) ||
                !positive(out.half_extents.z)) {
                why = "the box has no volume after scaling";
                return false;
            }
            return true;
        case ShapeKind::Sphere:
            // A sphere cannot become an ellipsoid, so the largest axis decides: radius 0.5 under
            // scale (1, -3, 2) gives 1.5.
            out.radius = spec.radius * max_abs(scale);
            if (!positive(out.radius)) {
                why = "the sphere has no radius after scaling";
                return false;
            }
            return true;
        case ShapeKind::Capsule: {
            out.radius = spec.radius * std::max(a.x, a.z);
            // height counts the caps and cannot be less than the two radii. Radius 0.5 and height
            // 2 give half_height 0.5; under scale (3, 1, 1) the radius is 1.5, h is raised from 2
            // to 3 and half_height becomes 0, a plain sphere.
            float h = std::max(spec.height * a.y, 2 * out.radius);
            out.half_height = h * 0.5f - out.radius;
            if (!positive(out.radius) || !std::isfinite(h)) {
                why = "the capsule has no radius after scaling";
                return false;
            }
            return true;
        }
        case ShapeKind::Mesh: {
            const Mesh& m = *spec.mesh;
            out.vertices.reserve(m.vertices.size() * 3);
            for (Vec3 v : m.vertices) {
                Vec3 s = v * scale;
                out.vertices.push_back(s.x);
                out.vertices.push_back(s.y);
                out.vertices.push_back(s.z);
            }
            out.indices = m.triangles;
            // An odd number of negative axes mirrors the mesh and turns its triangles inside out:
            // (-1, 1, 1) flips, (-1, -1, 1) does not. The indices stay as they are and
            // shape_triangles applies the flag.
            out.flip_winding = scale.x * scale.y * scale.z < 0;
            if (a.x < 1e-6f || a.y < 1e-6f || a.z < 1e-6f) {
                why = "the mesh is flat after scaling";
                return false;
            }
            return true;
        }
        case ShapeKind::HeightField: {
            const HeightField& f = *spec.field;
            out.columns = f.columns;
            out.rows = f.rows;
            out.heights = f.heights;
            // Both iterators are dereferenced, so the height field must hold at least one sample;
            // the spacing below also needs two or more columns and rows.
            auto [lo, hi] = std::minmax_element(f.heights.begin(), f.heights.end());
            out.min_height = *lo;
            out.max_height = *hi;
            // There is one gap fewer than there are samples: 5 columns over a width of 40 at scale
            // 1 are 10 apart.
            out.grid_scale = Vec3(f.size.x / (f.columns - 1) * a.x, a.y, f.size.y / (f.rows - 1) * a.z);
            if (!positive(out.grid_scale.x) || !positive(out.grid_scale.z) || !positive(a.y)) {
                why = "the height field is flat after scaling";
                return false;
            }
            // Bullet centres a height field on its bounding box, so this replaces the offset set
            // above and puts the first sample's corner at the object's origin. A 40 by 40 field
            // with heights 0..6 at scale 1 gets (20, 3, 20).
            out.offset = Vec3(f.size.x * a.x * 0.5f, (out.min_height + out.max_height) * 0.5f * a.y,
                              f.size.y * a.z * 0.5f);
            return true;
        }
    }
    why = "unknown shape";
    return false;
}

// The mesh and height field shapes read the vectors in s without copying them, so s must stay
// alive and its vectors unchanged while the shape is in use. A mesh also needs iface to live as
// long.
std::unique_ptr<btCollisionShape> make_bullet_shape(ScaledShape& s,
                                                    std::unique_ptr<btTriangleIndexVertexArray>& iface) {
    // This frees the array of an earlier mesh, whose shape must no longer be queried after the
    // call.
    iface.reset();
    switch (s.kind) {
        case ShapeKind::Box: {
            auto box = std::make_unique<btBoxShape>(to_bt(s.half_extents));
            float smallest = std::min({s.half_extents.x, s.half_extents.y, s.half_extents.z});
            // Bullet keeps the margin inside the box; a small one keeps edges nearly sharp.
            box->setMargin(std::min(0.01f, smallest * 0.25f));
            return box;
        }
        case ShapeKind::Sphere:
            return std::make_unique<btSphereShape>(s.radius);
        case ShapeKind::Capsule:
            // Bullet measures a capsule's height between the centres of its caps, which is twice
            // half_height, not the full height of the spec.
            return std::make_unique<btCapsuleShape>(s.radius, 2 * s.half_height);
        case ShapeKind::Mesh: {
            iface = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(s.indices.size() / 3), s.indices.data(), static_cast<int>(3 * sizeof(int)),
                static_cast<int>(s.vertices.size() / 3), s.vertices.data(),
                static_cast<int>(3 * sizeof(btScalar)));
            return std::make_unique<btBvhTriangleMeshShape>(iface.get(), true);
        }
        case ShapeKind::HeightField: {
            // The 1 selects Y as the up axis. The final false fixes which diagonal splits each
            // cell, and shape_triangles has to use the same one.
            auto hf = std::make_unique<btHeightfieldTerrainShape>(s.columns, s.rows, s.heights.data(),
                                                                  s.min_height, s.max_height, 1, false);
            hf->setLocalScaling(to_bt(s.grid_scale));
            return hf;
        }
    }
    return nullptr;
}

// An upright shape ignores the object's rotation for its own axes, but its offset is still turned
// with the object. The offset is already scaled, so pose.scale is not applied again.
btTransform shape_world(const ScaledShape& s, const ShapeSpec& spec, const Pose& pose) {
    Vec3 origin = pose.position + pose.rotation * s.offset;
    Quat basis = spec.upright ? Quat(1, 0, 0, 0) : pose.rotation;
    return btTransform(to_bt(basis), to_bt(origin));
}

// A capsule is one full sphere from its two caps plus a cylinder of length 2 * half_height. Meshes
// and height fields give 0, so a caller must not divide by the result unchecked.
float shape_volume(const ScaledShape& s) {
    constexpr float kPi = 3.14159265f;
    switch (s.kind) {
        case ShapeKind::Box:
            return 8 * s.half_extents.x * s.half_extents.y * s.half_extents.z;
        case ShapeKind::Sphere:
            return 4.0f / 3.0f * kPi * s.radius * s.radius * s.radius;
        case ShapeKind::Capsule:
            return 4.0f / 3.0f * kPi * s.radius * s.radius * s.radius +
                   kPi * s.radius * s.radius * 2 * s.half_height;
        default:
            return 0;
    }
}

namespace {
// The inverse transform holds no scale, so a distance measured in local space equals the one in
// world space.
Vec3 to_local(const ColliderProxy& c, Vec3 p) {
    return from_bt(c.world.invXform(to_bt(p)));
}
Vec3 to_world(const ColliderProxy& c, Vec3 p) {
    return from_bt(c.world * to_bt(p));
}

// The segment is a capsule's core, on the local Y axis from -half to half.
Vec3 closest_on_segment(Vec3 p, float half) {
    return Vec3(0, std::clamp(p.y, -half, half), 0);
}

// The corner regions and edge regions are ruled out one after another, and what remains projects
// onto the face. The early returns keep each region's division away from the cases it does not
// cover.
Vec3 closest_on_triangle(Vec3 p, Vec3 a, Vec3 b, Vec3 c) {
    // Ericson, Real-Time Collision Detection 5.1.5.
    Vec3 ab = b - a, ac = c - a, ap = p - a;
    float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    Vec3 bp = p - b;
    float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    float vc = d1 * d4 - d3 * d2;
    // For a = (0,0,0), b = (2,0,0), c = (0,2,0) and p = (1,-1,5), d1 is 2, d3 is -2 and vc is -8,
    // so p lies beyond edge ab and the result is (1,0,0).
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    Vec3 cp = p - c;
    float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // The three values are proportional to the weights of the corners. With the same triangle and
    // p = (0.5,0.5,3) they are va = 8, vb = 4 and vc = 4, so ab and ac each count a quarter and
    // the result is (0.5,0.5,0).
    float denom = 1.0f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

bool concave(const ColliderProxy& c) {
    return c.scaled.kind == ShapeKind::Mesh || c.scaled.kind == ShapeKind::HeightField;
}

// Gives the signed gap between two convex shapes, zero or less when they touch or overlap. The
// penetration solver supplies the depth once the shapes interpenetrate.
float gjk_distance(const btConvexShape* a, const btTransform& ta, const btConvexShape* b,
                   const btTransform& tb) {
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver depth;
    btGjkPairDetector gjk(a, b, &simplex, &depth);
    btDiscreteCollisionDetectorInterface::ClosestPointInput in;
    in.m_transformA = ta;
    in.m_transformB = tb;
    btPointCollector out;
    gjk.getClosestPoints(in, out, nullptr);
    // Without a result the shapes count as far apart, so callers that compare with zero see no
    // overlap.
    return out.m_hasResult ? out.m_distance : BT_LARGE_FLOAT;
}

// center must be in the concave shape's own frame, where Bullet delivers the triangles. center and
// radius2 have no defaults and must be set before the walk.
struct SphereTriangleTest final : btTriangleCallback {
    Vec3 center;
    float radius2;
    bool hit = false;
    void processTriangle(btVector3* t, int, int) override {
        // The triangle walk cannot be stopped from here, so the remaining triangles are merely
        // skipped once the answer is known.
        if (hit) return;
        Vec3 q = closest_on_triangle(center, from_bt(t[0]), from_bt(t[1]), from_bt(t[2]));
        Vec3 d = q - center;
        if (glm::dot(d, d) <= radius2) hit = true;
    }
};

struct ConvexTriangleTest final : btTriangleCallback {
    const btConvexShape* shape;
    btTransform where;  // in the concave shape's frame
    bool hit = false;
    void processTriangle(btVector3* t, int, int) override {
        if (hit) return;
        btTriangleShape tri(t[0], t[1], t[2]);
        // Bullet's default margin would thicken the triangle and report overlaps with shapes that
        // are only near it.
        tri.setMargin(0);
        if (gjk_distance(shape, where, &tri, btTransform::getIdentity()) <= 0) hit = true;
    }
};
}  // namespace

// The small tolerance lets a point on the surface count as contained in spite of rounding in the
// change of frame.
bool shape_contains(const ColliderProxy& c, Vec3 p) {
    if (!c.shape_ok) return false;
    constexpr float kEps = 1e-4f;
    Vec3 l = to_local(c, p);
    const ScaledShape& s = c.scaled;
    switch (s.kind) {
        case ShapeKind::Box:
            return std::fabs(l.x) <= s.half_extents.x + kEps && std::fabs(l.y) <= s.half_extents.y + kEps &&
                   std::fabs(l.z) <= s.half_extents.z + kEps;
        case ShapeKind::Sphere:
            return glm::length(l) <= s.radius + kEps;
        case ShapeKind::Capsule:
            return glm::length(l - closest_on_segment(l, s.half_height)) <= s.radius + kEps;
        default:
            return false;  // meshes and height fields are surfaces
    }
}

// A point inside a solid is its own closest point. shape_ok is not examined here, so that check is
// up to the caller, as in shape_overlaps_sphere.
Vec3 shape_closest_point(const ColliderProxy& c, Vec3 p) {
    const ScaledShape& s = c.scaled;
    Vec3 l = to_local(c, p);
    switch (s.kind) {
        case ShapeKind::Box:
            return to_world(c, glm::clamp(l, -s.half_extents, s.half_extents));
        case ShapeKind::Sphere: {
            float len = glm::length(l);
            // Dividing by len happens only when it exceeds the radius, so it cannot be zero. With
            // radius 2, a local point (0, 5, 0) is pulled back to (0, 2, 0).
            return len <= s.radius ? p : to_world(c, l * (s.radius / len));
        }
        case ShapeKind::Capsule: {
            Vec3 q = closest_on_segment(l, s.half_height);
            Vec3 d = l - q;
            float len = glm::length(d);
            return len <= s.radius ? p : to_world(c, q + d * (s.radius / len));
        }
        default: {
            // For meshes and height fields the result is the nearest point of the world bounding
            // box, not of the surface itself.
            Bounds b = shape_bounds(c);
            return glm::clamp(p, b.min, b.max);
        }
    }
}

// Touching counts as overlap. For a solid, a centre inside gives a closest point at the centre and
// so a hit. A mesh or height field is hit only where its surface comes within the radius, so a
// sphere wholly enclosed by a mesh is not reported.
bool shape_overlaps_sphere(const ColliderProxy& c, Vec3 center, float radius) {
    if (!c.shape_ok) return false;
    if (!concave(c)) {
        Vec3 d = shape_closest_point(c, center) - center;
        return glm::dot(d, d) <= radius * radius;
    }
    SphereTriangleTest test;
    test.center = to_local(c, center);
    test.radius2 = radius * radius;
    btVector3 lo = to_bt(test.center - Vec3(radius)), hi = to_bt(test.center + Vec3(radius));
    static_cast<const btConcaveShape*>(c.shape.get())->processAllTriangles(&test, lo, hi);
    return test.hit;
}

bool shape_overlaps_convex(const ColliderProxy& c, const btConvexShape& shape, const btTransform& where) {
    if (!c.shape_ok) return false;
    if (!concave(c)) {
        return gjk_distance(&shape, where, static_cast<const btConvexShape*>(c.shape.get()), c.world) <= 0;
    }
    ConvexTriangleTest test;
    test.shape = &shape;
    // Moving the query shape into the concave shape's frame once avoids transforming each triangle
    // to world space.
    test.where = c.world.inverse() * where;
    btVector3 lo, hi;
    shape.getAabb(test.where, lo, hi);
    static_cast<const btConcaveShape*>(c.shape.get())->processAllTriangles(&test, lo, hi);
    return test.hit;
}

namespace {
// Nearest t >= 0 where the local ray meets the sphere of radius r about `center`; false otherwise.
bool ray_sphere(Vec3 o, Vec3 d, Vec3 center, float r, float& t) {
    Vec3 m = o - center;
    float b = glm::dot(m, d);
    float c = glm::dot(m, m) - r * r;
    // The origin is outside and the ray points away, so no root can lie ahead.
    if (c > 0 && b > 0) return false;
    float disc = b * b - c;
    if (disc < 0) return false;
    // This is the smaller root of a quadratic that assumes d has unit length. From (0,0,-5) along
    // +z with radius 1 at the origin, b is -5, c is 24 and disc is 1, giving t = 4. From inside
    // the sphere the root is negative, so nothing is found.
    t = -b - std::sqrt(disc);
    return t >= 0;
}

// Collects the nearest hit of a concave shape through Bullet's own triangle ray test.
struct ConcaveRay final : btCollisionWorld::RayResultCallback {
    btVector3 normal{0, 0, 0};
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        normal = normal_in_world ? r.m_hitNormalLocal
                                 : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return m_closestHitFraction;
    }
};
}  // namespace

// dir must be a unit vector, so that t is a distance in the range 0..max_t. t and normal are
// written on success and should not be read otherwise.
bool shape_raycast(const ColliderProxy& c, Vec3 origin, Vec3 dir, float max_t, float& t, Vec3& normal) {
    if (!c.shape_ok) return false;
    const ScaledShape& s = c.scaled;
    if (s.kind == ShapeKind::Mesh || s.kind == ShapeKind::HeightField) {
        // Bullet's single-object ray test reports its hits against a collision object, so a
        // collider without one of its own cannot be tested this way.
        if (!c.own) return false;
        ConcaveRay cb;
        btTransform from(btQuaternion::getIdentity(), to_bt(origin));
        btTransform to(btQuaternion::getIdentity(), to_bt(origin + dir * max_t));
        btCollisionWorld::rayTestSingle(from, to, c.own.get(), c.shape.get(), c.world, cb);
        if (!cb.hasHit()) return false;
        t = cb.m_closestHitFraction * max_t;
        normal = normalized(from_bt(cb.normal));
        // Surfaces can be struck from either side; the normal is turned to face the ray's origin.
        if (glm::dot(normal, dir) > 0) normal = -normal;
        return true;
    }
    Vec3 lo = to_local(c, origin);
    // The transpose of a rotation is its inverse. A direction must not be translated, and it keeps
    // its unit length, which ray_sphere relies on.
    Vec3 ld = from_bt(c.world.getBasis().transpose() * to_bt(dir));
    Vec3 ln(0);
    float best = max_t;
    bool hit = false;
    switch (s.kind) {
        case ShapeKind::Box: {
            float tmin = 0, tmax = max_t;
            int axis = -1;
            for (int i = 0; i < 3; ++i) {
                float h = s.half_extents[i];
                if (std::fabs(ld[i]) < 1e-12f) {
                    if (lo[i] < -h || lo[i] > h) return false;
                    continue;
                }
                float inv = 1.0f / ld[i];
                float t1 = (-h - lo[i]) * inv, t2 = (h - lo[i]) * inv;
                if (t1 > t2) std::swap(t1, t2);
                // The last slab entered decides which face is hit. With half extents of 1, an
                // origin at (-3,0,0) and direction +x, the x slab spans 2..4, so tmin is 2 and
                // axis is 0. If tmin never rises above 0 the axis stays -1.
                if (t1 > tmin) {
                    tmin = t1;
                    axis = i;
                }
                tmax = std::min(tmax, t2);
                if (tmin > tmax) return false;
            }
            if (axis < 0) return false;  // starts inside
            best = tmin;
            ln = Vec3(0);
            // The face that was entered looks against the ray: moving towards +x hits the -x side.
            ln[axis] = ld[axis] > 0 ? -1.0f : 1.0f;
            hit = true;
            break;
        }
        case ShapeKind::Sphere: {
            float ts;
            if (ray_sphere(lo, ld, Vec3(0), s.radius, ts) && ts <= best) {
                best = ts;
                ln = (lo + ld * ts) / s.radius;
                hit = true;
            }
            break;
        }
        case ShapeKind::Capsule: {
            float r = s.radius, hh = s.half_height;
            // This is the squared horizontal part of the direction. Near zero the ray runs along
            // the capsule's axis and can meet only the caps, so the division by a is skipped.
            float a = ld.x * ld.x + ld.z * ld.z;
            if (a > 1e-12f) {
                float b = lo.x * ld.x + lo.z * ld.z;
                float cc = lo.x * lo.x + lo.z * lo.z - r * r;
                float disc = b * b - a * cc;
                if (disc >= 0) {
                    float tc = (-b - std::sqrt(disc)) / a;
                    float y = lo.y + ld.y * tc;
                    // The quadratic describes an endless cylinder, so a hit counts only between
                    // the cap centres; beyond them the cap tests take over.
                    if (tc >= 0 && tc <= best && y >= -hh && y <= hh) {
                        best = tc;
                        ln = Vec3(lo.x + ld.x * tc, 0, lo.z + ld.z * tc) / r;
                        hit = true;
                    }
                }
            }
            // Each cap is tested as a full sphere and hits on its inner half are discarded: for a
            // centre at y = 1, a hit at y = 0.6 is dropped and one at 1.4 is kept. When hh is 0
            // neither condition applies, so the whole sphere remains.
            for (float cy : {-hh, hh}) {
                float ts;
                if (ray_sphere(lo, ld, Vec3(0, cy, 0), r, ts) && ts <= best) {
                    Vec3 p = lo + ld * ts;
                    // Only the outer half of each cap is surface.
                    if ((cy < 0 && p.y > cy) || (cy > 0 && p.y < cy)) continue;
                    best = ts;
                    ln = (p - Vec3(0, cy, 0)) / r;
                    hit = true;
                }
            }
            break;
        }
        default:
            return false;
    }
    if (!hit || best > max_t) return false;
    t = best;
    normal = normalized(from_bt(c.world.getBasis() * to_bt(ln)));
    return true;
}

// The box is in world space. A collider without a shape gives a default Bounds, so callers need no
// null check of their own.
Bounds shape_bounds(const ColliderProxy& c) {
    if (!c.shape) return {};
    btVector3 lo, hi;
    c.shape->getAabb(c.world, lo, hi);
    return Bounds{from_bt(lo), from_bt(hi)};
}

namespace {
// Emits the triangles of a convex polyhedron given as quads and triangles, turned outwards.
struct TriangleOut {
    std::vector<Vec3>& verts;
    std::vector<int>& tris;
    // Any interior point of the convex solid, in the same space as the triangles; it tells which
    // way is out.
    Vec3 inside;
    void tri(Vec3 a, Vec3 b, Vec3 c) {
        Vec3 n = glm::cross(b - a, c - a);
        // The squared length of the cross product is four times the squared area, so slivers are
        // dropped here before their normal is used for a decision.
        if (glm::dot(n, n) < 1e-14f) return;
        // Swapping two corners reverses the winding, so callers may pass corners in either
        // direction. The test holds only for convex solids.
        if (glm::dot(n, a - inside) < 0) std::swap(b, c);
        int base = static_cast<int>(verts.size());
        verts.push_back(a);
        verts.push_back(b);
        verts.push_back(c);
        tris.push_back(base);
        tris.push_back(base + 1);
        tris.push_back(base + 2);
    }
};
}  // namespace

// Appends world-space triangles and leaves what verts and tris already hold, so new indices start
// at the current vertex count. Solids repeat vertices per triangle, while meshes and height fields
// share them.
void shape_triangles(const ColliderProxy& c, std::vector<Vec3>& verts, std::vector<int>& tris) {
    if (!c.shape_ok) return;
    const ScaledShape& s = c.scaled;
    auto w = [&](Vec3 l) { return to_world(c, l); };
    switch (s.kind) {
        case ShapeKind::Box: {
            Vec3 h = s.half_extents;
            // The bits of the index choose the signs: bit 0 for x, bit 1 for y, bit 2 for z.
            // Corner 5 is therefore (+x, -y, +z).
            Vec3 p[8];
            for (int i = 0; i < 8; ++i)
                p[i] = w(Vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z));
            TriangleOut out{verts, tris, w(Vec3(0))};
            // Each row lists a face's corners in order around its edge, so that splitting from the
            // first to the third corner gives two triangles without overlap.
            const int faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                     {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
            for (auto& f : faces) {
                out.tri(p[f[0]], p[f[1]], p[f[2]]);
                out.tri(p[f[0]], p[f[2]], p[f[3]]);
            }
            return;
        }
        case ShapeKind::Sphere:
        case ShapeKind::Capsule: {
            // A coarse polyhedron: 8 segments around, 3 rings per cap.
            constexpr int kSeg = 8, kRings = 3;
            constexpr float kPi = 3.14159265f;
            float hh = s.kind == ShapeKind::Capsule ? s.half_height : 0.0f;
            std::vector<std::vector<Vec3>> rings;
            for (int cap = 0; cap < 2; ++cap) {
                for (int r = 0; r <= kRings; ++r) {
                    // The lower cap runs from -90 to 0 degrees and the upper from 0 to 90, in
                    // steps of 30. The rings thus climb steadily, and the quads between the two
                    // middle rings form a capsule's cylinder.
                    float a = cap == 0 ? -kPi / 2 + kPi / 2 * r / kRings : kPi / 2 * r / kRings;
                    float y = std::sin(a) * s.radius + (cap == 0 ? -hh : hh);
                    // The radius shrinks to about zero at the poles, where a quad has one nearly
                    // empty half for the area test in tri to weed out. A sphere's two middle rings
                    // coincide in the same way.
                    float rr = std::cos(a) * s.radius;
                    std::vector<Vec3> ring;
                    for (int k = 0; k < kSeg; ++k) {
                        float t = 2 * kPi * k / kSeg;
                        ring.push_back(w(Vec3(std::cos(t) * rr, y, std::sin(t) * rr)));
                    }
                    rings.push_back(std::move(ring));
                }
            }
            TriangleOut out{verts, tris, w(Vec3(0))};
            for (size_t r = 0; r + 1 < rings.size(); ++r)
                for (int k = 0; k < kSeg; ++k) {
                    // The last segment wraps round to the first, 7 to 0, which closes the ring.
                    int k2 = (k + 1) % kSeg;
                    out.tri(rings[r][k], rings[r][k2], rings[r + 1][k2]);
                    out.tri(rings[r][k], rings[r + 1][k2], rings[r + 1][k]);
                }
            return;
        }
        case ShapeKind::Mesh: {
            int base = static_cast<int>(verts.size());
            for (size_t i = 0; i + 2 < s.vertices.size(); i += 3)
                verts.push_back(w(Vec3(s.vertices[i], s.vertices[i + 1], s.vertices[i + 2])));
            for (size_t i = 0; i + 2 < s.indices.size(); i += 3) {
                tris.push_back(base + s.indices[i]);
                // Swapping the second and third index undoes the mirroring of a negative scale, so
                // the triangles keep facing the way the mesh defined them.
                tris.push_back(base + s.indices[s.flip_winding ? i + 2 : i + 1]);
                tris.push_back(base + s.indices[s.flip_winding ? i + 1 : i + 2]);
            }
            return;
        }
        case ShapeKind::HeightField: {
            int base = static_cast<int>(verts.size());
            // Heights are taken relative to the middle of their range because Bullet centres its
            // height field there; the offset in the collider's transform adds the middle back.
            float mid = (s.min_height + s.max_height) * 0.5f;
            for (int r = 0; r < s.rows; ++r)
                for (int col = 0; col < s.columns; ++col) {
                    float h = s.heights[static_cast<size_t>(r) * s.columns + col];
                    // Rows and columns are centred as well: 5 columns spaced 10 apart run from -20
                    // to 20.
                    Vec3 l((col - (s.columns - 1) * 0.5f) * s.grid_scale.x, (h - mid) * s.grid_scale.y,
                           (r - (s.rows - 1) * 0.5f) * s.grid_scale.z);
                    verts.push_back(w(l));
                }
            auto at = [&](int col, int r) { return base + r * s.columns + col; };
            for (int r = 0; r + 1 < s.rows; ++r)
                for (int col = 0; col + 1 < s.columns; ++col) {
                    // The same diagonal as the collision shape, wound to face up.
                    int v00 = at(col, r), v01 = at(col, r + 1), v10 = at(col + 1, r),
                        v11 = at(col + 1, r + 1);
                    // Both triangles share the edge from v01 to v10. For the first, the step along
                    // z crossed with the step along x points to +y, which is up.
                    tris.insert(tris.end(), {v00, v01, v10, v10, v01, v11});
                }
            return;
        }
    }
}

}  // namespace fps::physics_detail
