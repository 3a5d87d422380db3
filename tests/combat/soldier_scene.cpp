#include "combat/soldier_scene.h"

#include "levels/one_three/first_level_new_enemy_bullet.h"
#include "platform/data/project_settings.h"
#include "platform/data/scene_file.h"
#include "platform/physics/physics.h"
#include "platform/services/prefs.h"
#include "platform/ui/ui.h"

#include <fmt/format.h>

namespace fps::test {

namespace {
// Writes the vector as a JSON array. The components must be finite, since JSON has no notation for
// infinity or NaN.
std::string vec(Vec3 v) {
    return fmt::format("[{}, {}, {}]", v.x, v.y, v.z);
}
}  // namespace

// Inserts `fields` unescaped after the Player entry, adding the comma only when there is something
// to add, so it must not begin or end with one. The static level one soldier gets no indicator
// field. The text ends exactly with the object's closing brace, and one test removes that brace to
// append children, so nothing may follow it.
std::string SoldierSceneTest::soldier(const std::string& name, Vec3 pos, float yaw, const std::string& fields,
                                      const std::string& prefab, const std::string& component) {
    return fmt::format(
        R"({{ "prefab": "{}", "name": "{}", "transform": {{ "position": {}, "rotation": [0, {}, 0] }},
        "overrides": {{ "": {{ "components": {{ "{}": {{ "fields": {{ "Player": "Target"{}{}{} }} }} }} }} }} }})",
        prefab, name, vec(pos), yaw, component,
        component == "FirstLevelNewEnemyStatic" ? "" : R"(, "TargetIndicatorArrowManager": "World")",
        fields.empty() ? "" : ", ", fields);
}

// The box is centred on `pos`: a 3 m high wall needs y = 1.5 to stand on the floor, whose top is
// at 0.
std::string SoldierSceneTest::wall(const std::string& name, Vec3 pos, Vec3 size) {
    return fmt::format(R"({{ "name": "{}", "transform": {{ "position": {} }},
        "components": [ {{ "type": "BoxCollider", "fields": {{ "size": {} }} }} ] }})",
                       name, vec(pos), vec(size));
}

// Pointers into the old scene are dead after this. The log is kept, so a test that counts lines
// per case has to clear it itself.
void SoldierSceneTest::reset() {
    engine().set_scene(nullptr);
    Time::set_time_scale(1);
}

void SoldierSceneTest::load_objects(const std::string& objects, Vec3 target, bool soldiers_fire,
                                    bool services) {
    // Without services, a block comment is opened before the gun and closed after the
    // player-vitals object, commas included, so the rest of the list stays valid. The loader must
    // therefore accept comments, and no text between the two marks may contain a closing one.
    apply_project_settings();
    const std::string text = fmt::format(R"({{ "objects": [
        {{ "name": "Ground", "components": [ {{ "type": "NavMeshStatic" }} ], "children": [
            {{ "name": "Floor", "layer": "TransparentFX", "transform": {{ "position": [0, -0.5, 0] }},
              "components": [ {{ "type": "BoxCollider", "fields": {{ "size": [80, 1, 80] }} }} ] }} ] }},
        {{ "name": "Target", "tag": "Player", "layer": "Player", "transform": {{ "position": {} }},
          "components": [ {{ "type": "BoxCollider", "fields": {{ "size": [0.6, 1.8, 0.6] }} }},
            {{ "type": "AudioSource", "fields": {{ "clip": "audio/rifle_shot.clip.json", "loop": true, "play_on_awake": false }} }} ] }},
        {{ "name": "Cam", "components": [ {{ "type": "Camera" }} ] }},
        {{ "name": "World", "components": [ {{ "type": "UIController", "fields": {{ "canvas": "HUD#Canvas", "MainCamera": "Cam#Camera",
            "TargetIndicatorPrefab": "Templates/Arrow" }} }} ] }},
        {{ "name": "Templates", "children": [ {{ "name": "Arrow", "active": false, "components": [ {{ "type": "RectTransform" }},
            {{ "type": "TargetIndicator", "fields": {{ "TargetIndicatorImage": "Templates/Arrow/Marker#Image",
               "OffScreenTargetIndicator": "Templates/Arrow/Edge#Image" }} }} ],
            "children": [ {{ "name": "Marker", "components": [ {{ "type": "Image" }} ] }},
                          {{ "name": "Edge", "active": false, "components": [ {{ "type": "Image" }} ] }} ] }} ] }},
        {}{{ "name": "Gun", "tag": "ThirdLevelCharacter",
          "components": [ {{ "type": "FPSCharacterController", "enabled": false, "fields": {{ "EnemiesCanShoot": {} }} }} ] }},
        {}{{ "name": "EndLoseManager", "tag": "EndLoseManager",
          "components": [ {{ "type": "EndLoseMenu", "fields": {{ "ThirdLevel": true, "BloodScreen": "HUD/BloodScreen",
              "EndCanvas": "HUD/EndCanvas", "LoseCanvas": "HUD/EndCanvas/LoseCanvas" }} }} ] }},{}
        {{ "name": "HUD", "components": [ {{ "type": "Canvas" }} ], "children": [
            {{ "name": "BloodScreen", "tag": "BloodScreen", "components": [ {{ "type": "Image", "fields": {{ "color": [1, 0, 0, 0] }} }} ] }},
            {{ "name": "EndCanvas", "active": false, "children": [ {{ "name": "LoseCanvas", "active": false }} ] }} ] }},
        {{ "name": "Director", "components": [ {{ "type": "ThirdLevelSceneManager" }} ] }}{}{}
    ] }})",
                                         vec(target), services ? "" : "/* ", soldiers_fire, "",
                                         services ? "" : " */", objects.empty() ? "" : ",\n", objects);
    // A reported problem fails the test even if loading succeeded. A mistyped field or reference
    // would otherwise only show later as odd soldier behaviour.
    std::vector<std::string> problems;
    ASSERT_TRUE(load_scene_text(scene(), text, "soldier_test.json", problems))
        << ::testing::PrintToString(problems);
    ASSERT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
    step();
}

void SoldierSceneTest::load_range() {
    apply_project_settings();
    Prefs::set_float("FPSSensitivityValue", 2);
    Prefs::set_string("Rifle1Equip", "On");
    Prefs::set_string("Pistol1Equip", "On");
    // A fatal failure inside a helper returns only from that helper. The macro stops here too, so
    // the loop below does not run on a scene that failed to load.
    ASSERT_NO_FATAL_FAILURE(load_fixture_scene("combat/soldier_range.json"));
    // The rig's guns carry no collider, and gunfire is heard through a collider whose object or
    // ancestor plays the sound: give each gun a small one on its own layer ("FPSPlayer").
    for (FPSCharacterController* g : scene().find_objects_of_type<FPSCharacterController>(true))
        g->game_object().add_component<SphereCollider>()->set_radius(0.1f);
    step();
}

// Null when the scene was loaded without services.
FPSCharacterController* SoldierSceneTest::gun() const {
    GameObject* g = find_object("Gun");
    return g ? g->get_component<FPSCharacterController>() : nullptr;
}

int SoldierSceneTest::bullets() const {
    return static_cast<int>(
        Engine::current().scene().find_objects_of_type<FirstLevelNewEnemyBullet>().size());
}

// Returns -1 for a missing overlay, which cannot be mistaken for the 0 of an overlay that shows no
// blood yet.
float SoldierSceneTest::blood_alpha() const {
    GameObject* blood = find_with_tag("BloodScreen");
    return blood ? blood->get_component<Image>()->color.a : -1;
}

}  // namespace fps::test
