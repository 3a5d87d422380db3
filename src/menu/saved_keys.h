/*
 * Gives the menu code one compile-time constant per stored value, so that a misspelt key fails to
 * build instead of silently reading another entry. Purchases are stored as "True", and choices as
 * "On" or "Off"; code that reads one kind must not test for the other kind's word. The constants
 * extend the fps::saved_key namespace, so a name must not clash with one from the included combat
 * header. Changing the text of a key cuts players off from what they saved under the old one.
 */
#pragma once
// Saved values (preference keys) only the main menu and its shops use, spelt exactly as
// prefs.json stores them.

#include "combat/saved_keys.h"

namespace fps::saved_key {

// Level selection and purchases.
inline constexpr char FirstLevelCinematicPageSelect[] = "FirstLevelCinematicPageSelect";
// Paired with FirstLevelCinematicPageSelect. The repaint reads this one second, so it wins if both
// are "On".
inline constexpr char FirstLevelNewPageSelect[] = "FirstLevelNewPageSelect";
inline constexpr char FourthLevelBought[] = "FourthLevelBought";
inline constexpr char ThirdLevelBought[] = "ThirdLevelBought";

// First-run flags and the follow reward.
inline constexpr char FirstTimeGunSelect[] = "FirstTimeGunSelect";
inline constexpr char FirstTimeTankSelect[] = "FirstTimeTankSelect";
inline constexpr char InstagramFollowRewardTaken[] = "InstagramFollowRewardTaken";

// The garage: tanks bought ("True"); the selected tank's keys are with the loadout's.
inline constexpr char MerkavaTankBought[] = "MerkavaTankBought";
// buy_tank sets a tank's bought key just before taking the coins and also sends the key's text as
// the analytics value, so a changed spelling would alter the reports too. AbramsBF3, the fourth
// tank select_tank knows, has no bought key in this group.
inline constexpr char T54TankBought[] = "T54TankBought";
inline constexpr char T90TankBought[] = "T90TankBought";

// The gun preview shown ("On"/"Off").
inline constexpr char Pistol1[] = "Pistol1";
// These say which gun is on view, not which is equipped; the equipped guns have separate keys
// ending in Equip. MainMenu::preview rewrites the whole set so that one is "On".
inline constexpr char Pistol2[] = "Pistol2";
inline constexpr char Rifle1[] = "Rifle1";
inline constexpr char Rifle2[] = "Rifle2";
inline constexpr char Rifle3[] = "Rifle3";
// The 1 belongs to the key here and in SniperRifle1, although the matching equip keys are SMGEquip
// and SniperRifleEquip. One name cannot be built from the other by adding a suffix.
inline constexpr char SMG1[] = "SMG1";
inline constexpr char SniperRifle1[] = "SniperRifle1";

// Guns and attachments bought ("True").
inline constexpr char Pistol1Sight1Bought[] = "Pistol1Sight1Bought";
// Attachments are bought one by one and apart from their gun. Buying one only enables its equip
// button; wearing it is stored under another key.
inline constexpr char Pistol1Sight2Bought[] = "Pistol1Sight2Bought";
inline constexpr char Pistol1Silencer1Bought[] = "Pistol1Silencer1Bought";
inline constexpr char Pistol1Silencer2Bought[] = "Pistol1Silencer2Bought";
inline constexpr char Pistol1Silencer3Bought[] = "Pistol1Silencer3Bought";
inline constexpr char Pistol2Bought[] = "Pistol2Bought";
inline constexpr char Rifle1Sight1Bought[] = "Rifle1Sight1Bought";
inline constexpr char Rifle1Sight2Bought[] = "Rifle1Sight2Bought";
inline constexpr char Rifle1Sight3Bought[] = "Rifle1Sight3Bought";
inline constexpr char Rifle1Sight4Bought[] = "Rifle1Sight4Bought";
inline constexpr char Rifle1Sight5Bought[] = "Rifle1Sight5Bought";
inline constexpr char Rifle1Sight6Bought[] = "Rifle1Sight6Bought";
inline constexpr char Rifle1Silencer1Bought[] = "Rifle1Silencer1Bought";
inline constexpr char Rifle1Silencer2Bought[] = "Rifle1Silencer2Bought";
inline constexpr char Rifle1Silencer3Bought[] = "Rifle1Silencer3Bought";
inline constexpr char Rifle3Bought[] = "Rifle3Bought";
inline constexpr char Rifle3Sight1Bought[] = "Rifle3Sight1Bought";
inline constexpr char Rifle3Sight2Bought[] = "Rifle3Sight2Bought";
inline constexpr char Rifle3Sight3Bought[] = "Rifle3Sight3Bought";
inline constexpr char Rifle3Sight4Bought[] = "Rifle3Sight4Bought";
inline constexpr char Rifle3Sight5Bought[] = "Rifle3Sight5Bought";
inline constexpr char Rifle3Sight6Bought[] = "Rifle3Sight6Bought";
inline constexpr char Rifle3Silencer1Bought[] = "Rifle3Silencer1Bought";
inline constexpr char Rifle3Silencer2Bought[] = "Rifle3Silencer2Bought";
inline constexpr char Rifle3Silencer3Bought[] = "Rifle3Silencer3Bought";
inline constexpr char SMGBought[] = "SMGBought";
inline constexpr char SMGSight1Bought[] = "SMGSight1Bought";
inline constexpr char SMGSight2Bought[] = "SMGSight2Bought";
inline constexpr char SMGSight3Bought[] = "SMGSight3Bought";
inline constexpr char SMGSilencer1Bought[] = "SMGSilencer1Bought";
inline constexpr char SMGSilencer2Bought[] = "SMGSilencer2Bought";
inline constexpr char SniperRifleBought[] = "SniperRifleBought";
// The sniper rifle's bought sights start at 2, so code must not assume that the numbers of a
// weapon run from 1 without gaps.
inline constexpr char SniperRifleSight2Bought[] = "SniperRifleSight2Bought";
inline constexpr char SniperRifleSight3Bought[] = "SniperRifleSight3Bought";
inline constexpr char SniperRifleSilencer1Bought[] = "SniperRifleSilencer1Bought";
inline constexpr char SniperRifleSilencer2Bought[] = "SniperRifleSilencer2Bought";
inline constexpr char SniperRifleSilencer3Bought[] = "SniperRifleSilencer3Bought";

// Attachment pages that may be shown ("On"/"Off").
inline constexpr char Pistol1SightsCanShow[] = "Pistol1SightsCanShow";
// In practice these keys decide who controls the attachment models on the preview gun.
// select_choice writes "Off" while an attachment is tried on, and close_sub_page writes "On" so
// that the repaint shows the equipped one again. Sights and silencers have separate keys, so
// trying one kind does not freeze the other.
inline constexpr char Pistol1SilencersCanShow[] = "Pistol1SilencersCanShow";
inline constexpr char Rifle1SightsCanShow[] = "Rifle1SightsCanShow";
inline constexpr char Rifle1SilencersCanShow[] = "Rifle1SilencersCanShow";
inline constexpr char Rifle2SightsCanShow[] = "Rifle2SightsCanShow";
inline constexpr char Rifle2SilencersCanShow[] = "Rifle2SilencersCanShow";
inline constexpr char Rifle3SightsCanShow[] = "Rifle3SightsCanShow";
inline constexpr char Rifle3SilencersCanShow[] = "Rifle3SilencersCanShow";
inline constexpr char SMGSightsCanShow[] = "SMGSightsCanShow";
inline constexpr char SMGSilencersCanShow[] = "SMGSilencersCanShow";
inline constexpr char SniperRifleSightsCanShow[] = "SniperRifleSightsCanShow";
inline constexpr char SniperRifleSilencersCanShow[] = "SniperRifleSilencersCanShow";

// The loadout the menu alone writes ("On"/"Off").
inline constexpr char Pistol1DefaultSilencerEquip[] = "Pistol1DefaultSilencerEquip";
// Rifle2 has no key of this kind here. equip_choice writes a none key only for groups that have
// one; elsewhere, no attachment means that every numbered key is "Off".
inline constexpr char Rifle1DefaultSilencerEquip[] = "Rifle1DefaultSilencerEquip";
// equipped_preview reads this as preview row 1 of the primary slot.
inline constexpr char Rifle2Equip[] = "Rifle2Equip";
// Within one kind at most one key should be "On". Nothing in the store enforces that; equip_choice
// keeps it by rewriting the whole group each time.
inline constexpr char Rifle2Sight1Equip[] = "Rifle2Sight1Equip";
inline constexpr char Rifle2Sight2Equip[] = "Rifle2Sight2Equip";
inline constexpr char Rifle2Sight3Equip[] = "Rifle2Sight3Equip";
inline constexpr char Rifle2Sight4Equip[] = "Rifle2Sight4Equip";
inline constexpr char Rifle2Sight5Equip[] = "Rifle2Sight5Equip";
inline constexpr char Rifle2Sight6Equip[] = "Rifle2Sight6Equip";
inline constexpr char Rifle2Silencer1Equip[] = "Rifle2Silencer1Equip";
inline constexpr char Rifle2Silencer2Equip[] = "Rifle2Silencer2Equip";
inline constexpr char Rifle2Silencer3Equip[] = "Rifle2Silencer3Equip";
inline constexpr char Rifle3DefaultSilencerEquip[] = "Rifle3DefaultSilencerEquip";
inline constexpr char SMGDefaultSilencerEquip[] = "SMGDefaultSilencerEquip";
inline constexpr char SniperRifleDefaultSilencerEquip[] = "SniperRifleDefaultSilencerEquip";

}  // namespace fps::saved_key
