#pragma once
// What the scripted player reads in the scene to decide what to press: the player, the hands in
// hand and their camera, the gun post's look, the objects a step is after and where to aim at
// them. Fields are read, never written.

#include "app/session_runner.h"
#include "platform/core/core.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace fps {
class Camera;
class FirstPersonController;
class MouseRotator;
class TankOrbitCamera;
}  // namespace fps

namespace fps::scripted {

// A one-of-a-kind object of the running scene (the run director, the player vitals, the kiosk,
// the category page), looked up once and then kept by handle in a step's state: the handle goes
// empty when its object goes, and an object switched off is looked up again. A fight asks for
// these every frame.
template <typename T>
class Kept {
public:
    T* get() {
        if (T* t = ref_.get(); t && t->enabled() && t->game_object().active_in_hierarchy()) return t;
        T* found = find_object_of_type<T>();
        ref_ = found;
        return found;
    }

private:
    Ref<T> ref_;
};

// The player on foot; none while the gun post is manned.
FirstPersonController* player();

// The weapon in hand, whichever hands class it is: the story and zombie-mode firearms, the zombie
// mode's own guns (shotgun, crossbow, grenade launcher) and the light hands (grenade, knife),
// which have no magazine and do not aim. The fields are read, never written.
struct HandsInHand {
    GameObject* object = nullptr;
    const int* magazine = nullptr;
    const int* capacity = nullptr;  // a full magazine
    const int* spare = nullptr;
    const bool* can_reload = nullptr;  // false while a reload runs
    const bool* aiming = nullptr;
    const bool* crouched = nullptr;
    const bool* bullets_remain = nullptr;  // the gun's own "may fire" flag for its rounds
    // The weapon says it is overheated and must cool before it fires on: a gun with a heat gauge
    // (the door minigun, the tank's machine gun) points this at its lock in hands_in_hand(), and
    // the fight lets go of fire while it reads true.
    const bool* overheated = nullptr;
    Ref<GameObject> camera;

    explicit operator bool() const { return object != nullptr; }
    bool has_magazine() const { return magazine != nullptr; }
};

HandsInHand hands_in_hand();
// "Rifle1 holds 12/60" and the like, for messages.
std::string gun_state(const HandsInHand& h);

// The camera the player looks through: the main camera, else the one of the hands in hand.
Camera* view_camera();
// The look the player turns now: a MouseRotator view that carries the view camera (the manned
// gun post, a scope, a gunner's seat, a drone's camera), else the first-person controller on foot.
// While the player drives, the orbit camera of the tank.
struct Look {
    FirstPersonController* on_foot = nullptr;
    MouseRotator* view = nullptr;
    TankOrbitCamera* orbit = nullptr;
    explicit operator bool() const { return on_foot || view || orbit; }
};
Look current_look();
// The orbit camera on the view camera while it drives a tank; none on foot.
TankOrbitCamera* driving();
// Whether the driven tank's turret stands on the point the screen centre meets (a tank without a
// turret aims with its hull: always).
bool gun_laid(const TankOrbitCamera& orbit);

// An active object by path, else any object by name.
GameObject* find_path(const std::string& path);
GameObject* find_descendant(GameObject& root, const std::string& name);
// What an aim_at or walk_to step is after: an object by path, or the nearest active object with
// a tag, optionally a child of it by name. `what` describes it for messages; a step value that is
// neither a path nor an object throws StepArgumentError.
GameObject* find_target(const StepContext& c, const Vec3& from, std::string& what);

// A living enemy a fight turns to: a zombie not yet down, a drone not yet destroyed, a soldier
// with health left, with the point the scripted player aims at.
struct Enemy {
    GameObject* object = nullptr;
    Vec3 aim{0, 0, 0};
    bool flies = false;
};
// Whether a ray from `eye` to the enemy's aim point meets the enemy before anything else.
bool sees(Vec3 eye, const Enemy& e);
// The enemy nearest to `eye` that it sees; the nearest of all when none is in sight (behind
// cover, it is the one to turn to).
const Enemy* nearest_in_sight(const std::vector<Enemy>& enemies, Vec3 eye);
float flat_distance(Vec3 a, Vec3 b);

// Headings on the ground a fighter weighs when it moves: kHeadings of them, kStride metres long.
constexpr int kHeadings = 16;
constexpr float kStride = 3;
Vec3 heading_at(int i);
bool ground_under(Vec3 ahead);
// Of the headings from `at` whose point kStride metres ahead has ground under it and sees the
// target from `eye_height` above, the one `score` rates highest (above 0); none (0, 0, 0) else.
Vec3 heading_to_sight(Vec3 at, float eye_height, const Enemy& target,
                      const std::function<float(Vec3 ahead)>& score);
// Where a fight stands, for a step that fails: "player at (x, y, z), Rifle1 holds 12/60; target
// "path" at (x, y, z); 2 <living>: "path" at (x, y, z), ...".
std::string where_the_fight_stands(Vec3 at, const HandsInHand& hands, const GameObject* target,
                                   const std::vector<Enemy>& enemies, std::string_view living);

// The point to aim at: the middle of the object's collider, else its position.
Vec3 aim_point(const GameObject& o);
bool is_or_under(const GameObject* hit, const GameObject* target);

}  // namespace fps::scripted
