// The physics components: colliders and rigid bodies, and the mesh and height-field assets.

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/data/assets.h"
#include "platform/data/json.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics_internal.h"

#include <fmt/format.h>

#include <cmath>

namespace fps {

using namespace physics_detail;

namespace {
// The finiteness test is there for plus infinity, which passes v > 0; NaN, zero and negatives fail
// the second test.
bool finite_positive(float v) {
    return std::isfinite(v) && v > 0;
}

std::string vec_text(Vec3 v) {
    return fmt::format("({}, {}, {})", v.x, v.y, v.z);
}

// Syncs the collider's world and returns its proxy when it has a usable shape.
ColliderProxy* live_proxy(const Collider& c) {
    ColliderProxy* p = WorldImpl::proxy_of(c);
    if (!p) return nullptr;
    if (WorldImpl* w = WorldImpl::world_of(c)) w->sync(false);
    // The proxy is read again because the sync may have changed it. A collider whose shape could
    // not be built gives null as well, so callers need only one test.
    p = WorldImpl::proxy_of(c);
    return p && p->shape_ok ? p : nullptr;
}
}  // namespace

// ---- Collider ----------------------------------------------------------------------------------------

void Collider::on_enable() {
    scene().system<PhysicsWorld>().add_collider(*this);
}

void Collider::on_disable() {
    // This lookup can come back null; with no physics world there is nothing to leave.
    if (PhysicsWorld* w = scene().find_system<PhysicsWorld>()) w->remove_collider(*this);
}

void Collider::set_is_trigger(bool trigger) {
    // Setting the same value again stops here, so it does not cause a needless shape change.
    if (trigger == is_trigger_) return;
    is_trigger_ = trigger;
    mark_shape_changed();
}

// Without a proxy the new values simply wait in the component's fields. No values are passed
// along, because shape_spec reads the fields afresh whenever it is asked.
void Collider::mark_shape_changed() {
    if (!proxy_) return;
    if (PhysicsWorld* w = scene().find_system<PhysicsWorld>()) w->collider_changed(*this);
}

Rigidbody* Collider::attached_rigidbody() const {
    if (!proxy_) return nullptr;
    // Ownership may be waiting to be worked out, so the sync has to come before body is read. The
    // result is null both for an unregistered collider and for one that belongs to no body.
    if (WorldImpl* w = WorldImpl::world_of(*this)) w->sync(false);
    return proxy_ && proxy_->body ? proxy_->body->rb : nullptr;
}

Bounds Collider::bounds() const {
    ColliderProxy* p = live_proxy(*this);
    return p ? shape_bounds(*p) : Bounds{};
}

// With no usable shape the point itself comes back, so a caller that measures the distance to the
// result gets zero.
Vec3 Collider::closest_point(Vec3 p) const {
    ColliderProxy* c = live_proxy(*this);
    return c ? shape_closest_point(*c, p) : p;
}

// On the early return, for an unusable shape or a character controller's collider, both output
// lists stay as they were.
void collect_collider_triangles(const Collider& collider, std::vector<Vec3>& verts, std::vector<int>& tris) {
    ColliderProxy* p = live_proxy(collider);
    if (!p || p->character) return;
    shape_triangles(*p, verts, tris);
}

// ---- BoxCollider -----------------------------------------------------------------------------------------

void BoxCollider::reflect(TypeBuilder<BoxCollider>& t) {
    // Fields are bound by member pointer, so a value that arrives this way has passed through no
    // setter. That is why the range checks sit in shape_spec.
    t.field("is_trigger", &BoxCollider::is_trigger_);
    t.field("center", &BoxCollider::center_);
    t.field("size", &BoxCollider::size_);
}
FPS_REGISTER_COMPONENT(BoxCollider)

void BoxCollider::set_center(Vec3 c) {
    // Stored unchecked: a bad centre or size is refused later by shape_spec, which supplies the
    // text that says why.
    center_ = c;
    mark_shape_changed();
}
void BoxCollider::set_size(Vec3 s) {
    size_ = s;
    mark_shape_changed();
}

// Describes the box in its own space, before the object's scale. On refusal only `why` is written
// and `spec` stays as the caller passed it; on success only the box's own fields are set, so the
// rest keep what they held.
bool BoxCollider::shape_spec(ShapeSpec& spec, std::string& why) const {
    if (!finite_positive(size_.x) || !finite_positive(size_.y) || !finite_positive(size_.z)) {
        why = "box size " + vec_text(size_) + " must be positive";
        return false;
    }
    if (!is_finite(center_)) {
        why = "box center " + vec_text(center_) + " is not a number";
        return false;
    }
    spec.kind = ShapeKind::Box;
    spec.center = center_;
    // Size is the full edge length: a box of (2, 1, 4) gets half extents (1, 0.5, 2).
    spec.half_extents = size_ * 0.5f;
    return true;
}

// ---- SphereCollider
// ----------------------------------------------------------------------------------------

void SphereCollider::reflect(TypeBuilder<SphereCollider>& t) {
    t.field("is_trigger", &SphereCollider::is_trigger_);
    t.field("center", &SphereCollider::center_);
    t.field("radius", &SphereCollider::radius_);
}
FPS_REGISTER_COMPONENT(SphereCollider)

void SphereCollider::set_center(Vec3 c) {
    center_ = c;
    mark_shape_changed();
}
void SphereCollider::set_radius(float r) {
    radius_ = r;
    mark_shape_changed();
}

bool SphereCollider::shape_spec(ShapeSpec& spec, std::string& why) const {
    if (!finite_positive(radius_)) {
        why = fmt::format("sphere radius {} must be positive", radius_);
        return false;
    }
    if (!is_finite(center_)) {
        why = "sphere center " + vec_text(center_) + " is not a number";
        return false;
    }
    // Reached only after both checks, so a refused sphere leaves `spec` untouched.
    spec.kind = ShapeKind::Sphere;
    spec.center = center_;
    spec.radius = radius_;
    return true;
}

// ---- CapsuleCollider
// ---------------------------------------------------------------------------------------

void CapsuleCollider::reflect(TypeBuilder<CapsuleCollider>& t) {
    t.field("is_trigger", &CapsuleCollider::is_trigger_);
    t.field("center", &CapsuleCollider::center_);
    t.field("radius", &CapsuleCollider::radius_);
    t.field("height", &CapsuleCollider::height_);
}
FPS_REGISTER_COMPONENT(CapsuleCollider)

void CapsuleCollider::set_center(Vec3 c) {
    center_ = c;
    mark_shape_changed();
}
void CapsuleCollider::set_radius(float r) {
    radius_ = r;
    mark_shape_changed();
}
void CapsuleCollider::set_height(float h) {
    height_ = h;
    mark_shape_changed();
}

bool CapsuleCollider::shape_spec(ShapeSpec& spec, std::string& why) const {
    if (!finite_positive(radius_)) {
        why = fmt::format("capsule radius {} must be positive", radius_);
        return false;
    }
    // Unlike the radius, the height may be zero. A height below twice the radius is accepted here
    // too, so code that uses the spec must cope with one.
    if (!std::isfinite(height_) || height_ < 0) {
        why = fmt::format("capsule height {} must not be negative", height_);
        return false;
    }
    if (!is_finite(center_)) {
        why = "capsule center " + vec_text(center_) + " is not a number";
        return false;
    }
    spec.kind = ShapeKind::Capsule;
    spec.center = center_;
    spec.radius = radius_;
    // This is the full height, caps included, while ScaledShape holds half the distance between
    // the cap centres. At scale 1, height 2 and radius 0.5 put the centres 1 apart, a half_height
    // of 0.5.
    spec.height = height_;
    return true;
}

// ---- MeshCollider and HeightFieldCollider -------------------------------------------------------------

void MeshCollider::reflect(TypeBuilder<MeshCollider>& t) {
    t.field("is_trigger", &MeshCollider::is_trigger_);
    t.field("mesh", &MeshCollider::mesh_);
}
FPS_REGISTER_COMPONENT(MeshCollider)

void MeshCollider::set_mesh(AssetRef<Mesh> mesh) {
    mesh_ = std::move(mesh);
    mark_shape_changed();
}

bool MeshCollider::shape_spec(ShapeSpec& spec, std::string& why) const {
    // Only the presence of a mesh is tested here; its contents are checked by validate_assets.
    if (!mesh_) {
        why = "it has no mesh";
        return false;
    }
    spec.kind = ShapeKind::Mesh;
    // The spec shares ownership, so the mesh outlives a later set_mesh for as long as a spec
    // refers to it. Specs compare this pointer and not the vertices: another Mesh object with
    // equal data counts as a different shape.
    spec.mesh = mesh_.shared();
    return true;
}

void HeightFieldCollider::reflect(TypeBuilder<HeightFieldCollider>& t) {
    t.field("is_trigger", &HeightFieldCollider::is_trigger_);
    t.field("height_field", &HeightFieldCollider::field_);
}
FPS_REGISTER_COMPONENT(HeightFieldCollider)

void HeightFieldCollider::set_height_field(AssetRef<HeightField> field) {
    field_ = std::move(field);
    mark_shape_changed();
}

bool HeightFieldCollider::shape_spec(ShapeSpec& spec, std::string& why) const {
    // As with meshes, the samples themselves are left to validate_assets.
    if (!field_) {
        why = "it has no height field";
        return false;
    }
    spec.kind = ShapeKind::HeightField;
    spec.field = field_.shared();
    return true;
}

// ---- Rigidbody -------------------------------------------------------------------------------------------

void Rigidbody::reflect(TypeBuilder<Rigidbody>& t) {
    // Values that come in through these bindings skip the setters and their checks. BodyProxy
    // keeps the mass, kinematic and gravity values it last applied so that such changes can be
    // noticed.
    t.field("mass", &Rigidbody::mass_);
    t.field("drag", &Rigidbody::drag_);
    t.field("angular_drag", &Rigidbody::angular_drag_);
    t.field("use_gravity", &Rigidbody::use_gravity_);
    t.field("is_kinematic", &Rigidbody::is_kinematic_);
    t.field("interpolation", &Rigidbody::interpolation_);
}
FPS_REGISTER_COMPONENT(Rigidbody)

void Rigidbody::on_enable() {
    scene().system<PhysicsWorld>().add_body(*this);
}

void Rigidbody::on_disable() {
    if (PhysicsWorld* w = scene().find_system<PhysicsWorld>()) w->remove_body(*this);
}

void Rigidbody::changed() {
    if (!proxy_) return;
    if (PhysicsWorld* w = scene().find_system<PhysicsWorld>()) w->body_changed(*this);
}

void Rigidbody::set_mass(float m) {
    // A bad mass is logged and the old one stays in force, so the component never takes an
    // unusable mass from this setter.
    if (!finite_positive(m)) {
        log_error("{}: mass {} must be positive; kept {}", describe(), m, mass_);
        return;
    }
    mass_ = m;
    changed();
}

void Rigidbody::set_drag(float d) {
    // Zero is valid and means no drag. Storing the value sends no change notice, unlike mass, so
    // setting drag does not by itself queue the body for a sync.
    if (!std::isfinite(d) || d < 0) {
        log_error("{}: drag {} must not be negative; kept {}", describe(), d, drag_);
        return;
    }
    drag_ = d;
}

void Rigidbody::set_angular_drag(float d) {
    if (!std::isfinite(d) || d < 0) {
        log_error("{}: angular drag {} must not be negative; kept {}", describe(), d, angular_drag_);
        return;
    }
    angular_drag_ = d;
}

void Rigidbody::set_use_gravity(bool g) {
    use_gravity_ = g;
    changed();
}

void Rigidbody::set_is_kinematic(bool k) {
    is_kinematic_ = k;
    changed();
}

Vec3 Rigidbody::velocity() const {
    // While there is a proxy, Bullet's value counts, since the simulation changes it at every
    // step; velocity_ holds only the last value set and answers when there is no proxy.
    return proxy_ ? from_bt(proxy_->body->getLinearVelocity()) : velocity_;
}

void Rigidbody::set_velocity(Vec3 v) {
    if (!is_finite(v)) {
        log_error("{}: velocity {} is not a number; ignored", describe(), vec_text(v));
        return;
    }
    velocity_ = v;
    if (proxy_) {
        proxy_->body->setLinearVelocity(to_bt(v));
        // Bullet does not wake a body when its velocity is set, and a sleeping body would not
        // move. Static and kinematic bodies are not woken.
        if (proxy_->mobility == Mobility::Dynamic) proxy_->body->activate(true);
    }
}

Vec3 Rigidbody::angular_velocity() const {
    return proxy_ ? from_bt(proxy_->body->getAngularVelocity()) : angular_velocity_;
}

void Rigidbody::set_angular_velocity(Vec3 w) {
    if (!is_finite(w)) {
        log_error("{}: angular velocity {} is not a number; ignored", describe(), vec_text(w));
        return;
    }
    angular_velocity_ = w;
    if (proxy_) {
        proxy_->body->setAngularVelocity(to_bt(w));
        // Woken for the same reason as in set_velocity: a sleeping body would not start to spin.
        if (proxy_->mobility == Mobility::Dynamic) proxy_->body->activate(true);
    }
}

Vec3 Rigidbody::world_center_of_mass() const {
    if (!proxy_) return game_object().position();
    if (WorldImpl* w = WorldImpl::world_of(*this)) w->sync(false);
    // Bullet places a rigid body's origin at its centre of mass, so the transform's origin is the
    // answer. The sync above lets moves made since the last step count, and the proxy is tested
    // again after it.
    return proxy_ ? from_bt(proxy_->body->getWorldTransform().getOrigin()) : game_object().position();
}

void Rigidbody::add_force(Vec3 force, ForceMode mode) {
    if (!is_finite(force)) {
        log_error("{}: force {} is not a number; ignored", describe(), vec_text(force));
        return;
    }
    // Forces on an unregistered or kinematic body are dropped without a message, not kept for
    // later. The test reads the component's own flag, so set_is_kinematic takes effect here before
    // any sync.
    if (!proxy_ || is_kinematic_) return;
    BodyProxy& b = *proxy_;
    // Nothing reaches Bullet yet; the proxy gathers forces for the next step. Each mode has its
    // own sum, since mass and step length bear on each differently. Calls in one mode add up: (1,
    // 0, 0) and then (0, 2, 0) leave (1, 2, 0).
    switch (mode) {
        case ForceMode::Force:
            b.force += force;
            break;
        case ForceMode::Acceleration:
            b.acceleration += force;
            break;
        case ForceMode::Impulse:
            b.impulse += force;
            break;
        case ForceMode::VelocityChange:
            b.velocity_change += force;
            break;
    }
    // Marks that the sums hold something; a force added without it could be passed over at the
    // step.
    b.pending = true;
}

void Rigidbody::add_torque(Vec3 torque, ForceMode mode) {
    if (!is_finite(torque)) {
        log_error("{}: torque {} is not a number; ignored", describe(), vec_text(torque));
        return;
    }
    if (!proxy_ || is_kinematic_) return;
    BodyProxy& b = *proxy_;
    // Same scheme as add_force, with separate sums for the angular side, so a torque and a force
    // in the same mode do not mix.
    switch (mode) {
        case ForceMode::Force:
            b.torque += torque;
            break;
        case ForceMode::Acceleration:
            b.angular_acceleration += torque;
            break;
        case ForceMode::Impulse:
            b.angular_impulse += torque;
            break;
        case ForceMode::VelocityChange:
            b.angular_velocity_change += torque;
            break;
    }
    b.pending = true;
}

void Rigidbody::add_force_at_position(Vec3 force, Vec3 position, ForceMode mode) {
    if (!is_finite(force) || !is_finite(position)) {
        log_error("{}: force {} at {} is not a number; ignored", describe(), vec_text(force),
                  vec_text(position));
        return;
    }
    if (!proxy_ || is_kinematic_) return;
    add_force(force, mode);
    // An off-centre push equals the same push through the centre of mass plus a torque, arm cross
    // force. With an arm of (1, 0, 0) and a force of (0, 10, 0) the torque is (0, 0, 10). Both
    // halves must use the same mode.
    add_torque(glm::cross(position - world_center_of_mass(), force), mode);
}

void Rigidbody::add_explosion_force(float power, Vec3 centre, float radius, float upwards_modifier,
                                    ForceMode mode) {
    if (!std::isfinite(power) || !is_finite(centre) || !std::isfinite(radius) ||
        !std::isfinite(upwards_modifier)) {
        log_error("{}: explosion force {} at {} radius {} upwards {} is not a number; ignored", describe(),
                  power, vec_text(centre), radius, upwards_modifier);
        return;
    }
    if (!proxy_ || is_kinematic_) return;
    // This call syncs, so it comes before proxy_ is fetched and tested again; a pointer taken
    // earlier might be out of date.
    Vec3 com = world_center_of_mass();
    BodyProxy* b = proxy_;
    if (!b) return;
    float nearest = glm::length(com - centre);
    // Distance is measured to the nearest point of the body's solid colliders, so a large body is
    // hit by a blast near its edge even when its centre is far away. A body with no solids, for
    // instance only triggers, falls back on its centre of mass.
    if (!b->solids.empty()) {
        nearest = std::numeric_limits<float>::infinity();
        for (ColliderProxy* c : b->solids)
            nearest = std::min(nearest, glm::length(shape_closest_point(*c, centre) - centre));
    }
    float falloff = 1.0f;
    // Strength falls linearly to zero at the radius: with radius 10, a nearest distance of 2.5
    // gives 0.75, and 10 or more gives no force. A radius of zero or less turns falloff off, so
    // the full power applies at any distance.
    if (radius > 0) {
        if (nearest >= radius) return;
        falloff = 1.0f - nearest / radius;
    }
    // The modifier lowers the blast's centre for the direction only; the falloff above used the
    // real centre. For a blast at the origin, a centre of mass at (3, 0, 0) and a modifier of 4,
    // the direction is (3, 4, 0) / 5 = (0.6, 0.8, 0).
    Vec3 dir = com - (centre - Vec3(0, upwards_modifier, 0));
    float len = glm::length(dir);
    // When the two points coincide there is no direction to normalise, so the push goes straight
    // up instead of dividing by zero.
    dir = len > 1e-6f ? dir / len : Vec3(0, 1, 0);
    add_force(dir * (power * falloff), mode);
}

void Rigidbody::sleep() {
    if (!proxy_ || proxy_->mobility != Mobility::Dynamic) return;
    // Velocities are cleared first, because Bullet would keep them through the sleep and the body
    // would move off again on waking. Forces already gathered in the proxy are not cleared.
    proxy_->body->setLinearVelocity(btVector3(0, 0, 0));
    proxy_->body->setAngularVelocity(btVector3(0, 0, 0));
    proxy_->body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::wake_up() {
    if (proxy_ && proxy_->mobility == Mobility::Dynamic) proxy_->body->activate(true);
}

bool Rigidbody::is_sleeping() const {
    // Reads Bullet's state as it stands, without a sync; a body with no proxy counts as awake.
    return proxy_ && proxy_->body->getActivationState() == ISLAND_SLEEPING;
}

// ---- assets -------------------------------------------------------------------------------------------

std::string validate_mesh(const Mesh& mesh) {
    // Returns the first problem found, worded to follow the asset's name, or an empty string when
    // the mesh is usable.
    if (mesh.triangles.empty()) return "it has no triangles";
    if (mesh.triangles.size() % 3 != 0)
        return fmt::format("its {} triangle indices are not a multiple of three", mesh.triangles.size());
    for (size_t i = 0; i < mesh.vertices.size(); ++i)
        if (!is_finite(mesh.vertices[i])) return fmt::format("vertex {} is not a number", i);
    for (size_t i = 0; i < mesh.triangles.size(); ++i) {
        int v = mesh.triangles[i];
        // With 3 vertices the valid indices are 0 to 2. A mesh with triangles but no vertices
        // fails here at its first index, so it needs no test of its own.
        if (v < 0 || v >= static_cast<int>(mesh.vertices.size()))
            return fmt::format("triangle index {} ({}) is outside its {} vertices", i, v,
                               mesh.vertices.size());
    }
    return {};
}

std::string validate_height_field(const HeightField& f) {
    // Two samples each way are the least that enclose a cell. This test must come first: a
    // negative count would turn into a huge number in the size_t product below.
    if (f.columns < 2 || f.rows < 2)
        return fmt::format("it needs at least 2 x 2 samples, has {} x {}", f.columns, f.rows);
    // The cast makes the product a size_t, so with 64 bits 50000 x 50000 does not overflow as an
    // int would. A 3 x 4 field needs exactly 12 heights.
    if (f.heights.size() != static_cast<size_t>(f.columns) * f.rows)
        return fmt::format("it has {} heights for {} x {} samples", f.heights.size(), f.columns, f.rows);
    if (!finite_positive(f.size.x) || !finite_positive(f.size.y))
        return fmt::format("its size ({}, {}) must be positive", f.size.x, f.size.y);
    for (size_t i = 0; i < f.heights.size(); ++i)
        if (!std::isfinite(f.heights[i])) return fmt::format("height {} is not a number", i);
    return {};
}

namespace physics_detail {

bool validate_assets(const ShapeSpec& spec, std::string& why) {
    std::string problem;
    // The asset is checked only when the spec has one, so boxes, spheres and capsules pass
    // straight through. The text is assigned inside the condition, and an empty one means no
    // problem.
    if (spec.mesh && !(problem = validate_mesh(*spec.mesh)).empty()) {
        why = "mesh '" + spec.mesh->path + "': " + problem;
        return false;
    }
    if (spec.field && !(problem = validate_height_field(*spec.field)).empty()) {
        why = "height field '" + spec.field->path + "': " + problem;
        return false;
    }
    return true;
}

}  // namespace physics_detail

namespace {
// `out` is written only on success.
bool read_number(const Json& j, float& out) {
    if (!j.is_number()) return false;
    out = j.get<float>();
    return true;
}

std::shared_ptr<Asset> parse_mesh(const Json& j, AssetLoadContext&, std::string& error) {
    auto mesh = std::make_shared<Mesh>();
    if (!j.contains("vertices") || !j["vertices"].is_array()) {
        error = "\"vertices\" must be a list of [x, y, z]";
        return nullptr;
    }
    for (size_t i = 0; i < j["vertices"].size(); ++i) {
        const Json& v = j["vertices"][i];
        Vec3 p;
        // The array and length tests come first, so v[0] to v[2] are read only from a list of
        // exactly three.
        if (!v.is_array() || v.size() != 3 || !read_number(v[0], p.x) || !read_number(v[1], p.y) ||
            !read_number(v[2], p.z)) {
            error = fmt::format("vertices[{}] must be [x, y, z]", i);
            return nullptr;
        }
        mesh->vertices.push_back(p);
    }
    if (!j.contains("triangles") || !j["triangles"].is_array()) {
        error = "\"triangles\" must be a list of vertex indices";
        return nullptr;
    }
    for (size_t i = 0; i < j["triangles"].size(); ++i) {
        const Json& v = j["triangles"][i];
        if (!v.is_number_integer()) {
            error = fmt::format("triangles[{}] must be a whole number", i);
            return nullptr;
        }
        // Indices are taken as they come; their range and the multiple of three are checked once
        // the whole mesh is read.
        mesh->triangles.push_back(v.get<int>());
    }
    // Sets the caller's error either way: empty on success, and otherwise the reason, with a null
    // result.
    error = validate_mesh(*mesh);
    return error.empty() ? mesh : nullptr;
}

std::shared_ptr<Asset> parse_height_field(const Json& j, AssetLoadContext&, std::string& error) {
    auto f = std::make_shared<HeightField>();
    if (!j.contains("columns") || !j["columns"].is_number_integer() || !j.contains("rows") ||
        !j["rows"].is_number_integer()) {
        error = "\"columns\" and \"rows\" must be whole numbers";
        return nullptr;
    }
    f->columns = j["columns"].get<int>();
    f->rows = j["rows"].get<int>();
    const Json* size = j.contains("size") ? &j["size"] : nullptr;
    // The second number is the extent along z, though it is stored in size.y. The pointer lets a
    // missing key and a malformed value share one message.
    if (!size || !size->is_array() || size->size() != 2 || !read_number((*size)[0], f->size.x) ||
        !read_number((*size)[1], f->size.y)) {
        error = "\"size\" must be [x, z]";
        return nullptr;
    }
    // The scale is optional and defaults to 1, but a value that is present and not a number is an
    // error.
    float scale = 1;
    if (j.contains("height_scale") && !read_number(j["height_scale"], scale)) {
        error = "\"height_scale\" must be a number";
        return nullptr;
    }
    if (!j.contains("heights") || !j["heights"].is_array()) {
        error = "\"heights\" must be a list of numbers";
        return nullptr;
    }
    for (size_t i = 0; i < j["heights"].size(); ++i) {
        float h;
        if (!read_number(j["heights"][i], h)) {
            error = fmt::format("heights[{}] must be a number", i);
            return nullptr;
        }
        // The scale is worked into each sample and not kept: a height of 3 with a scale of 0.5 is
        // stored as 1.5.
        f->heights.push_back(h * scale);
    }
    // The number of heights is compared with columns x rows only here, after scaling, so a product
    // that overflowed to infinity is refused too.
    error = validate_height_field(*f);
    return error.empty() ? f : nullptr;
}
}  // namespace

FPS_REGISTER_ASSET_TYPE(Mesh, parse_mesh)
FPS_REGISTER_ASSET_TYPE(HeightField, parse_height_field)

}  // namespace fps
