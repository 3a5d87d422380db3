// Where the wave fighter walks: away from zombies that come close, to a spot that sees a target
// behind cover, or back towards where the fight began.

#include "app/scripted_player/player_inputs.h"
#include "app/scripted_player/wave_fight.h"
#include "platform/packages/first_person_controller.h"
#include "platform/physics/physics.h"

#include <algorithm>
#include <cmath>

namespace fps::scripted {

namespace {

// Of sixteen headings, the one whose point 3 m ahead stays farthest from every close zombie (a
// ring of them cancels any plain push) and has ground under it; beyond `roam` metres from home,
// each metre farther counts against a heading.
Vec3 away_from(const std::vector<Vec3>& close, Vec3 at, Vec3 home, float roam) {
    Vec3 away(0, 0, 0);
    float best = -1e9f;
    for (int i = 0; i < kHeadings; ++i) {
        const Vec3 heading = heading_at(i);
        const Vec3 ahead = at + heading * kStride;
        float clearance = 1e9f;
        for (const Vec3& z : close) clearance = std::min(clearance, flat_distance(ahead, z));
        const float from_home = std::hypot(ahead.x - home.x, ahead.z - home.z);
        // No heading off the edge of the ground.
        if (!ground_under(ahead)) continue;
        const float score = clearance - (from_home > roam ? 2.0f * (from_home - roam) : 0.0f);
        if (score > best) {
            best = score;
            away = heading;
        }
    }
    return away;
}

// The target is behind cover: the heading to a point 3 m ahead where the view meets it, not too
// far from home; else back home when the fight has strayed beyond `roam`.
Vec3 towards_sight(const Field& f, const Enemy& target, Vec3 home, Vec3 back, float roam) {
    Vec3 away = heading_to_sight(f.at, f.eye.y - f.at.y, target, [&](Vec3 ahead) {
        const float from_home = std::hypot(ahead.x - home.x, ahead.z - home.z);
        return 100 - std::max(0.0f, from_home - roam);
    });
    if (glm::length(away) < 1e-6f && glm::length(back) > roam) away = normalized(back);
    return away;
}

}  // namespace

void move(StepContext& c, const FightState& s, const Field& f) {
    const float keep_distance = s.options.keep_distance;
    const float roam = s.options.roam;
    const Vec3 home = s.home;
    Vec3 back = home - f.at;
    back.y = 0;
    std::vector<Vec3> close;
    for (const Enemy& e : f.enemies)
        if (!e.flies && flat_distance(e.object->position(), f.at) < keep_distance)
            close.push_back(e.object->position());
    Vec3 away(0, 0, 0);
    if (!close.empty())
        away = away_from(close, f.at, home, roam);
    else if (f.target && !sees(f.eye, *f.target))
        away = towards_sight(f, *f.target, home, back, roam);
    else if (glm::length(back) > roam)
        away = normalized(back);
    if (glm::length(away) > 1e-6f)
        walk_along(c, f.player->game_object(), normalized(away));
    else
        stop_walking(c);
}

}  // namespace fps::scripted
