/*
 * Checks that a missing reference is reported once for each component and field instead of on
 * every call. The tests attach the small component below to scene objects, call the report helpers
 * repeatedly and compare the captured lines. Destroyed objects need a simulation step before the
 * replacement or the stale reference is checked, so destroy and step come in pairs.
 */
#include "platform/core/missing_ref.h"

#include "support/engine_fixture.h"

#include <utility>
#include <vector>

using namespace fps;
using namespace fps::test;

namespace {

class Needy : public Component {
public:
    // The only real reference here; the other field names in the tests are plain text handed to
    // the report functions.
    Ref<GameObject> Target;
};

class MissingRefTest : public EngineTest {
protected:
    int lines_about(std::string_view needle) { return log().count(needle); }
};

}  // namespace

TEST_F(MissingRefTest, WarnsOncePerComponentAndField) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, const char*>> reports;  // (component, field)
        int lines;
    };
    const Case cases[] = {
        {"one field reported every frame", {{0, "Target"}, {0, "Target"}, {0, "Target"}}, 1},
        {"two fields of one component", {{0, "Target"}, {0, "Other"}, {0, "Target"}, {0, "Other"}}, 2},
        {"a second component of the same type and object", {{0, "Target"}, {1, "Target"}, {1, "Target"}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous case's lines so that each count starts from zero.
        log().clear();
        GameObject* o = scene().create_object(c.name);
        // Two components of one type on one object differ only in identity, so a record kept by
        // object, type and field name would wrongly silence the second.
        Needy* needy[2] = {o->add_component<Needy>(), o->add_component<Needy>()};
        for (auto [who, field] : c.reports) report_missing(*needy[who], field, "nothing is aimed at");
        EXPECT_EQ(lines_about("is not set; nothing is aimed at"), c.lines);
        for (const LogLine& line : log().lines()) EXPECT_EQ(line.level, LogLevel::Warning);
    }
}

TEST_F(MissingRefTest, LineNamesTheComponentTheFieldAndWhatIsSkipped) {
    GameObject* o = scene().create_object("Barrel", scene().create_object("World"));
    auto* needy = o->add_component<Needy>();
    EXPECT_TRUE(report_missing(*needy, "Fire", "the barrel does not burn"));
    // The return value tells whether a line was written: true the first time, false for the
    // repeat.
    EXPECT_FALSE(report_missing(*needy, "Fire", "the barrel does not burn"));
    ASSERT_EQ(log().lines().size(), 1u);
    EXPECT_EQ(log().lines()[0].text, needy->describe() + ": Fire is not set; the barrel does not burn");
    EXPECT_NE(log().lines()[0].text.find("'World/Barrel'"), std::string::npos);

    GameObject* holder = scene().create_object("Camera");
    // This form names the object that was searched, while the shorter one below speaks of the
    // component's own object.
    EXPECT_TRUE(report_missing_component(*needy, "Target", *holder, "Light", "no flare"));
    EXPECT_TRUE(log().contains(LogLevel::Warning, ": Target 'Camera' has no Light; no flare"));
    EXPECT_TRUE(report_missing_component(*needy, "AudioSource", "the explosion is silent"));
    EXPECT_TRUE(log().contains(LogLevel::Warning, ": no AudioSource on its object; the explosion is silent"));
}

TEST_F(MissingRefTest, ANewComponentInPlaceOfADestroyedOneWarnsAgain) {
    GameObject* o = scene().create_object("Gun");
    auto* first = o->add_component<Needy>();
    EXPECT_EQ(get_or_report(*first, first->Target, "Target", "the gun aims at nothing"), nullptr);
    destroy(first);
    step();
    auto* second = o->add_component<Needy>();
    EXPECT_EQ(get_or_report(*second, second->Target, "Target", "the gun aims at nothing"), nullptr);
    // One line from each component: the replacement matches the destroyed one in object, type and
    // field, yet still gets its own warning.
    EXPECT_EQ(lines_about("Target is not set; the gun aims at nothing"), 2);

    // A set reference reports nothing; one whose target went away says so.
    auto* third = o->add_component<Needy>();
    GameObject* aim = scene().create_object("Aim");
    third->Target = aim;
    log().clear();
    EXPECT_EQ(get_or_report(*third, third->Target, "Target", "the gun aims at nothing"), aim);
    EXPECT_TRUE(log().lines().empty());
    destroy(aim);
    step();
    // The reference was set once, so the wording changes from "is not set" to "was destroyed",
    // which points to a different cause.
    EXPECT_EQ(get_or_report(*third, third->Target, "Target", "the gun aims at nothing"), nullptr);
    EXPECT_TRUE(log().contains(LogLevel::Warning, "Target was destroyed; the gun aims at nothing"));
}

TEST_F(MissingRefTest, TheErrorLevelIsThereForWhatTheGameCannotGoOnWithout) {
    auto* needy = scene().create_object("Page")->add_component<Needy>();
    // Announced before the reports, since the line it names is logged at error level.
    expect_error("LoseCanvas is not set");
    report_missing(*needy, "LoseCanvas", "time stops with no page on screen", LogLevel::Error);
    // A higher level does not lift the once-only rule, so this repeat adds no line.
    report_missing(*needy, "LoseCanvas", "time stops with no page on screen", LogLevel::Error);
    EXPECT_EQ(lines_about("LoseCanvas is not set"), 1);
}
