/*
 * Turns stored "On" keys into active models, gun positions and scope views by walking constant
 * tables of attachments, weapons and scopes. The tables hold pointers to members rather than
 * objects, and a small lookup resolves them against the manager at each use, so an unset reference
 * is skipped. Input sets two flags: GunChange picks the page to show and AimPositionChange tells
 * whether the view is aimed. The visible results of a weapon change and of a scope opening come
 * later, from routines that wait first. Both ways out of aiming go through unaimed_view, which
 * undoes what toggle_aim and open_scope did.
 */
#include "combat/gun_upgrade_manager.h"

#include "combat/fps_character_controller.h"
#include "platform/animation/animator.h"
#include "platform/render/camera.h"
#include "platform/services/prefs.h"
#include "platform/ui/input.h"

#include <optional>

namespace fps {

namespace {

using G = GunUpgradeManager;
using ObjectField = Ref<GameObject> G::*;

// The match is exact and case-sensitive. The key is read from the preferences on each call, so a
// change made during play counts at the next aim or weapon change.
bool key_on(const char* key) {
    return Prefs::get_string(key) == "On";
}

// Resolves a table entry against one manager. The result is null when the scene leaves the
// reference unset, so callers must check it or pass it to a helper that does.
GameObject* object(const G& m, ObjectField f) {
    return (m.*f).get();
}

// An attachment model, switched on at scene start when its key reads "On".
struct Attachment {
    // May be unset; the silencer flag below is still applied in that case.
    ObjectField model;
    const char* key;
    // The weapon carrying the part; start looks at it for silencer rows only.
    ObjectField weapon;
    // True makes start set SilencerOn on the weapon's gun as well as showing the model.
    bool silencer;
};

// In the order they are applied: rifle 1, rifle 3, sniper rifle, SMG, pistol 1; sights before
// silencers.
const Attachment kAttachments[] = {
    {&G::Rifle1DefaultSightObj, "Rifle1DefaultSightEquip", &G::Rifle1, false},
    {&G::Rifle1Sight1Obj, "Rifle1Sight1Equip", &G::Rifle1, false},
    {&G::Rifle1Sight2Obj, "Rifle1Sight2Equip", &G::Rifle1, false},
    {&G::Rifle1Sight3Obj, "Rifle1Sight3Equip", &G::Rifle1, false},
    {&G::Rifle1Sight4Obj, "Rifle1Sight4Equip", &G::Rifle1, false},
    {&G::Rifle1Sight5Obj, "Rifle1Sight5Equip", &G::Rifle1, false},
    {&G::Rifle1Sight6Obj, "Rifle1Sight6Equip", &G::Rifle1, false},
    {&G::Rifle1Silencer1Obj, "Rifle1Silencer1Equip", &G::Rifle1, true},
    {&G::Rifle1Silencer2Obj, "Rifle1Silencer2Equip", &G::Rifle1, true},
    {&G::Rifle1Silencer3Obj, "Rifle1Silencer3Equip", &G::Rifle1, true},
    {&G::Rifle3DefaultSightObj, "Rifle3DefaultSightEquip", &G::Rifle3, false},
    {&G::Rifle3Sight1Obj, "Rifle3Sight1Equip", &G::Rifle3, false},
    {&G::Rifle3Sight2Obj, "Rifle3Sight2Equip", &G::Rifle3, false},
    {&G::Rifle3Sight3Obj, "Rifle3Sight3Equip", &G::Rifle3, false},
    {&G::Rifle3Sight4Obj, "Rifle3Sight4Equip", &G::Rifle3, false},
    {&G::Rifle3Sight5Obj, "Rifle3Sight5Equip", &G::Rifle3, false},
    {&G::Rifle3Sight6Obj, "Rifle3Sight6Equip", &G::Rifle3, false},
    {&G::Rifle3Silencer1Obj, "Rifle3Silencer1Equip", &G::Rifle3, true},
    {&G::Rifle3Silencer2Obj, "Rifle3Silencer2Equip", &G::Rifle3, true},
    {&G::Rifle3Silencer3Obj, "Rifle3Silencer3Equip", &G::Rifle3, true},
    {&G::SniperRifleSight1Obj, "SniperRifleSight1Equip", &G::SniperRifle1, false},
    {&G::SniperRifleSight2Obj, "SniperRifleSight2Equip", &G::SniperRifle1, false},
    {&G::SniperRifleSight3Obj, "SniperRifleSight3Equip", &G::SniperRifle1, false},
    {&G::SniperRifleSilencer1Obj, "SniperRifleSilencer1Equip", &G::SniperRifle1, true},
    {&G::SniperRifleSilencer2Obj, "SniperRifleSilencer2Equip", &G::SniperRifle1, true},
    {&G::SniperRifleSilencer3Obj, "SniperRifleSilencer3Equip", &G::SniperRifle1, true},
    {&G::SMGSight1Obj, "SMGSight1Equip", &G::SMG1, false},
    {&G::SMGSight2Obj, "SMGSight2Equip", &G::SMG1, false},
    {&G::SMGSight3Obj, "SMGSight3Equip", &G::SMG1, false},
    {&G::SMGSilencer1Obj, "SMGSilencer1Equip", &G::SMG1, true},
    {&G::SMGSilencer2Obj, "SMGSilencer2Equip", &G::SMG1, true},
    {&G::Pistol1Sight1Obj, "Pistol1Sight1Equip", &G::Pistol1, false},
    {&G::Pistol1Sight2Obj, "Pistol1Sight2Equip", &G::Pistol1, false},
    {&G::Pistol1Silencer1Obj, "Pistol1Silencer1Equip", &G::Pistol1, true},
    {&G::Pistol1Silencer2Obj, "Pistol1Silencer2Equip", &G::Pistol1, true},
    {&G::Pistol1Silencer3Obj, "Pistol1Silencer3Equip", &G::Pistol1, true},
};

// An aimed position, taken when its sight key reads "On" (no key: always).
struct AimedPosition {
    // The same keys that switch on the sight models also choose the position here, so a key
    // renamed in one table must be renamed in the other.
    const char* key;
    // Local to the weapon's parent, like the unaimed position.
    Vec3 position;
};

// One row drives four steps: switching on at scene start, collecting the guns, moving into the
// aimed position and moving back.
struct Weapon {
    ObjectField object;
    const char* equip_key;
    // The HUD icon, switched on together with the weapon and under the same key.
    ObjectField sprite;
    bool primary;
    std::optional<Vec3> unaimed;  // the sniper rifle is never moved
    // Tried in order without stopping at a match, so the last entry whose key is "On" wins. With
    // both Rifle1DefaultSightEquip and Rifle1Sight2Equip on, rifle 1 goes to y -1.6744 and then to
    // -1.6468. With no match the weapon stays where it is.
    std::vector<AimedPosition> aimed;
};

// In the order the weapons are switched on at scene start.
const std::vector<Weapon>& weapons() {
    // Built once, on the first call, and shared from then on, so loops can hold references to its
    // rows.
    static const std::vector<Weapon> w = {
        {&G::Rifle1,
         "Rifle1Equip",
         &G::Rifle1Sprite,
         true,
         Vec3(0, -1.6466f, -0.06f),
         {{"Rifle1DefaultSightEquip", {0, -1.6744f, 0}},
          {"Rifle1Sight1Equip", {0, -1.6487f, 0}},
          {"Rifle1Sight2Equip", {0, -1.6468f, 0}},
          {"Rifle1Sight3Equip", {0, -1.6484f, 0}},
          {"Rifle1Sight4Equip", {0, -1.6558f, 0}},
          {"Rifle1Sight5Equip", {0, -1.6642f, 0}},
          {"Rifle1Sight6Equip", {0, -1.6631f, 0}}}},
        {&G::Rifle3,
         "Rifle3Equip",
         &G::Rifle3Sprite,
         true,
         Vec3(0, -1.68f, -0.04f),
         {{"Rifle3DefaultSightEquip", {0, -1.6676f, 0}},
          {"Rifle3Sight1Equip", {0, -1.6622f, 0}},
          {"Rifle3Sight2Equip", {0, -1.661f, 0}},
          {"Rifle3Sight3Equip", {0, -1.6626f, 0}},
          {"Rifle3Sight4Equip", {0, -1.6728f, 0}},
          {"Rifle3Sight5Equip", {0, -1.6818f, 0}},
          {"Rifle3Sight6Equip", {0, -1.6774f, 0}}}},
        {&G::SniperRifle1, "SniperRifleEquip", &G::SniperRifleSprite, true, std::nullopt, {}},
        {&G::Pistol1,
         "Pistol1Equip",
         &G::Pistol1Sprite,
         false,
         Vec3(0, -1.695f, 0),
         {{"Pistol1DefaultSightEquip", {0, -1.677f, 0}},
          {"Pistol1Sight1Equip", {0, -1.7002f, 0}},
          {"Pistol1Sight2Equip", {0, -1.6995f, 0}}}},
        {&G::Pistol2,
         "Pistol2Equip",
         &G::Pistol2Sprite,
         false,
         Vec3(0, -1.58f, 0),
         {{nullptr, {0, -1.542f, 0.2f}}}},
        {&G::SMG1,
         "SMGEquip",
         &G::SMGSprite,
         false,
         Vec3(0, -1.7f, 0),
         {{"SMGDefaultSightEquip", {-0.0007f, -1.665f, 0}},
          {"SMGSight1Equip", {0, -1.6758f, 0}},
          {"SMGSight2Equip", {0, -1.6746f, 0}},
          {"SMGSight3Equip", {0, -1.6775f, 0}}}},
    };
    return w;
}

// The sniper rifle's scopes: sight key, overlay image and post-processing volume.
struct Scope {
    // Also the sight's key in kAttachments, so one setting shows the sight model and selects its
    // scope view.
    const char* key;
    ObjectField overlay;
    ObjectField volume;
};
// toggle_aim passes a row's index to open_scope and counts to a literal 3, so adding a scope means
// changing that loop too.
const Scope kScopes[] = {
    {"SniperRifleSight1Equip", &G::SniperRifleSight1Image, &G::SniperScope1PostPro},
    {"SniperRifleSight2Equip", &G::SniperRifleSight2Image, &G::SniperScope2PostPro},
    {"SniperRifleSight3Equip", &G::SniperRifleSight3Image, &G::SniperScope3PostPro},
};

// Accepts null, which lets the table loops run in scenes that leave some references unset.
void set_active(GameObject* o, bool active) {
    if (o) o->set_active(active);
}

// Looks at the whole hierarchy, so an object that is itself on but sits under an inactive parent
// counts as inactive. Null counts as inactive too.
bool active(const GameObject* o) {
    return o && o->active_in_hierarchy();
}

}  // namespace

void GunUpgradeManager::start() {
    // Attachments first, so that a gun carries its silencer flag when it is first enabled.
    for (const Attachment& a : kAttachments) {
        // Parts whose key is not "On" are left as the scene has them; nothing here switches them
        // off.
        if (!key_on(a.key)) continue;
        set_active(object(*this, a.model), true);
        if (a.silencer)
            if (GameObject* weapon = object(*this, a.weapon))
                if (auto* gun = weapon->get_component<FPSCharacterController>()) gun->SilencerOn = true;
    }
    // Several weapons may be switched on here, one or more per page. Which of them is seen then
    // depends on the pages, which are not touched at start.
    for (const Weapon& w : weapons()) {
        if (!key_on(w.equip_key)) continue;
        set_active(object(*this, w.object), true);
        set_active(object(*this, w.sprite), true);
    }
    // Replaces whatever set_can_aim stored before this point.
    CanAim = true;
}

void GunUpgradeManager::update() {
    // Reacts to the press and not to holding the key, so one press makes one swap. When both
    // inputs arrive in the same frame, the weapon change is handled first.
    if (Input::get_key_down("U")) change_weapon();
    if (Input::get_mouse_button_down(1)) toggle_aim();
}

// Collects the gun of every weapon that is set and has one, whether or not it is equipped or
// active. The list is rebuilt on each call, so a routine that calls it after its wait does not
// hold pointers from before the wait.
std::vector<FPSCharacterController*> GunUpgradeManager::guns() const {
    std::vector<FPSCharacterController*> out;
    for (const Weapon& w : weapons())
        if (GameObject* weapon = object(*this, w.object))
            if (auto* gun = weapon->get_component<FPSCharacterController>()) out.push_back(gun);
    return out;
}

// Locks aiming, starts the hide animation on the outgoing weapons and leaves the page swap to a
// routine that waits kWeaponChangeTime, which gives the animation time to play.
void GunUpgradeManager::change_weapon() {
    // Flipped first, because everything below reads it as the page being switched to: true means
    // the secondary page.
    GunChange = !GunChange;
    for (FPSCharacterController* gun : guns()) {
        gun->CanAim = false;
        // A reload cut short by the change must not leave the gun locked.
        gun->CanReload = true;
    }
    // The manager keeps its own permission beside the one on each gun; both are withdrawn here and
    // given back together by allow_aim_after_change.
    CanAim = false;
    start_routine(allow_aim_after_change());

    // Looks for the animator on the weapon object first and falls back to the one its gun refers
    // to. A weapon with neither is left alone, and the pages still switch.
    auto hide = [this](ObjectField field) {
        GameObject* weapon = object(*this, field);
        if (!weapon) return;
        Animator* anim = weapon->get_component<Animator>();
        if (!anim)
            if (auto* gun = weapon->get_component<FPSCharacterController>()) anim = gun->Anim.get();
        if (anim) anim->set_bool("Hide", true);
    };
    // The flag already names the incoming page, so true means that the primary weapons are the
    // ones to hide.
    if (GunChange) {
        if (key_on("Rifle1Equip")) hide(&G::Rifle1);
        if (key_on("Rifle3Equip")) hide(&G::Rifle3);
        if (key_on("SniperRifleEquip")) hide(&G::SniperRifle1);
    } else {
        // Pistol 1 takes precedence when both pistol keys are on, while the SMG is checked
        // separately and can be hidden along with a pistol.
        if (key_on("Pistol1Equip"))
            hide(&G::Pistol1);
        else if (key_on("Pistol2Equip"))
            hide(&G::Pistol2);
        if (key_on("SMGEquip")) hide(&G::SMG1);
    }
    // The target page is passed by value, so a second press during the wait does not alter this
    // routine. Presses at 0 and 0.5 seconds show the secondary page at 1 second and the primary
    // page again at 1.5.
    start_routine(switch_pages(GunChange));
}

// Waits as long as switch_pages does, so aiming comes back when the pages change.
Routine GunUpgradeManager::allow_aim_after_change() {
    co_await wait_seconds(kWeaponChangeTime);
    for (FPSCharacterController* gun : guns()) gun->CanAim = true;
    CanAim = true;
}

// Sets weapon pages and icon pages from the same flag, which keeps the HUD icons in step with the
// weapons shown.
Routine GunUpgradeManager::switch_pages(bool to_secondary) {
    co_await wait_seconds(kWeaponChangeTime);
    set_active(RiflesAndSnipersPage.get(), !to_secondary);
    set_active(RiflesAndSniperSpritesPage.get(), !to_secondary);
    set_active(PistolsAndSMGsPage.get(), to_secondary);
    set_active(PistolsAndSMGSpritesPage.get(), to_secondary);
}

// Each press flips between aimed and unaimed. The weapon positions change at once, while a sniper
// scope follows after kScopeDelay.
void GunUpgradeManager::toggle_aim() {
    AimPositionChange = !AimPositionChange;
    if (!AimPositionChange) {
        unaimed_view();
        return;
    }
    // Hidden for every weapon, not just for the sniper rifle; unaimed_view shows it again.
    set_active(RawImagesPage.get(), false);
    // Moves equipped weapons on both pages, including the page that is not shown. The sniper rifle
    // has no aimed positions, so this loop leaves it in place.
    for (const Weapon& w : weapons()) {
        GameObject* weapon = object(*this, w.object);
        if (!weapon || !key_on(w.equip_key)) continue;
        for (const AimedPosition& p : w.aimed)
            if (!p.key || key_on(p.key)) weapon->set_local_position(p.position);
    }
    // From here on only the scope matters, and that needs the sniper rifle to be equipped.
    if (!key_on("SniperRifleEquip")) return;
    // Being equipped does not mean being in hand: while the secondary page is up, aiming must not
    // open the scope. Both pages are tested, so an unset primary page also keeps the scope closed.
    const bool primary_page_shown = !active(PistolsAndSMGsPage.get()) && active(RiflesAndSnipersPage.get());
    const bool machine_gun_in_use = active(ZombieLevelMachineGun.get());
    if (!primary_page_shown || machine_gun_in_use) return;
    for (int n = 0; n < 3; ++n)
        if (key_on(kScopes[n].key)) start_routine(open_scope(n));
}

// Takes an index into kScopes. AimPositionChange is read again after the wait because a button
// press or AimOut may have changed it meanwhile.
Routine GunUpgradeManager::open_scope(int scope) {
    co_await wait_seconds(kScopeDelay);
    // Un-aimed within the delay: the scope stays closed.
    if (!AimPositionChange) co_return;
    const Scope& s = kScopes[scope];
    set_active(object(*this, s.overlay), true);
    // The main volume goes off before the scope's volume comes on, so the two effects are not
    // active together.
    set_active(MainPostPro.get(), false);
    set_active(object(*this, s.volume), true);
    set_culls_hands(false);
}

// Clears the flag as well as the view. Without that, the next press of the aim button would flip
// true to false and leave the gun unaimed instead of aiming it.
void GunUpgradeManager::AimOut() {
    AimPositionChange = false;
    unaimed_view();
}

// Resets all three scopes without asking which one was open, so it works from any state, and
// repeating it gives the same result.
void GunUpgradeManager::unaimed_view() {
    set_active(RawImagesPage.get(), true);
    // Scope volumes go off before the main one returns, the reverse of the order in open_scope.
    for (const Scope& s : kScopes) set_active(object(*this, s.volume), false);
    set_active(MainPostPro.get(), true);
    for (const Scope& s : kScopes) set_active(object(*this, s.overlay), false);
    set_culls_hands(true);
    for (const Weapon& w : weapons()) {
        GameObject* weapon = object(*this, w.object);
        // The position is optional, so it is tested before it is read; the sniper rifle has none
        // and is skipped.
        if (weapon && w.unaimed && key_on(w.equip_key)) weapon->set_local_position(*w.unaimed);
    }
}

// True draws the hands and false hides them, by changing one layer bit in the camera's mask.
void GunUpgradeManager::set_culls_hands(bool drawn) {
    Camera* camera = PlayerCamera.get();
    if (!camera) return;
    const int layer = Layers::name_to_layer("FPSPlayer");
    // A negative layer cannot be used as a shift count, so the mask is left untouched.
    if (layer < 0) {
        // The flag limits the message to one per manager, since this runs on every return to the
        // unaimed view.
        if (!warned_no_hands_layer_)
            log_warning("{}: the project names no layer \"FPSPlayer\"; the hands stay as they are",
                        describe());
        warned_no_hands_layer_ = true;
        return;
    }
    const int bit = 1 << layer;
    // Only the hands' bit changes. If the layer were 8, the bit would be 0x100: a mask of 0x305
    // becomes 0x205 when hidden and 0x305 again when drawn.
    camera->culling_mask = drawn ? (camera->culling_mask | bit) : (camera->culling_mask & ~bit);
}

// Pairs each name with its member. The tables above use the members directly, so a new attachment
// needs a row there as well as an entry here.
void GunUpgradeManager::reflect(TypeBuilder<GunUpgradeManager>& t) {
    t.field("Rifle1", &G::Rifle1);
    t.field("Rifle3", &G::Rifle3);
    t.field("SniperRifle1", &G::SniperRifle1);
    t.field("Pistol1", &G::Pistol1);
    t.field("Pistol2", &G::Pistol2);
    t.field("SMG1", &G::SMG1);
    t.field("RiflesAndSnipersPage", &G::RiflesAndSnipersPage);
    t.field("PistolsAndSMGsPage", &G::PistolsAndSMGsPage);
    t.field("RiflesAndSniperSpritesPage", &G::RiflesAndSniperSpritesPage);
    t.field("PistolsAndSMGSpritesPage", &G::PistolsAndSMGSpritesPage);
    t.field("Rifle1Sprite", &G::Rifle1Sprite);
    t.field("Rifle3Sprite", &G::Rifle3Sprite);
    t.field("SniperRifleSprite", &G::SniperRifleSprite);
    t.field("Pistol1Sprite", &G::Pistol1Sprite);
    t.field("Pistol2Sprite", &G::Pistol2Sprite);
    t.field("SMGSprite", &G::SMGSprite);
    t.field("Rifle1DefaultSightObj", &G::Rifle1DefaultSightObj);
    t.field("Rifle1Sight1Obj", &G::Rifle1Sight1Obj);
    t.field("Rifle1Sight2Obj", &G::Rifle1Sight2Obj);
    t.field("Rifle1Sight3Obj", &G::Rifle1Sight3Obj);
    t.field("Rifle1Sight4Obj", &G::Rifle1Sight4Obj);
    t.field("Rifle1Sight5Obj", &G::Rifle1Sight5Obj);
    t.field("Rifle1Sight6Obj", &G::Rifle1Sight6Obj);
    t.field("Rifle1Silencer1Obj", &G::Rifle1Silencer1Obj);
    t.field("Rifle1Silencer2Obj", &G::Rifle1Silencer2Obj);
    t.field("Rifle1Silencer3Obj", &G::Rifle1Silencer3Obj);
    t.field("Rifle3DefaultSightObj", &G::Rifle3DefaultSightObj);
    t.field("Rifle3Sight1Obj", &G::Rifle3Sight1Obj);
    t.field("Rifle3Sight2Obj", &G::Rifle3Sight2Obj);
    t.field("Rifle3Sight3Obj", &G::Rifle3Sight3Obj);
    t.field("Rifle3Sight4Obj", &G::Rifle3Sight4Obj);
    t.field("Rifle3Sight5Obj", &G::Rifle3Sight5Obj);
    t.field("Rifle3Sight6Obj", &G::Rifle3Sight6Obj);
    t.field("Rifle3Silencer1Obj", &G::Rifle3Silencer1Obj);
    t.field("Rifle3Silencer2Obj", &G::Rifle3Silencer2Obj);
    t.field("Rifle3Silencer3Obj", &G::Rifle3Silencer3Obj);
    t.field("SniperRifleSight1Obj", &G::SniperRifleSight1Obj);
    t.field("SniperRifleSight2Obj", &G::SniperRifleSight2Obj);
    t.field("SniperRifleSight3Obj", &G::SniperRifleSight3Obj);
    t.field("SniperRifleSilencer1Obj", &G::SniperRifleSilencer1Obj);
    t.field("SniperRifleSilencer2Obj", &G::SniperRifleSilencer2Obj);
    t.field("SniperRifleSilencer3Obj", &G::SniperRifleSilencer3Obj);
    t.field("SMGSight1Obj", &G::SMGSight1Obj);
    t.field("SMGSight2Obj", &G::SMGSight2Obj);
    t.field("SMGSight3Obj", &G::SMGSight3Obj);
    t.field("SMGSilencer1Obj", &G::SMGSilencer1Obj);
    t.field("SMGSilencer2Obj", &G::SMGSilencer2Obj);
    t.field("Pistol1Sight1Obj", &G::Pistol1Sight1Obj);
    t.field("Pistol1Sight2Obj", &G::Pistol1Sight2Obj);
    t.field("Pistol1Silencer1Obj", &G::Pistol1Silencer1Obj);
    t.field("Pistol1Silencer2Obj", &G::Pistol1Silencer2Obj);
    t.field("Pistol1Silencer3Obj", &G::Pistol1Silencer3Obj);
    t.field("SniperRifleSight1Image", &G::SniperRifleSight1Image);
    t.field("SniperRifleSight2Image", &G::SniperRifleSight2Image);
    t.field("SniperRifleSight3Image", &G::SniperRifleSight3Image);
    t.field("MainPostPro", &G::MainPostPro);
    t.field("SniperScope1PostPro", &G::SniperScope1PostPro);
    t.field("SniperScope2PostPro", &G::SniperScope2PostPro);
    t.field("SniperScope3PostPro", &G::SniperScope3PostPro);
    t.field("RawImagesPage", &G::RawImagesPage);
    t.field("PlayerCamera", &G::PlayerCamera);
    t.field("ZombieLevelMachineGun", &G::ZombieLevelMachineGun);
    // The run-time flags are registered alongside the scene references, unlike the private warning
    // flag.
    t.field("GunChange", &G::GunChange);
    t.field("AimPositionChange", &G::AimPositionChange);
    t.field("CanAim", &G::CanAim);
    t.method("AimOut", &G::AimOut);
}
FPS_REGISTER_COMPONENT(GunUpgradeManager)

}  // namespace fps
