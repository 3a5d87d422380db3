/*
 * Builds a small scene around one gun: a floor, a player, an optional recoil object, a camera, a
 * HUD and the gun below the camera. The gun object is put together while inactive and switched on
 * last, so that its enabling code finds its references and numbers filled in. Pointers to the
 * parts stay in the fixture for the tests, and a test that builds again has to remove the old rig
 * first.
 */
#include "combat/gun_rig.h"

#include "platform/data/assets.h"
#include "platform/physics/physics.h"

namespace fps::test {

void GunRigTest::build(const Options& o) {
    Prefs::set_float("FPSSensitivityValue", 2);
    auto& assets = AssetDatabase::instance();

    GameObject* floor = scene().create_object("Floor");
    // The box is 1 m thick, so a centre at -0.5 puts its top at y = 0.
    floor->set_position({0, -0.5f, 0});
    floor->add_component<BoxCollider>()->set_size({100, 1, 100});

    player = scene().create_object("Player");
    player->set_position({0, 1, 0});
    player->set_tag("Player");
    capsule = player->add_component<CharacterController>();
    capsule->set_height(1.8f);
    controller = player->add_component<FirstPersonController>();

    GameObject* parent = player;
    // `recoil` is set on this path alone, so a test may read it only after asking for a recoil
    // parent. The camera and the gun hang below it and turn with its kicks.
    if (o.recoil_parent) {
        recoil = scene().create_object("Recoil", player);
        parent = recoil;
    }
    GameObject* cam = scene().create_object("Camera", parent);
    cam->set_local_position({0, 0.7f, 0});
    camera = cam->add_component<Camera>();
    camera->field_of_view = 50;

    GameObject* hud = scene().create_object("Hud");
    GameObject* text = scene().create_object("Bullets", hud);
    text->add_component<Text>();
    crouch_sprite = scene().create_object("CrouchSprite", hud);
    stand_sprite = scene().create_object("StandSprite", hud);
    // The HUD starts in the standing posture, to match the capsule's height of 1.8.
    crouch_sprite->set_active(false);
    for (int i = 0; i < 4; ++i) {
        // The names count from 1 and the array from 0, so images[0] is RawImage1.
        images[static_cast<size_t>(i)] = scene().create_object("RawImage" + std::to_string(i + 1), hud);
        images[static_cast<size_t>(i)]->add_component<Animator>()->set_controller(
            assets.load<AnimatorController>("animation/firing_image.controller.json"));
    }

    GameObject* gun_object = scene().create_object("Rifle1", cam);
    // Adding the gun component to an active object would enable it before the fields below are
    // set.
    gun_object->set_active(false);
    auto* animator = gun_object->add_component<Animator>();
    animator->set_controller(assets.load<AnimatorController>("animation/player_hands.controller.json"));
    audio = gun_object->add_component<AudioSource>();
    gun = gun_object->add_component<FPSCharacterController>();
    gun->Anim = animator;
    gun->CharacterMainCamera = cam;
    gun->FirstPersonControllerPlayer = player;
    gun->CrouchSprite = crouch_sprite;
    gun->StandSprite = stand_sprite;
    gun->RawImage1 = images[0];
    gun->RawImage2 = images[1];
    gun->RawImage3 = images[2];
    gun->RawImage4 = images[3];
    gun->GunSounds = {assets.load<AudioClip>("audio/rifle_shot.clip.json"),
                      assets.load<AudioClip>("audio/rifle_shot_2.clip.json")};
    gun->SilenceGunSounds = {assets.load<AudioClip>("audio/silenced_shot.clip.json")};
    gun->ReloadSounds = {assets.load<AudioClip>("audio/reload.clip.json")};
    gun->BulletsText = text->get_component<Text>();
    gun->MaxBulletsInMagazine = o.magazine;
    gun->CurrentBulletsInMagazine = o.loaded;
    gun->AllBulletsRemain = o.spare;
    gun->MaxBullets = o.max_spare;
    gun->ShootDelay = o.shoot_delay;
    gun->ReloadDelayTime = o.reload_time;
    // Without a recoil parent these fields keep their defaults, and the gun has nothing to turn.
    if (o.recoil_parent) {
        gun->RecoilCameraParent = recoil;
        gun->RecoilX = -2;
        gun->RecoilY = 1;
        gun->RecoilZ = 0.5f;
        gun->AimRecoilX = -1;
        gun->Snappiness = 6;
        gun->ReturnSpeed = 2;
    }
    gun_object->set_active(true);
    // One frame runs here, so tests begin with a gun that has already updated once.
    step();
}

}  // namespace fps::test
