/*
 * Names the saved entries for the selected tank and for the equipped guns, sights and silencers.
 * Each array's text equals its own identifier, so a key can be searched for by either. A mistyped
 * identifier fails to compile, whereas a mistyped literal would silently address another entry.
 * The arrays join the namespace fps::saved_key and are inline constexpr, so many sources can
 * include them and still share one definition.
 */
#pragma once
// Saved values (preference keys) of the player's guns that the menu writes and the levels and the
// zombie mode read, spelt exactly as prefs.json stores them.

#include "progress/saved_keys.h"

namespace fps::saved_key {

// The garage's selected tank ("On"/"Off"), which level two reads.
inline constexpr char AbramsBF3[] = "AbramsBF3";
// Each tank has an entry of its own, so the selection is spread over four values and not held in
// one.
inline constexpr char Merkava[] = "Merkava";
inline constexpr char T54[] = "T54";
inline constexpr char T90[] = "T90";

// The loadout: "On" for the equipped gun and attachments, which the levels' gun and the zombie mode read.
inline constexpr char Pistol1DefaultSightEquip[] = "Pistol1DefaultSightEquip";
// The gun's own entry stands apart from those of its attachments: Pistol1 has one for the gun,
// three for sights (the default one and two numbered) and three for silencers.
inline constexpr char Pistol1Equip[] = "Pistol1Equip";
inline constexpr char Pistol1Sight1Equip[] = "Pistol1Sight1Equip";
inline constexpr char Pistol1Sight2Equip[] = "Pistol1Sight2Equip";
inline constexpr char Pistol1Silencer1Equip[] = "Pistol1Silencer1Equip";
inline constexpr char Pistol1Silencer2Equip[] = "Pistol1Silencer2Equip";
inline constexpr char Pistol1Silencer3Equip[] = "Pistol1Silencer3Equip";
// Pistol2 has this single entry, with no key for a sight or silencer.
inline constexpr char Pistol2Equip[] = "Pistol2Equip";
inline constexpr char Rifle1DefaultSightEquip[] = "Rifle1DefaultSightEquip";
inline constexpr char Rifle1Equip[] = "Rifle1Equip";
inline constexpr char Rifle1Sight1Equip[] = "Rifle1Sight1Equip";
inline constexpr char Rifle1Sight2Equip[] = "Rifle1Sight2Equip";
inline constexpr char Rifle1Sight3Equip[] = "Rifle1Sight3Equip";
inline constexpr char Rifle1Sight4Equip[] = "Rifle1Sight4Equip";
inline constexpr char Rifle1Sight5Equip[] = "Rifle1Sight5Equip";
inline constexpr char Rifle1Sight6Equip[] = "Rifle1Sight6Equip";
inline constexpr char Rifle1Silencer1Equip[] = "Rifle1Silencer1Equip";
inline constexpr char Rifle1Silencer2Equip[] = "Rifle1Silencer2Equip";
inline constexpr char Rifle1Silencer3Equip[] = "Rifle1Silencer3Equip";
// The numbering goes from Rifle1 to Rifle3, so a loop that builds key names from a running index
// would ask for a Rifle2 that has no constant here.
inline constexpr char Rifle3DefaultSightEquip[] = "Rifle3DefaultSightEquip";
inline constexpr char Rifle3Equip[] = "Rifle3Equip";
inline constexpr char Rifle3Sight1Equip[] = "Rifle3Sight1Equip";
inline constexpr char Rifle3Sight2Equip[] = "Rifle3Sight2Equip";
inline constexpr char Rifle3Sight3Equip[] = "Rifle3Sight3Equip";
inline constexpr char Rifle3Sight4Equip[] = "Rifle3Sight4Equip";
inline constexpr char Rifle3Sight5Equip[] = "Rifle3Sight5Equip";
inline constexpr char Rifle3Sight6Equip[] = "Rifle3Sight6Equip";
inline constexpr char Rifle3Silencer1Equip[] = "Rifle3Silencer1Equip";
inline constexpr char Rifle3Silencer2Equip[] = "Rifle3Silencer2Equip";
inline constexpr char Rifle3Silencer3Equip[] = "Rifle3Silencer3Equip";
// The SMG has three numbered sights and two silencers, against six and three for each rifle.
inline constexpr char SMGDefaultSightEquip[] = "SMGDefaultSightEquip";
inline constexpr char SMGEquip[] = "SMGEquip";
inline constexpr char SMGSight1Equip[] = "SMGSight1Equip";
inline constexpr char SMGSight2Equip[] = "SMGSight2Equip";
inline constexpr char SMGSight3Equip[] = "SMGSight3Equip";
inline constexpr char SMGSilencer1Equip[] = "SMGSilencer1Equip";
inline constexpr char SMGSilencer2Equip[] = "SMGSilencer2Equip";
// The sniper rifle has no default-sight key, unlike Pistol1, the rifles and the SMG.
inline constexpr char SniperRifleEquip[] = "SniperRifleEquip";
inline constexpr char SniperRifleSight1Equip[] = "SniperRifleSight1Equip";
inline constexpr char SniperRifleSight2Equip[] = "SniperRifleSight2Equip";
inline constexpr char SniperRifleSight3Equip[] = "SniperRifleSight3Equip";
inline constexpr char SniperRifleSilencer1Equip[] = "SniperRifleSilencer1Equip";
inline constexpr char SniperRifleSilencer2Equip[] = "SniperRifleSilencer2Equip";
inline constexpr char SniperRifleSilencer3Equip[] = "SniperRifleSilencer3Equip";

}  // namespace fps::saved_key
