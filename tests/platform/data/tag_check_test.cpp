#include "platform/data/content_validation.h"

#include "support/engine_fixture.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

using namespace fps;
using namespace fps::test;

namespace {

// Needs an object tagged "Beacon" and can do without one tagged "Lamp".
class TagSeeker : public Component {
public:
    Ref<GameObject> Spawn;
    static void reflect(TypeBuilder<TagSeeker>& t) {
        t.looks_up_tag("Beacon").may_look_up_tag("Lamp");
        FPS_FIELD(t, Spawn);
    }
};
FPS_REGISTER_COMPONENT(TagSeeker)

class TagCheckTest : public EngineTest {};

}  // namespace

TEST_F(TagCheckTest, ASceneLackingALookedUpTagIsReportedOncePerTypeAndTag) {
    std::vector<std::string> problems;
    EXPECT_FALSE(validate_all_content(problems, std::string(FPS_TEST_FIXTURES) + "/data/tags"));
    Layers::reset();
    // The needed tag is a problem of the one scene without it; the tagged scene (whose objects
    // are off or only a prefab the scene copies), the scene without a seeker and the seeker's
    // prefab checked on its own give none.
    EXPECT_THAT(problems,
                ::testing::ElementsAre("scenes/lacking.json: World/Seeker: TagSeeker: looks up the tag "
                                       "\"Beacon\" and no object of the scene carries it"));
    // The optional one is a warning of the same scene only.
    EXPECT_EQ(log().count("looks up the tag"), 1);
    EXPECT_TRUE(
        log().contains(LogLevel::Warning,
                       "scenes/lacking.json: World/Seeker: TagSeeker: looks up the tag \"Lamp\" and no "
                       "object of the scene carries it; it does without"));
}
