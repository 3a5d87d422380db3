/*
 * Each builder returns the component it added rather than the object, so a collider can go
 * straight into body(), which puts a Rigidbody on the same object. The constructor fixes the
 * timing before a test body runs, and world() fetches the physics system from the scene current at
 * the time of the call. ContactLog is added to an object under test and turns the callbacks that
 * arrive during frames into plain strings that tests can count.
 */
#pragma once
// A small scene builder for the physics tests: frames of exactly one fixed step (0.02 s),
// colliders and bodies made in one line, and a component that writes contact callbacks down.

#include "platform/physics/character_controller.h"
#include "platform/physics/physics.h"
#include "support/engine_fixture.h"

#include <string>
#include <vector>

namespace fps::test {

// Writes "enter:Other" style lines for every contact callback its object receives.
class ContactLog : public Component {
public:
    // Lines are appended in callback order, so the vector also shows which event came first.
    std::vector<std::string> lines;
    std::vector<Collision> collisions;  // the enter callbacks' arguments
    void on_trigger_enter(Collider& other) override {
        lines.push_back("trigger_enter:" + other.game_object().name());
    }
    void on_trigger_stay(Collider& other) override {
        lines.push_back("trigger_stay:" + other.game_object().name());
    }
    void on_trigger_exit(Collider& other) override {
        lines.push_back("trigger_exit:" + other.game_object().name());
    }
    void on_collision_enter(const Collision& c) override {
        lines.push_back("collision_enter:" + c.game_object->name());
        collisions.push_back(c);
    }
    void on_collision_stay(const Collision& c) override {
        lines.push_back("collision_stay:" + c.game_object->name());
    }
    void on_collision_exit(const Collision& c) override {
        lines.push_back("collision_exit:" + c.game_object->name());
    }
    // Whole lines are compared, as in count("collision_enter:Floor"); a partial name finds
    // nothing. The comparison yields 0 or 1, which is added to n.
    int count(const std::string& line) const {
        int n = 0;
        for (const auto& l : lines) n += l == line;
        return n;
    }
};

class PhysicsTest : public EngineTest {
protected:
    PhysicsTest() {
        // The two values belong together: a test that changes one of them no longer gets one
        // physics step per frame.
        frame_dt = 0.02;
        engine().set_fixed_delta_time(0.02f);
    }

    PhysicsWorld& world() { return scene().system<PhysicsWorld>(); }

    GameObject* object(const std::string& name, Vec3 pos, GameObject* parent = nullptr) {
        GameObject* o = scene().create_object(name, parent);
        o->set_position(pos);
        return o;
    }
    // The size is the full edge length, not the half extent, as floor() relies on.
    BoxCollider* box(const std::string& name, Vec3 pos, Vec3 size, GameObject* parent = nullptr) {
        GameObject* o = object(name, pos, parent);
        auto* b = o->add_component<BoxCollider>();
        b->set_size(size);
        return b;
    }
    SphereCollider* sphere(const std::string& name, Vec3 pos, float radius, GameObject* parent = nullptr) {
        GameObject* o = object(name, pos, parent);
        auto* s = o->add_component<SphereCollider>();
        s->set_radius(radius);
        return s;
    }
    CapsuleCollider* capsule(const std::string& name, Vec3 pos, float radius, float height) {
        GameObject* o = object(name, pos);
        auto* c = o->add_component<CapsuleCollider>();
        c->set_radius(radius);
        c->set_height(height);
        return c;
    }
    Rigidbody* body(Component* on, float mass = 1.0f) {
        auto* rb = on->game_object().add_component<Rigidbody>();
        rb->set_mass(mass);
        return rb;
    }
    // A floor whose top is at y = 0.
    BoxCollider* floor(float half = 50) {
        // With half = 50 this is a 100 x 1 x 100 box centred at y = -0.5, so it spans y from -1 to
        // 0.
        return box("Floor", Vec3(0, -0.5f, 0), Vec3(2 * half, 1, 2 * half));
    }
};

}  // namespace fps::test
