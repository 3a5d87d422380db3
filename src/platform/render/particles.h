#pragma once
// Particle systems without drawing: a system knows whether it is playing, how far into its
// duration it is and how many particles are alive, which is what the game switches and reads.
// Systems run on scaled time (frame step 8), so they stand still at time scale 0.

#include "platform/core/component.h"
#include "platform/core/component_list.h"
#include "platform/core/scene.h"

#include <vector>

namespace fps {

class ParticleSystem : public Component {
public:
    static void reflect(TypeBuilder<ParticleSystem>& t);

    // ---- settings (scene data) --------------------------------------------------------------------
    float duration = 5;  // seconds of one cycle
    bool loop = true;    // a non-looping system stops by itself at the end of its duration
    bool play_on_awake = true;
    float start_lifetime = 5;  // seconds each particle lives
    float emission_rate = 0;   // particles per second while playing
    int max_particles = 1000;

    // ---- control ------------------------------------------------------------------------------------
    // Each call also reaches the systems on active descendants unless `with_children` is false.
    // A system on an inactive object is left alone, as the platform does.
    //
    // Starts from the beginning of the duration; resumes a paused system where it was; does
    // nothing to one that is playing.
    void play(bool with_children = true);
    // Ends emission; the particles alive fade out over their lifetimes unless `clear`.
    void stop(bool clear = false, bool with_children = true);
    // Freezes the cycle and the particles.
    void pause(bool with_children = true);
    void clear(bool with_children = true);
    // Adds `count` particles now, playing or not (up to max_particles).
    void emit(int count);

    bool is_playing() const { return playing_ && !paused_; }
    bool is_paused() const { return paused_; }
    // Stopped: neither playing nor paused.
    bool is_stopped() const { return !playing_ && !paused_; }
    // Seconds into the current cycle.
    float time() const { return time_; }
    int particle_count() const { return static_cast<int>(particles_.size()); }

    // ---- engine hooks -------------------------------------------------------------------------------
    void awake() override;
    void on_enable() override;
    void on_disable() override;
    // Frame step 8, by scaled time.
    void advance(float scaled_dt);

private:
    std::vector<ParticleSystem*> targets(bool with_children);
    void play_self();
    void add_particles(int count);

    bool playing_ = false;
    bool paused_ = false;
    float time_ = 0;
    double emit_carry_ = 0;
    std::vector<float> particles_;  // remaining lifetime of each particle
};

// A handle on the systems below an object (its own and its active descendants'): emit a count on
// every one, play them all, or stop and clear them all.
class ParticleGroup : public Component {
public:
    static void reflect(TypeBuilder<ParticleGroup>& t);

    void emit(int count);
    void play();
    // Stops every system of the group and, by default, clears its particles.
    void stop(bool clear = true);
    std::vector<ParticleSystem*> systems() const;
};

// Advances the scene's switched-on particle systems in frame step 8 (scaled time).
class ParticleSystems : public SceneSystem {
public:
    explicit ParticleSystems(Scene&) {}
    int order() const override { return 40; }
    void advance(float scaled_dt, float real_dt) override;
    void add(ParticleSystem* s) { systems_.add(s); }
    void remove(ParticleSystem* s) { systems_.remove(s); }

private:
    ComponentList<ParticleSystem> systems_;
};

}  // namespace fps
