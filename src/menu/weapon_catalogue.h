/*
 * Constant rows tie stored keys and handler names to members of the menu, so one generic routine
 * can serve many buttons by walking a table. Members are named through pointers to members, which
 * need a MainMenu instance before they reach an object. The tables also point at each other by row
 * number: kCategories into kPreviews, kWeapons and kChoiceRefs into kGroups, and kTanks into
 * itself. Row order is therefore data, and a row inserted in the middle shifts every number that
 * refers past it. choice_of turns a ChoiceRef into the Choice it stands for. Nothing here changes
 * at run time.
 */
#pragma once
// The weapon catalogue and the garage: every gun, attachment and tank the menu shows, sells and
// equips, with its stored keys, price, scene objects and handler names. The shops, the preview
// pages, the repaint and the start-up read these tables; the levels' loadout manager reads the
// same keys from the store.

#include "menu/main_menu.h"
#include "menu/saved_keys.h"

#include <array>
#include <cstddef>

namespace fps::catalogue {

using M = MainMenu;
using ObjectField = Ref<GameObject> M::*;

// Rows are filled by position, so the field order must match the initialisers in kTanks; swapping
// two fields of the same type would still compile and silently exchange their values. A free tank
// shows in several fields at once: the M1A2 row has price 0 and null for bought_key,
// first_buy_button, accept_button, buy_handler and accept_handler.
struct Tank {
    const char* name;
    // The key cannot be built from the name, since the M1A2 row uses AbramsBF3. One-hot means that
    // at most one of the four keys should be "On", so a change of selection concerns all the rows
    // and not just the chosen one.
    const char* key;         // selection key, "On"/"Off" one-hot
    // Test for null before using this as a key: a null pointer here means there is no purchase to
    // look up, which is different from a key whose value is missing in the store.
    const char* bought_key;  // null: free
    int price;
    // Each of these picks a field of a menu, as in menu.*tank.model, and holds no object itself.
    // Applying a null pointer to member is undefined behaviour, so the two buy buttons must be
    // tested first. The model, buttons_group and select_button are set in all four rows.
    ObjectField model, buttons_group, select_button, first_buy_button, accept_button;
    const char* select_handler;
    const char* next_handler;
    const char* previous_handler;
    const char* buy_handler;     // null: never sold
    const char* accept_handler;  // null: never sold
    // The links form a closed ring in both directions: from row 3 next is 0, and from row 0
    // previous is 3. For each row, kTanks[next].previous leads back to that row. A new tank must
    // be linked into both of its neighbours, or stepping one way would skip it.
    std::size_t next, previous;  // carousel neighbours (rows of kTanks)
};

// Something sold on the loadout page: a gun or an attachment.
struct SoldItem {
    // A gun goes by its own name, such as Rifle3, and an attachment by gun, kind and number run
    // together, such as Rifle1Sight2. What is missing from kSoldItems has no price and no bought
    // key: the guns Rifle1, Rifle2 and Pistol1, all Rifle2 attachments, and SniperRifleSight1. A
    // search by item must therefore allow for no match.
    const char* item;
    // The price belongs to the row and does not follow from the attachment number. Sight2 costs
    // 250 on Rifle1 but 1000 on the SniperRifle, and Silencer3 costs 400 on Rifle1 but 600 on the
    // SniperRifle.
    int price;
    // Unlike the key of the same name in Tank, this one is set in every row, because a free item
    // has no row here at all.
    const char* bought_key;
    const char* buy_handler;
    const char* accept_handler;
    // The equip_button is the same member that the item's Gun or Choice row names, so comparing
    // these pointers links a sale to what it unlocks. For example, &M::Rifle1Sight1Equip stands
    // both in the Rifle1Sight1 sale and in the first numbered choice of group 0. Keep both tables
    // on the same member when one is renamed.
    ObjectField buy_button, accept_button, equip_button;
    // Set in the first four rows, the guns, and null in the 33 attachment rows. The value is not
    // the item name: the Rifle3 row carries "Rifle3GunBought".
    const char* guns_bought;  // the "GunsBought" value of the purchase event; null: no event
};

// The slot does not follow the weapon's class as the menu pages do. The three rifles and the
// SniperRifle are Primary, while both pistols and the SMG are Secondary, so the SMG competes with
// the pistols for its place in the loadout.
enum class Slot { Primary, Secondary };
struct Gun {
    // The same text appears as Weapon::name and Group::weapon for the guns that take attachments.
    // Pistol2 has a row here but none in kWeapons or kGroups, so a lookup from a gun to its
    // attachments can come back empty. Compare the characters and not the pointers, because equal
    // literals need not share an address.
    const char* name;
    Slot slot;
    // This is a different key from Preview::key: Rifle1 has Rifle1Equip here and the plain Rifle1
    // key in kPreviews. One concerns the gun carried and the other the gun on display, so looking
    // at a gun and equipping it are recorded separately.
    const char* loadout_key;
    // The string is spelled "EquipedButton" while the member beside it is EquipButton. Treat it as
    // data and copy it exactly, since it cannot be derived from the member or from the gun's name.
    const char* equip_handler;
    ObjectField equip_button;
};

// None does not mean that there is nothing to preview. Its two rows still have a model and a
// category_page; they only lack a gun_page and a frame. In the other five rows both pointers are
// set, so testing the family and testing those pointers for null give the same answer.
enum class Family { Rifles, Pistols, None };  // which gun pages and frames a preview switches
struct Preview {
    // The last two keys are SniperRifle1 and SMG1, while kGuns calls those guns SniperRifle and
    // SMG. The row numbers differ as well: row 3 is Pistol1 here but the SniperRifle in kGuns. An
    // index into one table must not be used on the other.
    const char* key;
    const char* handler;
    ObjectField model;
    Family family;
    ObjectField gun_page, frame;  // null for the sniper rifle and the SMG
    // Repeated for each gun on the same page, so the page can be found from a preview without
    // searching kCategories. It must agree with Category::page: the row a category names in its
    // preview field carries that same page here.
    ObjectField category_page;
};

// Goes from a page button to the page and to the gun first displayed on it. The preview is a row
// number and not a pointer, so it keeps its meaning only while kPreviews keeps its order.
struct Category {
    const char* handler;
    ObjectField page;
    // The values 0, 3, 5 and 6 are the first rows of each page's run in kPreviews: three rifles,
    // two pistols, one sniper rifle and one SMG. Adding a fourth rifle at row 3 would push the
    // others down, and these values would have to become 0, 4, 6 and 7.
    std::size_t preview;  // row of kPreviews run after the page switch
};

// One entry of an attachment sub-page: a numbered attachment or the "none" choice.
struct Choice {
    // The null case occurs in three groups: the Rifle2 sights, the Rifle2 silencers and the
    // SniperRifle sights. There, having nothing equipped can only be told from all the numbered
    // keys. The unused Choice{} slots also have a null key, so null alone does not identify a
    // "none" entry; use the group's has_none_key and count.
    const char* key;  // null: the "none" choice of a group without a "none" key
    // Set for every real entry, including each "none" choice, and null only in the unused slots
    // that pad a group.
    ObjectField equip_button;
    // Null exactly where the "none" choice has no key, so the two go together in the present rows.
    // Every numbered choice in use has an entry.
    ObjectField list_entry;  // null where the group has no such entry
    // A "none" choice may still have a model. The Rifle1 and Rifle3 sight groups name a default
    // sight object here, so choosing "none" on those guns means showing that object and not simply
    // switching the others off. The other ten "none" choices are null.
    ObjectField model;       // null: nothing on the preview gun
    // Present even where list_entry is null: the Rifle2 "none" sight has
    // "Rifle2SightNoneSelectButton" but no entry to mark. Code run for this handler must therefore
    // test list_entry and model separately before it uses them.
    const char* select_handler;
    const char* equip_handler;
};

// Each weapon in kWeapons has one group of each kind, which gives twelve groups for six weapons. A
// weapon's name alone matches two groups, so a search needs the kind as well.
enum class Kind { Sight, Silencer };
struct Group {
    const char* weapon;
    Kind kind;
    // Held once per group and not once per weapon, so the sights and the silencers of one gun have
    // separate keys. Rifle1 uses Rifle1SightsCanShow for group 0 and Rifle1SilencersCanShow for
    // group 1.
    const char* can_show_key;
    // Must agree with none.key: it is true in the nine groups where that key is set and false in
    // rows 2, 3 and 6, where it is null. Change both together, or code that trusts the flag would
    // use a null key.
    bool has_none_key;
    // Kept apart from the numbered choices so that these can be indexed by the number in their
    // name less one: Sight1 is numbered[0] and Sight6 is numbered[5]. A loop over numbered does
    // not visit this entry, so it has to be handled separately.
    Choice none;
    // All groups share one type, so the array has room for the largest, the six sights of a rifle.
    // Smaller groups fill the rest with Choice{}, in which every pointer is null.
    std::array<Choice, 6> numbered;
    // Bounds every walk over numbered; numbered.size() is 6 for all groups and would run into the
    // empty slots. The SMG silencers have count 2, so numbered[0] and numbered[1] are real and the
    // other four are padding. Raise it when a padding slot is filled, or the new choice stays out
    // of reach. The "none" choice is not counted.
    std::size_t count;
};

// One row for each gun with attachments, joining its sub-pages to its two groups. Details of the
// single attachments stay in kGroups, but the two back lists name some of the same members again,
// so a new attachment may need an entry in both tables.
struct Weapon {
    const char* name;
    // All seven members, equip_button included, are set in every row, so they need no null test.
    // The equip_button is the same member as in the gun's kGuns row.
    ObjectField sights_button, silencers_button, sights_page, silencers_page, sights_models, silencers_models,
        equip_button;
    const char* sights_upgrade_handler;
    const char* silencers_upgrade_handler;
    // There are two openers but a single back handler. Its name mentions only sights, as in
    // "Rifle1SightsBackButton", yet back_models lists silencer objects too, so it serves both
    // sub-pages.
    const char* back_handler;
    // Look these numbers up and do not compute them from the weapon's row. Rifle1 to SniperRifle
    // do use twice the row and one more, but kGroups puts the SMG before Pistol1 and kWeapons does
    // the reverse: Pistol1, row 4, has groups 10 and 11, and SMG, row 5, has 8 and 9. The
    // sights_group must name a Sight group and silencers_group a Silencer group of the same
    // weapon.
    std::size_t sights_group, silencers_group;  // rows of kGroups
    // True only for Rifle1. For the other five weapons the opener leaves the selection to the rest
    // of its work.
    bool selects_equipped_sight;                // its sights opener selects the equipped sight's entry
    // In the present rows this holds every non-null model of the weapon's two groups, including a
    // default sight where there is one. Ten is the largest case: one default, six sights and three
    // silencers. An attachment model left out of this list would not be switched off on the way
    // back. The order is the row's own: Rifle1 begins with the default sight, while Rifle3 has it
    // after its sixth sight.
    std::array<ObjectField, 10> back_models;    // switched off by its back button, in order
    // Stops the walk before the null padding. Rifle2 has no default sight and so uses 9 of the 10
    // places; applying the tenth would dereference a null pointer to member.
    std::size_t back_model_count;
    // Written out because it does not follow from the group. Rifle1 lists sights 2 to 6 and the
    // "none" button, Rifle2 and Rifle3 list sights 2 to 6 only, and Pistol1 lists nothing.
    std::array<ObjectField, 6> back_sight_equips;  // sight equip buttons its back button switches off
    // May be 0, as for Pistol1, whose six places are all null; a loop up to this count then does
    // nothing.
    std::size_t back_sight_equip_count;
};

// A row of an entry handler: group and choice (0: "none", 1..: the numbered ones).
struct ChoiceRef {
    // The choice is one-based so that 0 is free to mean "none" in an unsigned type. ChoiceRef{0,
    // 1} is the first Rifle1 sight and ChoiceRef{1, 0} is that gun's "none" silencer. In
    // kChoiceRefs the groups follow the order of kWeapons, so 10 and 11 come before 8 and 9, and
    // each group lists its numbered choices before "none".
    std::size_t group, choice;
};

// clang-format off

inline constexpr std::array kTanks{
    Tank{"M1A2", saved_key::AbramsBF3, nullptr, 0, &M::M1A2TankObj, &M::TankM1A2ButtonsGroup, &M::TankM1A2SelectButton, nullptr, nullptr, "M1A2TankSelectButton", "M1A2TankNextButton", "M1A2TankPreviousButton", nullptr, nullptr, 1, 3},
    Tank{"T54", saved_key::T54, saved_key::T54TankBought, 1500, &M::T54TankObj, &M::TankT54ButtonsGroup, &M::TankT54SelectButton, &M::BuyT54FirstButton, &M::BuyT54Button, "T54TankSelectButton", "T54TankNextButton", "T54TankPreviousButton", "BuyT54Tank", "AcceptBuyT54Tank", 2, 0},
    Tank{"T90", saved_key::T90, saved_key::T90TankBought, 3000, &M::T90TankObj, &M::TankT90ButtonsGroup, &M::TankT90SelectButton, &M::BuyT90FirstButton, &M::BuyT90Button, "T90TankSelectButton", "T90TankNextButton", "T90TankPreviousButton", "BuyT90Tank", "AcceptBuyT90Tank", 3, 1},
    Tank{"Merkava", saved_key::Merkava, saved_key::MerkavaTankBought, 5000, &M::MerkavaTankObj, &M::TankMerkavaButtonsGroup, &M::TankMerkavaSelectButton, &M::BuyMerkavaFirstButton, &M::BuyMerkavaButton, "MerkavaTankSelectButton", "MerkavaTankNextButton", "MerkavaTankPreviousButton", "BuyMerkavaTank", "AcceptBuyMerkavaTank", 0, 2},
};

// The 37 items sold, in the order every step walks the accept buttons.
inline constexpr std::array kSoldItems{
    SoldItem{"Rifle3", 5000, saved_key::Rifle3Bought, "BuyRifle3", "AcceptBuyRifle3Button", &M::Rifle3BuyButton, &M::Rifle3BuyAcceptButton, &M::Rifle3EquipButton, "Rifle3GunBought"},
    SoldItem{"SniperRifle", 7500, saved_key::SniperRifleBought, "BuySniperRifle", "AcceptBuySniperRifleButton", &M::SniperRifleBuyButton, &M::SniperRifleBuyAcceptButton, &M::SniperRifleEquipButton, "SniperRifleGunBought"},
    SoldItem{"Pistol2", 4000, saved_key::Pistol2Bought, "BuyPistol2", "AcceptBuyPistol2Button", &M::Pistol2BuyButton, &M::Pistol2BuyAcceptButton, &M::Pistol2EquipButton, "Pistol2GunBought"},
    SoldItem{"SMG", 3000, saved_key::SMGBought, "BuySMG", "AcceptBuySMGButton", &M::SMGBuyButton, &M::SMGBuyAcceptButton, &M::SMGEquipButton, "SMGGunBought"},
    SoldItem{"Rifle1Sight1", 200, saved_key::Rifle1Sight1Bought, "BuyRifle1Sight1", "AcceptBuyRifle1Sight1Button", &M::Rifle1Sight1BuyButton, &M::Rifle1Sight1BuyAcceptButton, &M::Rifle1Sight1Equip, nullptr},
    SoldItem{"Rifle1Sight2", 250, saved_key::Rifle1Sight2Bought, "BuyRifle1Sight2", "AcceptBuyRifle1Sight2Button", &M::Rifle1Sight2BuyButton, &M::Rifle1Sight2BuyAcceptButton, &M::Rifle1Sight2Equip, nullptr},
    SoldItem{"Rifle1Sight3", 300, saved_key::Rifle1Sight3Bought, "BuyRifle1Sight3", "AcceptBuyRifle1Sight3Button", &M::Rifle1Sight3BuyButton, &M::Rifle1Sight3BuyAcceptButton, &M::Rifle1Sight3Equip, nullptr},
    SoldItem{"Rifle1Sight4", 350, saved_key::Rifle1Sight4Bought, "BuyRifle1Sight4", "AcceptBuyRifle1Sight4Button", &M::Rifle1Sight4BuyButton, &M::Rifle1Sight4BuyAcceptButton, &M::Rifle1Sight4Equip, nullptr},
    SoldItem{"Rifle1Sight5", 400, saved_key::Rifle1Sight5Bought, "BuyRifle1Sight5", "AcceptBuyRifle1Sight5Button", &M::Rifle1Sight5BuyButton, &M::Rifle1Sight5BuyAcceptButton, &M::Rifle1Sight5Equip, nullptr},
    SoldItem{"Rifle1Sight6", 500, saved_key::Rifle1Sight6Bought, "BuyRifle1Sight6", "AcceptBuyRifle1Sight6Button", &M::Rifle1Sight6BuyButton, &M::Rifle1Sight6BuyAcceptButton, &M::Rifle1Sight6Equip, nullptr},
    SoldItem{"Rifle1Silencer1", 200, saved_key::Rifle1Silencer1Bought, "BuyRifle1Silencer1", "AcceptBuyRifle1Silencer1Button", &M::Rifle1Silencer1BuyButton, &M::Rifle1Silencer1BuyAcceptButton, &M::Rifle1Silencer1Equip, nullptr},
    SoldItem{"Rifle1Silencer2", 300, saved_key::Rifle1Silencer2Bought, "BuyRifle1Silencer2", "AcceptBuyRifle1Silencer2Button", &M::Rifle1Silencer2BuyButton, &M::Rifle1Silencer2BuyAcceptButton, &M::Rifle1Silencer2Equip, nullptr},
    SoldItem{"Rifle1Silencer3", 400, saved_key::Rifle1Silencer3Bought, "BuyRifle1Silencer3", "AcceptBuyRifle1Silencer3Button", &M::Rifle1Silencer3BuyButton, &M::Rifle1Silencer3BuyAcceptButton, &M::Rifle1Silencer3Equip, nullptr},
    SoldItem{"Rifle3Sight1", 200, saved_key::Rifle3Sight1Bought, "BuyRifle3Sight1", "AcceptBuyRifle3Sight1Button", &M::Rifle3Sight1BuyButton, &M::Rifle3Sight1BuyAcceptButton, &M::Rifle3Sight1Equip, nullptr},
    SoldItem{"Rifle3Sight2", 250, saved_key::Rifle3Sight2Bought, "BuyRifle3Sight2", "AcceptBuyRifle3Sight2Button", &M::Rifle3Sight2BuyButton, &M::Rifle3Sight2BuyAcceptButton, &M::Rifle3Sight2Equip, nullptr},
    SoldItem{"Rifle3Sight3", 300, saved_key::Rifle3Sight3Bought, "BuyRifle3Sight3", "AcceptBuyRifle3Sight3Button", &M::Rifle3Sight3BuyButton, &M::Rifle3Sight3BuyAcceptButton, &M::Rifle3Sight3Equip, nullptr},
    SoldItem{"Rifle3Sight4", 350, saved_key::Rifle3Sight4Bought, "BuyRifle3Sight4", "AcceptBuyRifle3Sight4Button", &M::Rifle3Sight4BuyButton, &M::Rifle3Sight4BuyAcceptButton, &M::Rifle3Sight4Equip, nullptr},
    SoldItem{"Rifle3Sight5", 400, saved_key::Rifle3Sight5Bought, "BuyRifle3Sight5", "AcceptBuyRifle3Sight5Button", &M::Rifle3Sight5BuyButton, &M::Rifle3Sight5BuyAcceptButton, &M::Rifle3Sight5Equip, nullptr},
    SoldItem{"Rifle3Sight6", 500, saved_key::Rifle3Sight6Bought, "BuyRifle3Sight6", "AcceptBuyRifle3Sight6Button", &M::Rifle3Sight6BuyButton, &M::Rifle3Sight6BuyAcceptButton, &M::Rifle3Sight6Equip, nullptr},
    SoldItem{"Rifle3Silencer1", 200, saved_key::Rifle3Silencer1Bought, "BuyRifle3Silencer1", "AcceptBuyRifle3Silencer1Button", &M::Rifle3Silencer1BuyButton, &M::Rifle3Silencer1BuyAcceptButton, &M::Rifle3Silencer1Equip, nullptr},
    SoldItem{"Rifle3Silencer2", 300, saved_key::Rifle3Silencer2Bought, "BuyRifle3Silencer2", "AcceptBuyRifle3Silencer2Button", &M::Rifle3Silencer2BuyButton, &M::Rifle3Silencer2BuyAcceptButton, &M::Rifle3Silencer2Equip, nullptr},
    SoldItem{"Rifle3Silencer3", 400, saved_key::Rifle3Silencer3Bought, "BuyRifle3Silencer3", "AcceptBuyRifle3Silencer3Button", &M::Rifle3Silencer3BuyButton, &M::Rifle3Silencer3BuyAcceptButton, &M::Rifle3Silencer3Equip, nullptr},
    SoldItem{"SniperRifleSight2", 1000, saved_key::SniperRifleSight2Bought, "BuySniperRifleSight2", "AcceptBuySniperRifleSight2Button", &M::SniperRifleSight2BuyButton, &M::SniperRifleSight2BuyAcceptButton, &M::SniperRifleSight2Equip, nullptr},
    SoldItem{"SniperRifleSight3", 1500, saved_key::SniperRifleSight3Bought, "BuySniperRifleSight3", "AcceptBuySniperRifleSight3Button", &M::SniperRifleSight3BuyButton, &M::SniperRifleSight3BuyAcceptButton, &M::SniperRifleSight3Equip, nullptr},
    SoldItem{"SniperRifleSilencer1", 200, saved_key::SniperRifleSilencer1Bought, "BuySniperRifleSilencer1", "AcceptBuySniperRifleSilencer1Button", &M::SniperRifleSilencer1BuyButton, &M::SniperRifleSilencer1BuyAcceptButton, &M::SniperRifleSilencer1Equip, nullptr},
    SoldItem{"SniperRifleSilencer2", 400, saved_key::SniperRifleSilencer2Bought, "BuySniperRifleSilencer2", "AcceptBuySniperRifleSilencer2Button", &M::SniperRifleSilencer2BuyButton, &M::SniperRifleSilencer2BuyAcceptButton, &M::SniperRifleSilencer2Equip, nullptr},
    SoldItem{"SniperRifleSilencer3", 600, saved_key::SniperRifleSilencer3Bought, "BuySniperRifleSilencer3", "AcceptBuySniperRifleSilencer3Button", &M::SniperRifleSilencer3BuyButton, &M::SniperRifleSilencer3BuyAcceptButton, &M::SniperRifleSilencer3Equip, nullptr},
    SoldItem{"Pistol1Sight1", 200, saved_key::Pistol1Sight1Bought, "BuyPistol1Sight1", "AcceptBuyPistol1Sight1Button", &M::Pistol1Sight1BuyButton, &M::Pistol1Sight1BuyAcceptButton, &M::Pistol1Sight1Equip, nullptr},
    SoldItem{"Pistol1Sight2", 250, saved_key::Pistol1Sight2Bought, "BuyPistol1Sight2", "AcceptBuyPistol1Sight2Button", &M::Pistol1Sight2BuyButton, &M::Pistol1Sight2BuyAcceptButton, &M::Pistol1Sight2Equip, nullptr},
    SoldItem{"Pistol1Silencer1", 200, saved_key::Pistol1Silencer1Bought, "BuyPistol1Silencer1", "AcceptBuyPistol1Silencer1Button", &M::Pistol1Silencer1BuyButton, &M::Pistol1Silencer1BuyAcceptButton, &M::Pistol1Silencer1Equip, nullptr},
    SoldItem{"Pistol1Silencer2", 300, saved_key::Pistol1Silencer2Bought, "BuyPistol1Silencer2", "AcceptBuyPistol1Silencer2Button", &M::Pistol1Silencer2BuyButton, &M::Pistol1Silencer2BuyAcceptButton, &M::Pistol1Silencer2Equip, nullptr},
    SoldItem{"Pistol1Silencer3", 400, saved_key::Pistol1Silencer3Bought, "BuyPistol1Silencer3", "AcceptBuyPistol1Silencer3Button", &M::Pistol1Silencer3BuyButton, &M::Pistol1Silencer3BuyAcceptButton, &M::Pistol1Silencer3Equip, nullptr},
    SoldItem{"SMGSight1", 200, saved_key::SMGSight1Bought, "BuySMGSight1", "AcceptBuySMGSight1Button", &M::SMGSight1BuyButton, &M::SMGSight1BuyAcceptButton, &M::SMGSight1Equip, nullptr},
    SoldItem{"SMGSight2", 250, saved_key::SMGSight2Bought, "BuySMGSight2", "AcceptBuySMGSight2Button", &M::SMGSight2BuyButton, &M::SMGSight2BuyAcceptButton, &M::SMGSight2Equip, nullptr},
    SoldItem{"SMGSight3", 300, saved_key::SMGSight3Bought, "BuySMGSight3", "AcceptBuySMGSight3Button", &M::SMGSight3BuyButton, &M::SMGSight3BuyAcceptButton, &M::SMGSight3Equip, nullptr},
    SoldItem{"SMGSilencer1", 200, saved_key::SMGSilencer1Bought, "BuySMGSilencer1", "AcceptBuySMGSilencer1Button", &M::SMGSilencer1BuyButton, &M::SMGSilencer1BuyAcceptButton, &M::SMGSilencer1Equip, nullptr},
    SoldItem{"SMGSilencer2", 300, saved_key::SMGSilencer2Bought, "BuySMGSilencer2", "AcceptBuySMGSilencer2Button", &M::SMGSilencer2BuyButton, &M::SMGSilencer2BuyAcceptButton, &M::SMGSilencer2Equip, nullptr},
};

// The element type and the size are deduced from the rows, so adding a gun needs no count to be
// changed here. The four Primary guns come first and the three Secondary ones after them, but slot
// is the field to test, since a later row need not keep that grouping.
inline constexpr std::array kGuns{
    Gun{"Rifle1", Slot::Primary, saved_key::Rifle1Equip, "Rifle1EquipedButton", &M::Rifle1EquipButton},
    Gun{"Rifle2", Slot::Primary, saved_key::Rifle2Equip, "Rifle2EquipedButton", &M::Rifle2EquipButton},
    Gun{"Rifle3", Slot::Primary, saved_key::Rifle3Equip, "Rifle3EquipedButton", &M::Rifle3EquipButton},
    Gun{"SniperRifle", Slot::Primary, saved_key::SniperRifleEquip, "SniperRifleEquipedButton", &M::SniperRifleEquipButton},
    Gun{"Pistol1", Slot::Secondary, saved_key::Pistol1Equip, "Pistol1EquipedButton", &M::Pistol1EquipButton},
    Gun{"Pistol2", Slot::Secondary, saved_key::Pistol2Equip, "Pistol2EquipedButton", &M::Pistol2EquipButton},
    Gun{"SMG", Slot::Secondary, saved_key::SMGEquip, "SMGEquipedButton", &M::SMGEquipButton},
};

// The preview keys in the order the repaint tests them.
inline constexpr std::array kPreviews{
    Preview{saved_key::Rifle1, "Rifle1Button", &M::Rifle1, Family::Rifles, &M::Rifle1Page, &M::Rifle1ImageAround, &M::RiflesPage},
    Preview{saved_key::Rifle2, "Rifle2Button", &M::Rifle2, Family::Rifles, &M::Rifle2Page, &M::Rifle2ImageAround, &M::RiflesPage},
    Preview{saved_key::Rifle3, "Rifle3Button", &M::Rifle3, Family::Rifles, &M::Rifle3Page, &M::Rifle3ImageAround, &M::RiflesPage},
    Preview{saved_key::Pistol1, "Pistol1Button", &M::Pistol1, Family::Pistols, &M::Pistol1Page, &M::Pistol1ImageAround, &M::PistolsPage},
    Preview{saved_key::Pistol2, "Pistol2Button", &M::Pistol2, Family::Pistols, &M::Pistol2Page, &M::Pistol2ImageAround, &M::PistolsPage},
    Preview{saved_key::SniperRifle1, "SniperRifle1Button", &M::SniperRifle, Family::None, nullptr, nullptr, &M::SniperRiflesPage},
    Preview{saved_key::SMG1, "SMG1Button", &M::SMG1, Family::None, nullptr, nullptr, &M::SMGsPage},
};

// Both pistols share one row, as do the three rifles, so this table is shorter than kPreviews and
// the two cannot be walked side by side.
inline constexpr std::array kCategories{
    Category{"RiflesButton", &M::RiflesPage, 0},
    Category{"PistolsButton", &M::PistolsPage, 3},
    Category{"SniperRiflesButton", &M::SniperRiflesPage, 5},
    Category{"SMGsButton", &M::SMGsPage, 6},
};

// The attachment groups in the order the repaint paints them.
inline constexpr std::array kGroups{
    Group{"Rifle1", Kind::Sight, saved_key::Rifle1SightsCanShow, true,
          Choice{saved_key::Rifle1DefaultSightEquip, &M::Rifle1SightNoneEquip, &M::Rifle1DefaultSightSelectButtonObj, &M::Rifle1DefaultSightObj, "Rifle1SightNoneSelectButton", "Rifle1SightNoneEquipButton"},
          {{Choice{saved_key::Rifle1Sight1Equip, &M::Rifle1Sight1Equip, &M::Rifle1Sight1SelectButtonObj, &M::Rifle1Sight1Obj, "Rifle1Sight1SelectButton", "Rifle1Sight1EquipButton"},
            Choice{saved_key::Rifle1Sight2Equip, &M::Rifle1Sight2Equip, &M::Rifle1Sight2SelectButtonObj, &M::Rifle1Sight2Obj, "Rifle1Sight2SelectButton", "Rifle1Sight2EquipButton"},
            Choice{saved_key::Rifle1Sight3Equip, &M::Rifle1Sight3Equip, &M::Rifle1Sight3SelectButtonObj, &M::Rifle1Sight3Obj, "Rifle1Sight3SelectButton", "Rifle1Sight3EquipButton"},
            Choice{saved_key::Rifle1Sight4Equip, &M::Rifle1Sight4Equip, &M::Rifle1Sight4SelectButtonObj, &M::Rifle1Sight4Obj, "Rifle1Sight4SelectButton", "Rifle1Sight4EquipButton"},
            Choice{saved_key::Rifle1Sight5Equip, &M::Rifle1Sight5Equip, &M::Rifle1Sight5SelectButtonObj, &M::Rifle1Sight5Obj, "Rifle1Sight5SelectButton", "Rifle1Sight5EquipButton"},
            Choice{saved_key::Rifle1Sight6Equip, &M::Rifle1Sight6Equip, &M::Rifle1Sight6SelectButtonObj, &M::Rifle1Sight6Obj, "Rifle1Sight6SelectButton", "Rifle1Sight6EquipButton"}}}, 6},
    Group{"Rifle1", Kind::Silencer, saved_key::Rifle1SilencersCanShow, true,
          Choice{saved_key::Rifle1DefaultSilencerEquip, &M::Rifle1SilencerNoneEquip, &M::Rifle1DefaultSilencerSelectButtonObj, nullptr, "Rifle1SilencerNoneSelectButton", "Rifle1SilencerNoneEquipButton"},
          {{Choice{saved_key::Rifle1Silencer1Equip, &M::Rifle1Silencer1Equip, &M::Rifle1Silencer1SelectButtonObj, &M::Rifle1Silencer1Obj, "Rifle1Silencer1SelectButton", "Rifle1Silencer1EquipButton"},
            Choice{saved_key::Rifle1Silencer2Equip, &M::Rifle1Silencer2Equip, &M::Rifle1Silencer2SelectButtonObj, &M::Rifle1Silencer2Obj, "Rifle1Silencer2SelectButton", "Rifle1Silencer2EquipButton"},
            Choice{saved_key::Rifle1Silencer3Equip, &M::Rifle1Silencer3Equip, &M::Rifle1Silencer3SelectButtonObj, &M::Rifle1Silencer3Obj, "Rifle1Silencer3SelectButton", "Rifle1Silencer3EquipButton"},
            Choice{},
            Choice{},
            Choice{}}}, 3},
    Group{"Rifle2", Kind::Sight, saved_key::Rifle2SightsCanShow, false,
          Choice{nullptr, &M::Rifle2SightNoneEquip, nullptr, nullptr, "Rifle2SightNoneSelectButton", "Rifle2SightNoneEquipButton"},
          {{Choice{saved_key::Rifle2Sight1Equip, &M::Rifle2Sight1Equip, &M::Rifle2Sight1SelectButtonObj, &M::Rifle2Sight1Obj, "Rifle2Sight1SelectButton", "Rifle2Sight1EquipButton"},
            Choice{saved_key::Rifle2Sight2Equip, &M::Rifle2Sight2Equip, &M::Rifle2Sight2SelectButtonObj, &M::Rifle2Sight2Obj, "Rifle2Sight2SelectButton", "Rifle2Sight2EquipButton"},
            Choice{saved_key::Rifle2Sight3Equip, &M::Rifle2Sight3Equip, &M::Rifle2Sight3SelectButtonObj, &M::Rifle2Sight3Obj, "Rifle2Sight3SelectButton", "Rifle2Sight3EquipButton"},
            Choice{saved_key::Rifle2Sight4Equip, &M::Rifle2Sight4Equip, &M::Rifle2Sight4SelectButtonObj, &M::Rifle2Sight4Obj, "Rifle2Sight4SelectButton", "Rifle2Sight4EquipButton"},
            Choice{saved_key::Rifle2Sight5Equip, &M::Rifle2Sight5Equip, &M::Rifle2Sight5SelectButtonObj, &M::Rifle2Sight5Obj, "Rifle2Sight5SelectButton", "Rifle2Sight5EquipButton"},
            Choice{saved_key::Rifle2Sight6Equip, &M::Rifle2Sight6Equip, &M::Rifle2Sight6SelectButtonObj, &M::Rifle2Sight6Obj, "Rifle2Sight6SelectButton", "Rifle2Sight6EquipButton"}}}, 6},
    Group{"Rifle2", Kind::Silencer, saved_key::Rifle2SilencersCanShow, false,
          Choice{nullptr, &M::Rifle2SilencerNoneEquip, nullptr, nullptr, "Rifle2SilencerNoneSelectButton", "Rifle2SilencerNoneEquipButton"},
          {{Choice{saved_key::Rifle2Silencer1Equip, &M::Rifle2Silencer1Equip, &M::Rifle2Silencer1SelectButtonObj, &M::Rifle2Silencer1Obj, "Rifle2Silencer1SelectButton", "Rifle2Silencer1EquipButton"},
            Choice{saved_key::Rifle2Silencer2Equip, &M::Rifle2Silencer2Equip, &M::Rifle2Silencer2SelectButtonObj, &M::Rifle2Silencer2Obj, "Rifle2Silencer2SelectButton", "Rifle2Silencer2EquipButton"},
            Choice{saved_key::Rifle2Silencer3Equip, &M::Rifle2Silencer3Equip, &M::Rifle2Silencer3SelectButtonObj, &M::Rifle2Silencer3Obj, "Rifle2Silencer3SelectButton", "Rifle2Silencer3EquipButton"},
            Choice{},
            Choice{},
            Choice{}}}, 3},
    Group{"Rifle3", Kind::Sight, saved_key::Rifle3SightsCanShow, true,
          Choice{saved_key::Rifle3DefaultSightEquip, &M::Rifle3SightNoneEquip, &M::Rifle3DefaultSightSelectButtonObj, &M::Rifle3DefaultSightObj, "Rifle3SightNoneSelectButton", "Rifle3SightNoneEquipButton"},
          {{Choice{saved_key::Rifle3Sight1Equip, &M::Rifle3Sight1Equip, &M::Rifle3Sight1SelectButtonObj, &M::Rifle3Sight1Obj, "Rifle3Sight1SelectButton", "Rifle3Sight1EquipButton"},
            Choice{saved_key::Rifle3Sight2Equip, &M::Rifle3Sight2Equip, &M::Rifle3Sight2SelectButtonObj, &M::Rifle3Sight2Obj, "Rifle3Sight2SelectButton", "Rifle3Sight2EquipButton"},
            Choice{saved_key::Rifle3Sight3Equip, &M::Rifle3Sight3Equip, &M::Rifle3Sight3SelectButtonObj, &M::Rifle3Sight3Obj, "Rifle3Sight3SelectButton", "Rifle3Sight3EquipButton"},
            Choice{saved_key::Rifle3Sight4Equip, &M::Rifle3Sight4Equip, &M::Rifle3Sight4SelectButtonObj, &M::Rifle3Sight4Obj, "Rifle3Sight4SelectButton", "Rifle3Sight4EquipButton"},
            Choice{saved_key::Rifle3Sight5Equip, &M::Rifle3Sight5Equip, &M::Rifle3Sight5SelectButtonObj, &M::Rifle3Sight5Obj, "Rifle3Sight5SelectButton", "Rifle3Sight5EquipButton"},
            Choice{saved_key::Rifle3Sight6Equip, &M::Rifle3Sight6Equip, &M::Rifle3Sight6SelectButtonObj, &M::Rifle3Sight6Obj, "Rifle3Sight6SelectButton", "Rifle3Sight6EquipButton"}}}, 6},
    Group{"Rifle3", Kind::Silencer, saved_key::Rifle3SilencersCanShow, true,
          Choice{saved_key::Rifle3DefaultSilencerEquip, &M::Rifle3SilencerNoneEquip, &M::Rifle3DefaultSilencerSelectButtonObj, nullptr, "Rifle3SilencerNoneSelectButton", "Rifle3SilencerNoneEquipButton"},
          {{Choice{saved_key::Rifle3Silencer1Equip, &M::Rifle3Silencer1Equip, &M::Rifle3Silencer1SelectButtonObj, &M::Rifle3Silencer1Obj, "Rifle3Silencer1SelectButton", "Rifle3Silencer1EquipButton"},
            Choice{saved_key::Rifle3Silencer2Equip, &M::Rifle3Silencer2Equip, &M::Rifle3Silencer2SelectButtonObj, &M::Rifle3Silencer2Obj, "Rifle3Silencer2SelectButton", "Rifle3Silencer2EquipButton"},
            Choice{saved_key::Rifle3Silencer3Equip, &M::Rifle3Silencer3Equip, &M::Rifle3Silencer3SelectButtonObj, &M::Rifle3Silencer3Obj, "Rifle3Silencer3SelectButton", "Rifle3Silencer3EquipButton"},
            Choice{},
            Choice{},
            Choice{}}}, 3},
    Group{"SniperRifle", Kind::Sight, saved_key::SniperRifleSightsCanShow, false,
          Choice{nullptr, &M::SniperRifleSightNoneEquip, nullptr, nullptr, "SniperRifleSightNoneSelectButton", "SniperRifleSightNoneEquipButton"},
          {{Choice{saved_key::SniperRifleSight1Equip, &M::SniperRifleSight1Equip, &M::SniperRifleSight1SelectButtonObj, &M::SniperRifleSight1Obj, "SniperRifleSight1SelectButton", "SniperRifleSight1EquipButton"},
            Choice{saved_key::SniperRifleSight2Equip, &M::SniperRifleSight2Equip, &M::SniperRifleSight2SelectButtonObj, &M::SniperRifleSight2Obj, "SniperRifleSight2SelectButton", "SniperRifleSight2EquipButton"},
            Choice{saved_key::SniperRifleSight3Equip, &M::SniperRifleSight3Equip, &M::SniperRifleSight3SelectButtonObj, &M::SniperRifleSight3Obj, "SniperRifleSight3SelectButton", "SniperRifleSight3EquipButton"},
            Choice{},
            Choice{},
            Choice{}}}, 3},
    Group{"SniperRifle", Kind::Silencer, saved_key::SniperRifleSilencersCanShow, true,
          Choice{saved_key::SniperRifleDefaultSilencerEquip, &M::SniperRifleSilencerNoneEquip, &M::SniperRifleDefaultSilencerSelectButtonObj, nullptr, "SniperRifleSilencerNoneSelectButton", "SniperRifleSilencerNoneEquipButton"},
          {{Choice{saved_key::SniperRifleSilencer1Equip, &M::SniperRifleSilencer1Equip, &M::SniperRifleSilencer1SelectButtonObj, &M::SniperRifleSilencer1Obj, "SniperRifleSilencer1SelectButton", "SniperRifleSilencer1EquipButton"},
            Choice{saved_key::SniperRifleSilencer2Equip, &M::SniperRifleSilencer2Equip, &M::SniperRifleSilencer2SelectButtonObj, &M::SniperRifleSilencer2Obj, "SniperRifleSilencer2SelectButton", "SniperRifleSilencer2EquipButton"},
            Choice{saved_key::SniperRifleSilencer3Equip, &M::SniperRifleSilencer3Equip, &M::SniperRifleSilencer3SelectButtonObj, &M::SniperRifleSilencer3Obj, "SniperRifleSilencer3SelectButton", "SniperRifleSilencer3EquipButton"},
            Choice{},
            Choice{},
            Choice{}}}, 3},
    Group{"SMG", Kind::Sight, saved_key::SMGSightsCanShow, true,
          Choice{saved_key::SMGDefaultSightEquip, &M::SMGSightNoneEquip, &M::SMGDefaultSightSelectButtonObj, nullptr, "SMGSightNoneSelectButton", "SMGSightNoneEquipButton"},
          {{Choice{saved_key::SMGSight1Equip, &M::SMGSight1Equip, &M::SMGSight1SelectButtonObj, &M::SMGSight1Obj, "SMGSight1SelectButton", "SMGSight1EquipButton"},
            Choice{saved_key::SMGSight2Equip, &M::SMGSight2Equip, &M::SMGSight2SelectButtonObj, &M::SMGSight2Obj, "SMGSight2SelectButton", "SMGSight2EquipButton"},
            Choice{saved_key::SMGSight3Equip, &M::SMGSight3Equip, &M::SMGSight3SelectButtonObj, &M::SMGSight3Obj, "SMGSight3SelectButton", "SMGSight3EquipButton"},
            Choice{},
            Choice{},
            Choice{}}}, 3},
    Group{"SMG", Kind::Silencer, saved_key::SMGSilencersCanShow, true,
          Choice{saved_key::SMGDefaultSilencerEquip, &M::SMGSilencerNoneEquip, &M::SMGDefaultSilencerSelectButtonObj, nullptr, "SMGSilencerNoneSelectButton", "SMGSilencerNoneEquipButton"},
          {{Choice{saved_key::SMGSilencer1Equip, &M::SMGSilencer1Equip, &M::SMGSilencer1SelectButtonObj, &M::SMGSilencer1Obj, "SMGSilencer1SelectButton", "SMGSilencer1EquipButton"},
            Choice{saved_key::SMGSilencer2Equip, &M::SMGSilencer2Equip, &M::SMGSilencer2SelectButtonObj, &M::SMGSilencer2Obj, "SMGSilencer2SelectButton", "SMGSilencer2EquipButton"},
            Choice{},
            Choice{},
            Choice{},
            Choice{}}}, 2},
    Group{"Pistol1", Kind::Sight, saved_key::Pistol1SightsCanShow, true,
          Choice{saved_key::Pistol1DefaultSightEquip, &M::Pistol1SightNoneEquip, &M::Pistol1DefaultSightSelectButtonObj, nullptr, "Pistol1SightNoneSelectButton", "Pistol1SightNoneEquipButton"},
          {{Choice{saved_key::Pistol1Sight1Equip, &M::Pistol1Sight1Equip, &M::Pistol1Sight1SelectButtonObj, &M::Pistol1Sight1Obj, "Pistol1Sight1SelectButton", "Pistol1Sight1EquipButton"},
            Choice{saved_key::Pistol1Sight2Equip, &M::Pistol1Sight2Equip, &M::Pistol1Sight2SelectButtonObj, &M::Pistol1Sight2Obj, "Pistol1Sight2SelectButton", "Pistol1Sight2EquipButton"},
            Choice{},
            Choice{},
            Choice{},
            Choice{}}}, 2},
    Group{"Pistol1", Kind::Silencer, saved_key::Pistol1SilencersCanShow, true,
          Choice{saved_key::Pistol1DefaultSilencerEquip, &M::Pistol1SilencerNoneEquip, &M::Pistol1DefaultSilencerSelectButtonObj, nullptr, "Pistol1SilencerNoneSelectButton", "Pistol1SilencerNoneEquipButton"},
          {{Choice{saved_key::Pistol1Silencer1Equip, &M::Pistol1Silencer1Equip, &M::Pistol1Silencer1SelectButtonObj, &M::Pistol1Silencer1Obj, "Pistol1Silencer1SelectButton", "Pistol1Silencer1EquipButton"},
            Choice{saved_key::Pistol1Silencer2Equip, &M::Pistol1Silencer2Equip, &M::Pistol1Silencer2SelectButtonObj, &M::Pistol1Silencer2Obj, "Pistol1Silencer2SelectButton", "Pistol1Silencer2EquipButton"},
            Choice{saved_key::Pistol1Silencer3Equip, &M::Pistol1Silencer3Equip, &M::Pistol1Silencer3SelectButtonObj, &M::Pistol1Silencer3Obj, "Pistol1Silencer3SelectButton", "Pistol1Silencer3EquipButton"},
            Choice{},
            Choice{},
            Choice{}}}, 3},
};

// The rows have no Pistol2, which has no attachment groups, so this table has one row fewer than
// kGuns and its row numbers do not match there. From row 4 on they differ in order too: Pistol1 is
// followed by SMG here.
inline constexpr std::array kWeapons{
    Weapon{"Rifle1", &M::Rifle1SightsButton, &M::Rifle1SilencersButton, &M::Rifle1UpgradeSightsPage, &M::Rifle1UpgradeSilencersPage, &M::Rifle1UpgradesPageModelsSights, &M::Rifle1UpgradesPageModelsSilencers, &M::Rifle1EquipButton, "Rifle1SightsUpgradeButton", "Rifle1SilencersUpgradeButton", "Rifle1SightsBackButton", 0, 1, true,
           {{&M::Rifle1DefaultSightObj, &M::Rifle1Sight1Obj, &M::Rifle1Sight2Obj, &M::Rifle1Sight3Obj, &M::Rifle1Sight4Obj, &M::Rifle1Sight5Obj, &M::Rifle1Sight6Obj, &M::Rifle1Silencer1Obj, &M::Rifle1Silencer2Obj, &M::Rifle1Silencer3Obj}}, 10,
           {{&M::Rifle1Sight2Equip, &M::Rifle1Sight3Equip, &M::Rifle1Sight4Equip, &M::Rifle1Sight5Equip, &M::Rifle1Sight6Equip, &M::Rifle1SightNoneEquip}}, 6},
    Weapon{"Rifle2", &M::Rifle2SightsButton, &M::Rifle2SilencersButton, &M::Rifle2UpgradeSightsPage, &M::Rifle2UpgradeSilencersPage, &M::Rifle2UpgradesPageModelsSights, &M::Rifle2UpgradesPageModelsSilencers, &M::Rifle2EquipButton, "Rifle2SightsUpgradeButton", "Rifle2SilencersUpgradeButton", "Rifle2SightsBackButton", 2, 3, false,
           {{&M::Rifle2Sight1Obj, &M::Rifle2Sight2Obj, &M::Rifle2Sight3Obj, &M::Rifle2Sight4Obj, &M::Rifle2Sight5Obj, &M::Rifle2Sight6Obj, &M::Rifle2Silencer1Obj, &M::Rifle2Silencer2Obj, &M::Rifle2Silencer3Obj, nullptr}}, 9,
           {{&M::Rifle2Sight2Equip, &M::Rifle2Sight3Equip, &M::Rifle2Sight4Equip, &M::Rifle2Sight5Equip, &M::Rifle2Sight6Equip, nullptr}}, 5},
    Weapon{"Rifle3", &M::Rifle3SightsButton, &M::Rifle3SilencersButton, &M::Rifle3UpgradeSightsPage, &M::Rifle3UpgradeSilencersPage, &M::Rifle3UpgradesPageModelsSights, &M::Rifle3UpgradesPageModelsSilencers, &M::Rifle3EquipButton, "Rifle3SightsUpgradeButton", "Rifle3SilencersUpgradeButton", "Rifle3SightsBackButton", 4, 5, false,
           {{&M::Rifle3Sight1Obj, &M::Rifle3Sight2Obj, &M::Rifle3Sight3Obj, &M::Rifle3Sight4Obj, &M::Rifle3Sight5Obj, &M::Rifle3Sight6Obj, &M::Rifle3DefaultSightObj, &M::Rifle3Silencer1Obj, &M::Rifle3Silencer2Obj, &M::Rifle3Silencer3Obj}}, 10,
           {{&M::Rifle3Sight2Equip, &M::Rifle3Sight3Equip, &M::Rifle3Sight4Equip, &M::Rifle3Sight5Equip, &M::Rifle3Sight6Equip, nullptr}}, 5},
    Weapon{"SniperRifle", &M::SniperRifleSightsButton, &M::SniperRifleSilencersButton, &M::SniperRifleUpgradeSightsPage, &M::SniperRifleUpgradeSilencersPage, &M::SniperRifleUpgradesPageModelsSights, &M::SniperRifleUpgradesPageModelsSilencers, &M::SniperRifleEquipButton, "SniperRifleSightsUpgradeButton", "SniperRifleSilencersUpgradeButton", "SniperRifleSightsBackButton", 6, 7, false,
           {{&M::SniperRifleSight1Obj, &M::SniperRifleSight2Obj, &M::SniperRifleSight3Obj, &M::SniperRifleSilencer1Obj, &M::SniperRifleSilencer2Obj, &M::SniperRifleSilencer3Obj, nullptr, nullptr, nullptr, nullptr}}, 6,
           {{&M::SniperRifleSight2Equip, &M::SniperRifleSight3Equip, nullptr, nullptr, nullptr, nullptr}}, 2},
    Weapon{"Pistol1", &M::Pistol1SightsButton, &M::Pistol1SilencersButton, &M::Pistol1UpgradeSightsPage, &M::Pistol1UpgradeSilencersPage, &M::Pistol1UpgradesPageModelsSights, &M::Pistol1UpgradesPageModelsSilencers, &M::Pistol1EquipButton, "Pistol1SightsUpgradeButton", "Pistol1SilencersUpgradeButton", "Pistol1SightsBackButton", 10, 11, false,
           {{&M::Pistol1Sight1Obj, &M::Pistol1Sight2Obj, &M::Pistol1Silencer1Obj, &M::Pistol1Silencer2Obj, &M::Pistol1Silencer3Obj, nullptr, nullptr, nullptr, nullptr, nullptr}}, 5,
           {{nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}}, 0},
    Weapon{"SMG", &M::SMGSightsButton, &M::SMGSilencersButton, &M::SMGUpgradeSightsPage, &M::SMGUpgradeSilencersPage, &M::SMGUpgradesPageModelsSights, &M::SMGUpgradesPageModelsSilencers, &M::SMGEquipButton, "SMGSightsUpgradeButton", "SMGSilencersUpgradeButton", "SMGSightsBackButton", 8, 9, false,
           {{&M::SMGSight1Obj, &M::SMGSight2Obj, &M::SMGSight3Obj, &M::SMGSilencer1Obj, &M::SMGSilencer2Obj, nullptr, nullptr, nullptr, nullptr, nullptr}}, 5,
           {{&M::SMGSight2Equip, &M::SMGSight3Equip, nullptr, nullptr, nullptr, nullptr}}, 2},
};

// Every entry of every sub-page (55 select and 55 equip handlers).
inline constexpr std::array kChoiceRefs{
    ChoiceRef{0, 1}, ChoiceRef{0, 2}, ChoiceRef{0, 3}, ChoiceRef{0, 4}, ChoiceRef{0, 5}, ChoiceRef{0, 6},
    ChoiceRef{0, 0}, ChoiceRef{1, 1}, ChoiceRef{1, 2}, ChoiceRef{1, 3}, ChoiceRef{1, 0}, ChoiceRef{2, 1},
    ChoiceRef{2, 2}, ChoiceRef{2, 3}, ChoiceRef{2, 4}, ChoiceRef{2, 5}, ChoiceRef{2, 6}, ChoiceRef{2, 0},
    ChoiceRef{3, 1}, ChoiceRef{3, 2}, ChoiceRef{3, 3}, ChoiceRef{3, 0}, ChoiceRef{4, 1}, ChoiceRef{4, 2},
    ChoiceRef{4, 3}, ChoiceRef{4, 4}, ChoiceRef{4, 5}, ChoiceRef{4, 6}, ChoiceRef{4, 0}, ChoiceRef{5, 1},
    ChoiceRef{5, 2}, ChoiceRef{5, 3}, ChoiceRef{5, 0}, ChoiceRef{6, 1}, ChoiceRef{6, 2}, ChoiceRef{6, 3},
    ChoiceRef{6, 0}, ChoiceRef{7, 1}, ChoiceRef{7, 2}, ChoiceRef{7, 3}, ChoiceRef{7, 0}, ChoiceRef{10, 1},
    ChoiceRef{10, 2}, ChoiceRef{10, 0}, ChoiceRef{11, 1}, ChoiceRef{11, 2}, ChoiceRef{11, 3}, ChoiceRef{11, 0},
    ChoiceRef{8, 1}, ChoiceRef{8, 2}, ChoiceRef{8, 3}, ChoiceRef{8, 0}, ChoiceRef{9, 1}, ChoiceRef{9, 2},
    ChoiceRef{9, 0},
};
// clang-format on

constexpr const Choice& choice_of(const ChoiceRef& r) {
    // The subtraction maps the one-based number to the array: {8, 2} gives numbered[1] of the SMG
    // sights, and {8, 0} gives their "none" choice without touching the array. The caller must
    // keep group below kGroups.size() and choice no greater than that group's count. A larger
    // choice up to 6 would yield an empty Choice full of null pointers, as {9, 3} would, since the
    // SMG has two silencers. The reference points into the constant table, so it stays valid after
    // the ChoiceRef is gone.
    return r.choice == 0 ? kGroups[r.group].none : kGroups[r.group].numbered[r.choice - 1];
}

}  // namespace fps::catalogue
