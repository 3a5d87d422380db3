/*
 * Collects vertices and index triples in two growing lists. Floors and boxes are all made through
 * quad, which picks the winding, so their corner order need not care about facing.
 */
#pragma once
// Triangles made by hand for navigation builds (tests and benchmarks): quads wound so that their
// normals face `out`, floors and closed boxes.

#include "platform/core/math.h"

#include <vector>

namespace fps::test {

struct TriangleSoup {
    std::vector<Vec3> verts;
    std::vector<int> tris;

    // Corners must run around the edge, as the split is along a-c. For a floor from (0,0,0) over
    // (1,0,0) to (1,0,1) the cross product is (0,-1,0), against up, so the second order is used.
    void quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 out) {
        const int i = static_cast<int>(verts.size());
        verts.insert(verts.end(), {a, b, c, d});
        if (glm::dot(glm::cross(b - a, c - a), out) >= 0)
            tris.insert(tris.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
        else
            tris.insert(tris.end(), {i, i + 2, i + 1, i, i + 3, i + 2});
    }
    void floor(float x0, float x1, float z0, float z1, float y = 0) {
        quad({x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}, vec3_up());
    }
    // Expects lo below hi on each axis; swapped corners would leave faces pointing inward. Faces
    // share no vertices, so a box adds 24 vertices and 12 triangles.
    void box(Vec3 lo, Vec3 hi) {
        quad({lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}, vec3_up());
        quad({lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z}, vec3_down());
        quad({lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {lo.x, lo.y, hi.z}, vec3_left());
        quad({hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z}, vec3_right());
        quad({lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z}, vec3_back());
        quad({lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}, vec3_forward());
    }
};

}  // namespace fps::test
