#pragma once
// Level three's mission board: a trigger cylinder in the camp. While the notebook, the documents
// and the hostage are not all done, entering it opens the mission tasks page with each task
// coloured done or open; once they are, a door check every 2 s opens its door and points an
// indicator at it, and the next entry opens the way to the general's point.

#include "platform/core/core.h"

namespace fps {

class Text;

class ThirdLevelEnemyGeneralTrigger : public Component {
public:
    Ref<GameObject> ThirdLevelSceneManagerObj;
    Ref<GameObject> ThirdLevelCinematicManagerObj;
    Ref<GameObject> Door;
    Ref<GameObject> MissionTasksPage;
    Ref<Text> LaptopText;
    Ref<Text> DocumentsText;
    Ref<Text> HostageText;
    Ref<Text> KillEnemiesText;
    Ref<GameObject> TargetIndicatorUI;
    Ref<GameObject> EnemyGeneralPoint;
    bool DoForOnce = true;
    bool DoForOnce2 = true;

    // The page's task colours.
    static constexpr Color kDone{0, 1, 0, 1};
    static constexpr Color kOpen{0, 0, 0, 1};
    // The kill line is done at exactly this many dead.
    static constexpr int kKillTaskCount = 25;

    void start() override;
    void on_trigger_enter(Collider& other) override;

    void CloseMissionTasksPage();
    Routine Wait();  // the door check, every 2 s

    static void reflect(TypeBuilder<ThirdLevelEnemyGeneralTrigger>& t);

private:
    bool tasks_done();
    void open_way();
    void show_tasks_page();
};

}  // namespace fps
