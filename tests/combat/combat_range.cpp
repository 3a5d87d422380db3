/*
 * Sets up the range through the engine fixture and reaches its guns by the kill camera's own
 * references, so the range has to be loaded before a gun is asked for. A kill-camera shot starts
 * from the gun in hand, feeds one ray hit to the gun's hit resolution and judges the outcome by
 * whether the scene holds more Bullet objects than before.
 */
#include "combat/combat_range.h"

#include "combat/bullet.h"
#include "combat/shot_resolution.h"
#include "platform/data/project_settings.h"
#include "platform/physics/physics.h"
#include "platform/services/prefs.h"

namespace fps::test {

void CombatRangeTest::load_combat_range(bool slow_motion) {
    apply_project_settings();
    // Written before the scene loads, so that components reading them as they start find them set.
    Prefs::set_float("FPSSensitivityValue", 2);
    Prefs::set_string("Rifle1Equip", "On");
    Prefs::set_string("Pistol1Equip", "On");
    ASSERT_NO_FATAL_FAILURE(load_fixture_scene("combat/combat_range.json"));
    if (!slow_motion) object("SlowMotion")->set_active(false);
    step();
}

GameObject* CombatRangeTest::object(const std::string& path) {
    // A wrong path records a failure but still returns null, and the caller goes on with it.
    GameObject* o = scene().find_by_path(path);
    EXPECT_NE(o, nullptr) << path;
    return o;
}

BulletTimeController* CombatRangeTest::kill_camera() {
    return object("KillCameraRig")->get_component<BulletTimeController>();
}

std::vector<FPSCharacterController*> CombatRangeTest::guns() {
    BulletTimeController* k = kill_camera();
    return {k->shootingControllerRifle1.get(),      k->shootingControllerRifle3.get(),
            k->shootingControllerSniperRifle.get(), k->shootingControllerPistol1.get(),
            k->shootingControllerPistol2.get(),     k->shootingControllerSMG.get()};
}

FPSCharacterController* CombatRangeTest::gun_in_hand() {
    for (FPSCharacterController* g : guns())
        if (g && g->is_active_and_enabled()) return g;
    return nullptr;
}

bool CombatRangeTest::kill_camera_shot(GameObject* part) {
    FPSCharacterController* g = gun_in_hand();
    EXPECT_NE(g, nullptr);
    if (!g || !part) return false;
    const GameObject* muzzle = g->bulletSpawnTransform.get();
    const Vec3 from = muzzle ? muzzle->position() : g->game_object().position();
    const auto hits = Physics::raycast_all(from, normalized(part->position() - from));
    // Hits on other colliders are skipped, so something standing between the muzzle and the part
    // does not stop the shot.
    for (const RaycastHit& h : hits) {
        if (h.game_object != part) continue;
        const int before = static_cast<int>(scene().find_objects_of_type<Bullet>().size());
        resolve_shot_hit(*g, h, [] { return 99; });
        return static_cast<int>(scene().find_objects_of_type<Bullet>().size()) > before;
    }
    ADD_FAILURE() << "no line from the muzzle to " << part->path();
    return false;
}

}  // namespace fps::test
