// The two stand-alone scene scripts, each in its fixture scene: the colour-cube test and the
// navigation patrol.

#include "support/engine_fixture.h"
#include "support/test_assets.h"

#include "platform/data/assets.h"
#include "platform/data/scene_file.h"
#include "platform/navigation/navigation.h"
#include "platform/render/render_state.h"
#include "platform/ui/input.h"
#include "tutorial/new_ai.h"
#include "tutorial/zorvane_test.h"

#include <fstream>
#include <set>
#include <sstream>

namespace fps::test {
namespace {

const std::string kFolder = std::string(FPS_TEST_FIXTURES) + "/tutorial";

// A failed ASSERT returns from this helper only. SetUp then carries on, and its own null check on
// the script is what ends it.
void load_fixture(Scene& scene, const std::string& name) {
    std::ifstream in(kFolder + "/" + name);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> problems;
    ASSERT_TRUE(load_scene_text(scene, text.str(), "tutorial/" + name, problems))
        << ::testing::PrintToString(problems);
}

// Loads the colour-cube scene with the asset root pointed at the fixture folder. Tests read the
// script's drawn numbers, step time, and compare the cubes' material colours with what those
// numbers stand for.
class ColourCubesTest : public EngineTest {
protected:
    void SetUp() override {
        load_fixture(scene(), "colour_cubes.json");
        script = find_object_of_type<ZorvaneTest>();
        ASSERT_NE(script, nullptr);
    }
    // Collects the cubes still in the scene, in number order. Once a cube has been removed, a
    // position in this list no longer has to match the cube's number.
    std::vector<GameObject*> cubes() const {
        std::vector<GameObject*> out;
        for (int i = 1; i <= 9; ++i)
            if (GameObject* c = scene_find("Cubes/Cube" + std::to_string(i))) out.push_back(c);
        return out;
    }
    // Goes through Engine::current() because the fixture's scene() is not const and this method
    // is.
    GameObject* scene_find(const std::string& path) const {
        return Engine::current().scene().find_by_path(path);
    }
    static Color colour(GameObject* cube) { return cube->get_component<MeshRenderer>()->material()->color(); }
    // Index i belongs to Cube(i + 1), so index 0 is Cube1 and index 8 is Cube9.
    std::vector<int> numbers() const {
        return {
            script->RandomColorNumberCube1, script->RandomColorNumberCube2, script->RandomColorNumberCube3,
            script->RandomColorNumberCube4, script->RandomColorNumberCube5, script->RandomColorNumberCube6,
            script->RandomColorNumberCube7, script->RandomColorNumberCube8, script->RandomColorNumberCube9};
    }
    // Steps until the next colour change has been shown (the numbers drawn a second earlier).
    std::vector<int> next_change() {
        // The copy has to be taken before time moves on: a second later the fields may already
        // hold the draw for the change after this one.
        const std::vector<int> shown = numbers();
        advance(1.0);
        return shown;
    }

    // Built before SetUp runs, so assets named by the fixture scene resolve under kFolder from the
    // first load.
    AssetRootScope assets_{kFolder};
    ZorvaneTest* script = nullptr;
    InputSource keys{InputDevice::Desktop};
};

TEST_F(ColourCubesTest, TheColourNumbersAreRedGreenBlueAndYellowWithNoAlpha) {
    const struct {
        int number;
        Color colour;
    } table[] = {{0, {1, 0, 0, 0}}, {1, {0, 1, 0, 0}}, {2, {0, 0, 1, 0}}, {3, {1, 1, 0, 0}}};
    for (const auto& row : table) {
        const Color c = ZorvaneTest::colour_of(row.number);
        EXPECT_EQ(c.r, row.colour.r) << row.number;
        EXPECT_EQ(c.g, row.colour.g) << row.number;
        EXPECT_EQ(c.b, row.colour.b) << row.number;
        EXPECT_EQ(c.a, row.colour.a) << row.number;
    }
}

TEST_F(ColourCubesTest, CubesTakeTheirDrawnColourOnceASecondAndEveryNumberComesUp) {
    step();
    for (GameObject* c : cubes()) EXPECT_EQ(colour(c).g, 1) << "unchanged (white) before the first second";
    std::set<int> seen;
    // Six changes of nine cubes show 54 numbers. If the four are equally likely, the chance that
    // one of them is missing is below one in a million.
    for (int change = 0; change < 6; ++change) {
        const std::vector<int> drawn = next_change();
        const std::vector<GameObject*> c = cubes();
        // No cube is removed in this test, so position i in the list and in the drawn numbers
        // means the same cube.
        for (std::size_t i = 0; i < c.size(); ++i) {
            ASSERT_GE(drawn[i], 0);
            ASSERT_LE(drawn[i], 3);
            const Color want = ZorvaneTest::colour_of(drawn[i]);
            EXPECT_EQ(colour(c[i]).r, want.r) << c[i]->name();
            EXPECT_EQ(colour(c[i]).g, want.g) << c[i]->name();
            EXPECT_EQ(colour(c[i]).b, want.b) << c[i]->name();
            seen.insert(drawn[i]);
        }
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3})) << "yellow (3) is drawn too";
}

TEST_F(ColourCubesTest, RightArrowRemovesExactlyTheBlueCubes) {
    step();
    // 1.05 s is 63 frames, just past the first change at one second. That leaves nearly a second
    // in which the colours set by hand are not painted over.
    advance(1.05);
    // Make the picture known: cubes 2 and 5 blue, the rest green.
    for (GameObject* c : cubes()) c->get_component<MeshRenderer>()->material()->set_color(Color(0, 1, 0, 0));
    // One blue cube has alpha 0.5 and the other 0. Both have to go, so a match that included alpha
    // would leave one behind.
    scene_find("Cubes/Cube2")->get_component<MeshRenderer>()->material()->set_color(Color(0, 0, 1, 0.5f));
    scene_find("Cubes/Cube5")->get_component<MeshRenderer>()->material()->set_color(Color(0, 0, 1, 0));
    keys.tap_key("RightArrow");
    step(2);
    EXPECT_EQ(cubes().size(), 7u) << "alpha is not tested";
    EXPECT_EQ(scene_find("Cubes/Cube2"), nullptr);
    EXPECT_EQ(scene_find("Cubes/Cube5"), nullptr);

    keys.tap_key("RightArrow");  // no blue left
    step(2);
    EXPECT_EQ(cubes().size(), 7u);
    // The run itself is the check here: an error logged about a removed cube would fail the test
    // in TearDown.
    advance(2.0);  // later colour changes skip the removed cubes
}

TEST_F(ColourCubesTest, LeftArrowPaintsAllRedUntilTheNextChangeAndBothKeysRemoveBlueFirst) {
    step();
    advance(1.05);
    for (GameObject* c : cubes()) c->get_component<MeshRenderer>()->material()->set_color(Color(0, 1, 0, 0));
    scene_find("Cubes/Cube9")->get_component<MeshRenderer>()->material()->set_color(Color(0, 0, 1, 0));
    // Both taps come before the single step, so the script meets them in the same frame. If it
    // painted first, Cube9 would turn red, no longer match blue, and nine cubes would remain.
    keys.tap_key("RightArrow");
    keys.tap_key("LeftArrow");
    step();
    ASSERT_EQ(cubes().size(), 8u) << "the blue cube went first";
    for (GameObject* c : cubes()) {
        EXPECT_EQ(colour(c).r, 1);
        EXPECT_EQ(colour(c).g, 0);
        EXPECT_EQ(colour(c).b, 0);
    }
    // Painting the cubes red leaves the drawn numbers alone, so they still tell what the next
    // change will show.
    const std::vector<int> drawn = numbers();
    advance(1.0);  // at most a second later the drawn colours come back
    const std::vector<GameObject*> c = cubes();
    for (std::size_t i = 0; i < c.size(); ++i) {
        // Takes the index from the name, because a removed cube shifts list positions: "Cube7"
        // ends in '7', and '7' - '1' is 6. This reads one digit, which is enough for cubes 1 to 9.
        const int index = c[i]->name().back() - '1';
        EXPECT_EQ(colour(c[i]).g, ZorvaneTest::colour_of(drawn[static_cast<std::size_t>(index)]).g)
            << c[i]->name();
    }
}

// Loads the patrol scene and finds the script and the agent beside it. Tests that need other
// points change them before their first step, so that the script starts with the changed set.
class PatrolTest : public EngineTest {
protected:
    void SetUp() override {
        load_fixture(scene(), "patrol.json");
        patrol = find_object_of_type<NewAI>();
        ASSERT_NE(patrol, nullptr);
        agent = patrol->get_component<NavMeshAgent>();
    }
    GameObject* point(const char* name) { return scene().find_by_path(std::string("Points/") + name); }

    NewAI* patrol = nullptr;
    NavMeshAgent* agent = nullptr;
};

TEST_F(PatrolTest, FarFromTheFirstPointItWalksThereAndNoFurther) {
    step();
    EXPECT_FALSE(agent->auto_braking());
    // DestPoint is already 1 while the agent walks to P1: it is the index of the point to hand out
    // next, not of the current one.
    EXPECT_EQ(patrol->DestPoint, 1);
    EXPECT_EQ(agent->destination(), point("P1")->position());
    ASSERT_TRUE(run_until(
        [&] { return distance(patrol->game_object().position(), point("P1")->position()) < 0.3f; }, 10));
    advance(3.0);
    EXPECT_EQ(agent->destination(), point("P1")->position()) << "the 0.3-s check does not repeat";
    EXPECT_EQ(patrol->DestPoint, 1);
    // The limit is wider than the 0.3 used for arrival, since without auto braking the agent need
    // not settle where the wait ended.
    EXPECT_LT(distance(patrol->game_object().position(), point("P1")->position()), 0.5f);
}

TEST_F(PatrolTest, NearTheFirstPointItIsStoppedAndGivenTheSecond) {
    point("P1")->set_position({1, 0, 0});
    step();
    // 21 frames, just past the 0.3-s check, which falls at 18 frames.
    advance(0.35);
    EXPECT_EQ(agent->speed(), 0);
    EXPECT_EQ(agent->acceleration(), 300);
    EXPECT_EQ(agent->destination(), point("P2")->position());
    EXPECT_EQ(patrol->DestPoint, 2);
    const Vec3 at = patrol->game_object().position();
    advance(2.0);
    EXPECT_LT(distance(patrol->game_object().position(), at), 0.05f) << "speed 0: it stands";
}

TEST_F(PatrolTest, WithNoPointsTheAgentStaysWhereItIs) {
    // Emptied before the first step, so the script never sees a point; DestPoint then has to stay
    // 0.
    patrol->Points.clear();
    const Vec3 at = patrol->game_object().position();
    step();
    advance(2.0);
    EXPECT_EQ(patrol->DestPoint, 0);
    EXPECT_FALSE(agent->has_path());
    EXPECT_LT(distance(patrol->game_object().position(), at), 0.05f);
}

}  // namespace
}  // namespace fps::test
