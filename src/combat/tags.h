#pragma once
// Tags of objects that the player's guns, the kill camera, the slow-motion bullets and the story
// soldiers find or test, spelt as the scenes and prefabs write them. The zombie mode and the
// levels share the overlay, the gun's objects and the drone's tag through here.

#include "progress/tags.h"

namespace fps::tags {

inline constexpr char BloodScreen[] = "BloodScreen";              // the red hurt overlay (an Image)
inline constexpr char GunUpgradeManager[] = "GunUpgradeManager";  // the player's gun (GunUpgradeManager)
inline constexpr char EnergyBar[] = "EnergyBar";                  // the sprint energy bar (an Image)
inline constexpr char HitRawImage[] = "HitRawImage";              // the hit marker (an Animator)

// Surfaces a shot tells apart by the tag of the collider it meets.
inline constexpr char Head[] = "Head";                    // a zombie's head collider
inline constexpr char ZombieForeArm[] = "ZombieForeArm";  // a zombie's fore-arm colliders
inline constexpr char Drone[] = "Drone";                  // a zombie-mode drone's collider
inline constexpr char Water[] = "Water";                  // water the guns splash in
inline constexpr char Bottle[] = "Bottle";                // a tutorial bottle (BottleTarget)
inline constexpr char Glass[] = "Glass";                  // a window pane
inline constexpr char Metal[] = "Metal";                  // metal that sparks

// Level three's kill camera and slow-motion bullets.
inline constexpr char ThirdLevelCharacter[] =
    "ThirdLevelCharacter";  // the player's gun (FPSCharacterController)
inline constexpr char ThirdLevelSMCamera[] = "ThirdLevelSMCamera";  // the slow-motion bullet's camera
inline constexpr char ThirdLevelBullet[] = "ThirdLevelBullet";      // the bullet the camera follows
inline constexpr char ThirdLevelEnemy[] = "ThirdLevelEnemy";        // a story soldier
inline constexpr char ThirdLevelEnemySM[] = "ThirdLevelEnemySM";    // a soldier the short kill shot hits
inline constexpr char ThirdLevelEnemySM2[] = "ThirdLevelEnemySM2";  // the soldier the long kill shot hits
inline constexpr char CinematicCube[] = "CinematicCube";  // the collider that starts the captor's cinematic
inline constexpr char ThirdLevelCinematicManagerCube[] = "ThirdLevelCinematicManagerCube";  // its manager
inline constexpr char HostageEnemy[] = "HostageEnemy";  // level five's commander holding a hostage

}  // namespace fps::tags
