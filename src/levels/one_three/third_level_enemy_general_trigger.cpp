/*
 * Guards the way to the general by polling two other components, the scene director and the
 * hostage cinematic, through tasks_done. The answer is used twice: Wait uses it on a timer to open
 * the door, on_trigger_enter on each entry of the player to choose between open_way and the tasks
 * page. DoForOnce and DoForOnce2 make the two openings happen once each, independently of one
 * another.
 */
#include "levels/one_three/third_level_enemy_general_trigger.h"

#include "levels/one_three/third_level_hostage_cinematic_manager.h"
#include "levels/one_three/third_level_scene_manager.h"
#include "levels/one_three/third_level_switches.h"
#include "platform/physics/physics.h"
#include "platform/render/render_state.h"
#include "platform/ui/ui.h"
#include "progress/progress_display.h"
#include "progress/tags.h"
#include "progress/ui_controller.h"

namespace fps {

namespace {

// Returns null both for an unset field and for an object without the component, and reports the
// two cases differently; skipped tells the reader what is left undone.
template <typename C>
C* component_on(const Component& owner, const Ref<GameObject>& field, const char* name, const char* type,
                const char* skipped) {
    GameObject* o = get_or_report(owner, field, name, skipped);
    if (!o) return nullptr;
    C* c = o->get_component<C>();
    if (!c) report_missing_component(owner, name, *o, type, skipped);
    return c;
}

void colour(const Ref<Text>& line, bool done) {
    if (Text* t = line.get())
        t->color = done ? ThirdLevelEnemyGeneralTrigger::kDone : ThirdLevelEnemyGeneralTrigger::kOpen;
}

}  // namespace

void ThirdLevelEnemyGeneralTrigger::start() {
    DoForOnce = DoForOnce2 = true;
    start_routine(Wait());
}

bool ThirdLevelEnemyGeneralTrigger::tasks_done() {
    static constexpr const char* kSkipped = "the tasks count as open";
    // Both lookups run before the test, so if both are broken both get reported. The kill count is
    // not asked for: 10 dead enemies with the other three tasks done still open the way.
    auto* director = component_on<ThirdLevelSceneManager>(
        *this, ThirdLevelSceneManagerObj, "ThirdLevelSceneManagerObj", "ThirdLevelSceneManager", kSkipped);
    auto* rescue = component_on<ThirdLevelHostageCinematicManager>(
        *this, ThirdLevelCinematicManagerObj, "ThirdLevelCinematicManagerObj",
        "ThirdLevelHostageCinematicManager", kSkipped);
    return director && rescue && rescue->HostageFree && director->NotebookTaken && director->DocumentsTaken;
}

Routine ThirdLevelEnemyGeneralTrigger::Wait() {
    for (;;) {
        co_await wait_seconds(2);
        // The loop goes on for good; DoForOnce keeps the door and the indicator from being handled
        // again two seconds later.
        if (tasks_done() && DoForOnce) {
            set_active_if_set(Door, false);
            if (auto* registry =
                    component_on<UIController>(*this, TargetIndicatorUI, "TargetIndicatorUI", "UIController",
                                               "no indicator points at the board"))
                registry->AddTargetIndicator6(&game_object());
            DoForOnce = false;
        }
    }
}

void ThirdLevelEnemyGeneralTrigger::on_trigger_enter(Collider& other) {
    if (!other.game_object().compare_tag(tags::Player)) return;
    if (tasks_done()) {
        // Nested and not joined with the test above: with &&, an entry after the way is open would
        // fall into the else and show the tasks page.
        if (DoForOnce2) open_way();
    } else {
        show_tasks_page();
    }
}

void ThirdLevelEnemyGeneralTrigger::open_way() {
    GameObject* point =
        get_or_report(*this, EnemyGeneralPoint, "EnemyGeneralPoint", "the way to the general stays shut");
    if (point) point->set_active(true);
    if (auto* registry = component_on<UIController>(*this, TargetIndicatorUI, "TargetIndicatorUI",
                                                    "UIController", "no indicator points at the general"))
        registry->AddTargetIndicator2(point);
    hide_indicator("TargetIndicator 6(Clone)");
    // The cylinder vanishes from view, but its object and trigger stay active, and so does the
    // loop in Wait.
    if (auto* mesh = get_component<MeshFilter>()) mesh->clear_mesh();
    DoForOnce2 = false;
}

void ThirdLevelEnemyGeneralTrigger::show_tasks_page() {
    set_active_if_set(MissionTasksPage, true);
    // Looked up without reports, since tasks_done has just reported the same gaps on this entry. A
    // missing component colours its lines as open.
    GameObject* holder = ThirdLevelSceneManagerObj.get();
    auto* director = holder ? holder->get_component<ThirdLevelSceneManager>() : nullptr;
    GameObject* point = ThirdLevelCinematicManagerObj.get();
    auto* rescue = point ? point->get_component<ThirdLevelHostageCinematicManager>() : nullptr;
    colour(LaptopText, director && director->NotebookTaken);
    colour(DocumentsText, director && director->DocumentsTaken);
    colour(HostageText, rescue && rescue->HostageFree);
    colour(KillEnemiesText, director && director->DeadEnemiesNumber == kKillTaskCount);
}

void ThirdLevelEnemyGeneralTrigger::CloseMissionTasksPage() {
    set_active_if_set(MissionTasksPage, false);
}

void ThirdLevelEnemyGeneralTrigger::reflect(TypeBuilder<ThirdLevelEnemyGeneralTrigger>& t) {
    FPS_FIELD(t, ThirdLevelSceneManagerObj);
    FPS_FIELD(t, ThirdLevelCinematicManagerObj);
    FPS_FIELD(t, Door);
    FPS_FIELD(t, MissionTasksPage);
    FPS_FIELD(t, LaptopText);
    FPS_FIELD(t, DocumentsText);
    FPS_FIELD(t, HostageText);
    FPS_FIELD(t, KillEnemiesText);
    FPS_FIELD(t, TargetIndicatorUI);
    FPS_FIELD(t, EnemyGeneralPoint);
    FPS_FIELD(t, DoForOnce);
    FPS_FIELD(t, DoForOnce2);
    FPS_METHOD(t, CloseMissionTasksPage);
    FPS_ROUTINE(t, Wait);
}
FPS_REGISTER_COMPONENT(ThirdLevelEnemyGeneralTrigger)

}  // namespace fps
