/*
 * Simulates how many particles are alive, not where they are: each particle is a single float
 * holding its remaining lifetime. awake corrects bad settings, enabling registers the system with
 * the scene's ParticleSystems, and that calls advance with scaled time to age particles and emit
 * new ones. Playback calls pick their systems through targets, while ParticleGroup forwards its
 * calls to the systems it finds among its object's children.
 */
#include "platform/render/particles.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"

#include <algorithm>
#include <cmath>

namespace fps {

void ParticleSystem::reflect(TypeBuilder<ParticleSystem>& t) {
    FPS_FIELD(t, duration);
    FPS_FIELD(t, loop);
    FPS_FIELD(t, play_on_awake);
    FPS_FIELD(t, start_lifetime);
    FPS_FIELD(t, emission_rate);
    FPS_FIELD(t, max_particles);
}
FPS_REGISTER_COMPONENT(ParticleSystem)

void ParticleGroup::reflect(TypeBuilder<ParticleGroup>&) {}
FPS_REGISTER_COMPONENT(ParticleGroup)

void ParticleSystem::awake() {
    auto bad = [&](const char* what, float v) {
        log_error("{}: {} {} must be greater than 0", describe(), what, v);
    };
    // Written as a negated comparison so that NaN, which fails every ordered comparison, is
    // replaced too.
    if (!(duration > 0)) {
        bad("duration", duration);
        duration = 5;
    }
    if (!(start_lifetime >= 0)) {
        log_error("{}: start lifetime {} must not be negative; using 0", describe(), start_lifetime);
        start_lifetime = 0;
    }
    if (!(emission_rate >= 0)) {
        log_error("{}: emission rate {} must not be negative; using 0", describe(), emission_rate);
        emission_rate = 0;
    }
    if (max_particles < 0) {
        log_error("{}: max particles {} must not be negative; using 0", describe(), max_particles);
        max_particles = 0;
    }
}

void ParticleSystem::on_enable() {
    scene().system<ParticleSystems>().add(this);
    // Starts this system alone; unlike play, it does not go through targets or reach children.
    if (play_on_awake) play_self();
}

void ParticleSystem::on_disable() {
    // A system switched off is reset, as the platform does; play on awake replays it later.
    playing_ = paused_ = false;
    time_ = 0;
    emit_carry_ = 0;
    particles_.clear();
    if (ParticleSystems* s = scene().find_system<ParticleSystems>()) s->remove(this);
}

std::vector<ParticleSystem*> ParticleSystem::targets(bool with_children) {
    if (!with_children)
        return live(*this) ? std::vector<ParticleSystem*>{this} : std::vector<ParticleSystem*>{};
    std::vector<ParticleSystem*> out;
    for (ParticleSystem* s : get_components_in_children<ParticleSystem>(false))
        if (live(*s)) out.push_back(s);
    return out;
}

void ParticleSystem::play_self() {
    // Leaving a pause keeps the cycle time and the emission carry. A system already playing is
    // left as it is, so calling play again does not restart it.
    if (paused_) {
        paused_ = false;
        return;
    }
    if (playing_) return;
    playing_ = true;
    time_ = 0;
    emit_carry_ = 0;
}

void ParticleSystem::play(bool with_children) {
    for (ParticleSystem* s : targets(with_children)) s->play_self();
}

void ParticleSystem::stop(bool clear_particles, bool with_children) {
    for (ParticleSystem* s : targets(with_children)) {
        s->playing_ = s->paused_ = false;
        s->time_ = 0;
        s->emit_carry_ = 0;
        // Without clearing, living particles fade out on their own, since advance ages them even
        // when nothing is playing.
        if (clear_particles) s->particles_.clear();
    }
}

void ParticleSystem::pause(bool with_children) {
    for (ParticleSystem* s : targets(with_children))
        if (s->playing_) s->paused_ = true;
}

void ParticleSystem::clear(bool with_children) {
    for (ParticleSystem* s : targets(with_children)) s->particles_.clear();
}

// count must not be negative, because the cast to size_t would turn it into a huge number; emit
// rejects such values. Particles over the limit are dropped: with a limit of 100 and 95 alive, a
// request for 20 adds 5.
void ParticleSystem::add_particles(int count) {
    const int room = std::max(0, max_particles - particle_count());
    const float life = start_lifetime > 0 ? start_lifetime : 0;
    particles_.insert(particles_.end(), static_cast<size_t>(std::min(count, room)), life);
}

void ParticleSystem::emit(int count) {
    if (count < 0) {
        log_error("{}: emit({}): the count must not be negative", describe(), count);
        return;
    }
    if (!live(*this)) return;
    add_particles(count);
}

void ParticleSystem::advance(float scaled_dt) {
    if (paused_ || !(scaled_dt > 0)) return;
    // Ageing comes before emission, so a new particle does not lose lifetime in the frame that
    // creates it.
    for (float& p : particles_) p -= scaled_dt;
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [](float p) { return p <= 0; }),
                     particles_.end());
    if (!playing_) return;
    const float before = time_;
    time_ += scaled_dt;
    float emitting = scaled_dt;
    if (!loop && !(time_ < duration)) {
        // The cycle ends inside this frame: emit only up to its end.
        emitting = std::max(0.0f, duration - before);
        playing_ = false;
        time_ = 0;
    } else if (loop && time_ >= duration) {
        // Wraps with the overshoot kept: 5.2 s in a 5 s cycle continues at 0.2.
        time_ = duration > 0 ? std::fmod(time_, duration) : 0;
    }
    if (emission_rate > 0) {
        // The fraction is carried between frames so that low rates still emit: at 10 per second
        // and 0.016 s frames, each frame adds 0.16, and the seventh reaches 1.12, emits one and
        // keeps 0.12.
        emit_carry_ += static_cast<double>(emission_rate) * emitting;
        const double whole = std::floor(emit_carry_);
        emit_carry_ -= whole;
        // The cap keeps the value within the range of int before the cast.
        add_particles(static_cast<int>(std::min(whole, 1e6)));
    }
}

// ---- groups ----------------------------------------------------------------------------------------------

std::vector<ParticleSystem*> ParticleGroup::systems() const {
    return get_components_in_children<ParticleSystem>(false);
}

void ParticleGroup::emit(int count) {
    // Checked here as well, so a bad count is logged once for the group and not once per system.
    if (count < 0) {
        log_error("{}: emit({}): the count must not be negative", describe(), count);
        return;
    }
    for (ParticleSystem* s : systems()) s->emit(count);
}

void ParticleGroup::play() {
    // systems() already includes nested ones, so each is told to act without its children;
    // otherwise nested systems would be visited repeatedly.
    for (ParticleSystem* s : systems()) s->play(false);
}

void ParticleGroup::stop(bool clear) {
    for (ParticleSystem* s : systems()) s->stop(clear, false);
}

// ---- the system
// --------------------------------------------------------------------------------------------

void ParticleSystems::advance(float scaled_dt, float) {
    systems_.for_each([scaled_dt](ParticleSystem& s) { s.advance(scaled_dt); });
}

}  // namespace fps
