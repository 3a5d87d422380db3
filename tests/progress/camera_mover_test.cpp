// The pointer-driven free-look camera.

#include "support/engine_fixture.h"

#include "platform/data/scene_file.h"
#include "platform/ui/input.h"
#include "progress/camera_mover.h"

#include "platform/data/json.h"

#include <cmath>

namespace fps::test {
namespace {

class CameraMoverTest : public EngineTest {};

// A scene that points the mover at another object: the mover takes its own object anyway, so
// "Mouse X" turns it in place instead of swinging it around the other one.
TEST_F(CameraMoverTest, TurnsAboutItsOwnObjectWhateverTheSceneSays) {
    std::vector<std::string> problems;
    ASSERT_TRUE(load_scene_json(scene(), Json::parse(R"({"objects": [
        {"name": "Elsewhere", "transform": {"position": [10, 0, 0]}},
        {"name": "Camera", "transform": {"position": [3, 0, 0]},
         "components": [{"type": "CameraMover", "fields": {"player": "Elsewhere", "sensitivity": 90}}]}]})"),
                                "mover.json", problems));
    GameObject* camera = scene().find("Camera");
    ASSERT_NE(camera, nullptr);
    CameraMover* mover = camera->get_component<CameraMover>();
    EXPECT_EQ(mover->player.get(), camera);

    InputSource input(InputDevice::Desktop);
    input.add_axis_delta("Mouse X", 1);  // one frame of input
    step(2);
    const Vec3 at = camera->position();
    EXPECT_NEAR(at.x, 3, 1e-4);
    EXPECT_NEAR(at.z, 0, 1e-4);
    // It did turn: a quarter turn a frame about the vertical.
    const Vec3 forward = camera->forward();
    EXPECT_NEAR(std::abs(forward.x), 1, 1e-3);
}

}  // namespace
}  // namespace fps::test
