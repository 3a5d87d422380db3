#include "levels/one_three/first_level_new_enemies_respawn.h"

#include "platform/data/content_check.h"
#include "progress/progress_display.h"

namespace fps {

void FirstLevelNewEnemiesRespawn::start() {
    set_active_if_set(Enemies, false);
    start_routine(EnemiesActiveDelay());
}

Routine FirstLevelNewEnemiesRespawn::EnemiesActiveDelay() {
    co_await wait_seconds(27);
    set_active_if_set(Enemies, true);
}

void FirstLevelNewEnemiesRespawn::reflect(TypeBuilder<FirstLevelNewEnemiesRespawn>& t) {
    FPS_FIELD(t, Enemies);
    FPS_ROUTINE(t, EnemiesActiveDelay);
}
FPS_REGISTER_COMPONENT(FirstLevelNewEnemiesRespawn)

namespace {
// The soldiers look the vitals object up when they start. A group authored active would start them
// in the scene's first frame, before this component switches it off and while the vitals object
// is still off, so that they would never find it.
[[maybe_unused]] const bool content_checks_registered = register_content_check<FirstLevelNewEnemiesRespawn>(
    [](const FirstLevelNewEnemiesRespawn& respawn, std::vector<std::string>& broken) {
        const GameObject* enemies = respawn.Enemies.get();
        if (!enemies)
            broken.emplace_back("Enemies: must be set to the soldiers' group");
        else if (enemies->active_self())
            broken.emplace_back("Enemies: '" + enemies->name() +
                                "' must be authored inactive, or its soldiers start before the opening holds "
                                "them back and find no vitals object");
    });
}  // namespace

}  // namespace fps
