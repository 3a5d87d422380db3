/*
 * Turns stored equip keys into active objects, local positions and scope overlays, driven by three
 * tables: attachments, weapons and scopes. Scene start walks the first two, while aiming and its
 * undo walk the last two. A weapon change flips one flag, starts the hide animation at once and
 * leaves the page swap to a routine that resumes after a wait. The aim flag is shared with the
 * delayed scope routine, which checks it on resuming, so leaving the aimed view clears it as well
 * as resetting the objects. Keys are read again at each use and nothing here caches them.
 */
#include "combat/gun_upgrade_manager.h"

#include "combat/fps_character_controller.h"
#include "combat/saved_keys.h"
#include "platform/animation/animator.h"
#include "platform/render/camera.h"
#include "platform/services/prefs.h"
#include "platform/ui/input.h"

#include <optional>

namespace fps {

namespace {

using G = GunUpgradeManager;
using ObjectField = Ref<GameObject> G::*;

// The match is exact: "Off", "on" or any other text counts as not equipped.
bool key_on(const char* key) {
    return Prefs::get_string(key) == "On";
}

// The field is a pointer to member, so the constant tables can name a scene reference without
// holding an instance. It is resolved against the manager at each use, and the result may be null,
// which callers have to allow for.
GameObject* object(const G& m, ObjectField f) {
    return (m.*f).get();
}

// An attachment model, switched on at scene start when its key reads "On".
struct Attachment {
    ObjectField model;
    const char* key;
    // The owner of the model. It is looked up only for silencer rows, to find the gun whose flag
    // is set.
    ObjectField weapon;
    bool silencer;
};

// In the order they are applied: rifle 1, rifle 3, sniper rifle, SMG, pistol 1; sights before
// silencers.
const Attachment kAttachments[] = {
    {&G::Rifle1DefaultSightObj, saved_key::Rifle1DefaultSightEquip, &G::Rifle1, false},
    {&G::Rifle1Sight1Obj, saved_key::Rifle1Sight1Equip, &G::Rifle1, false},
    {&G::Rifle1Sight2Obj, saved_key::Rifle1Sight2Equip, &G::Rifle1, false},
    {&G::Rifle1Sight3Obj, saved_key::Rifle1Sight3Equip, &G::Rifle1, false},
    {&G::Rifle1Sight4Obj, saved_key::Rifle1Sight4Equip, &G::Rifle1, false},
    {&G::Rifle1Sight5Obj, saved_key::Rifle1Sight5Equip, &G::Rifle1, false},
    {&G::Rifle1Sight6Obj, saved_key::Rifle1Sight6Equip, &G::Rifle1, false},
    {&G::Rifle1Silencer1Obj, saved_key::Rifle1Silencer1Equip, &G::Rifle1, true},
    {&G::Rifle1Silencer2Obj, saved_key::Rifle1Silencer2Equip, &G::Rifle1, true},
    {&G::Rifle1Silencer3Obj, saved_key::Rifle1Silencer3Equip, &G::Rifle1, true},
    {&G::Rifle3DefaultSightObj, saved_key::Rifle3DefaultSightEquip, &G::Rifle3, false},
    {&G::Rifle3Sight1Obj, saved_key::Rifle3Sight1Equip, &G::Rifle3, false},
    {&G::Rifle3Sight2Obj, saved_key::Rifle3Sight2Equip, &G::Rifle3, false},
    {&G::Rifle3Sight3Obj, saved_key::Rifle3Sight3Equip, &G::Rifle3, false},
    {&G::Rifle3Sight4Obj, saved_key::Rifle3Sight4Equip, &G::Rifle3, false},
    {&G::Rifle3Sight5Obj, saved_key::Rifle3Sight5Equip, &G::Rifle3, false},
    {&G::Rifle3Sight6Obj, saved_key::Rifle3Sight6Equip, &G::Rifle3, false},
    {&G::Rifle3Silencer1Obj, saved_key::Rifle3Silencer1Equip, &G::Rifle3, true},
    {&G::Rifle3Silencer2Obj, saved_key::Rifle3Silencer2Equip, &G::Rifle3, true},
    {&G::Rifle3Silencer3Obj, saved_key::Rifle3Silencer3Equip, &G::Rifle3, true},
    {&G::SniperRifleSight1Obj, saved_key::SniperRifleSight1Equip, &G::SniperRifle1, false},
    {&G::SniperRifleSight2Obj, saved_key::SniperRifleSight2Equip, &G::SniperRifle1, false},
    {&G::SniperRifleSight3Obj, saved_key::SniperRifleSight3Equip, &G::SniperRifle1, false},
    {&G::SniperRifleSilencer1Obj, saved_key::SniperRifleSilencer1Equip, &G::SniperRifle1, true},
    {&G::SniperRifleSilencer2Obj, saved_key::SniperRifleSilencer2Equip, &G::SniperRifle1, true},
    {&G::SniperRifleSilencer3Obj, saved_key::SniperRifleSilencer3Equip, &G::SniperRifle1, true},
    {&G::SMGSight1Obj, saved_key::SMGSight1Equip, &G::SMG1, false},
    {&G::SMGSight2Obj, saved_key::SMGSight2Equip, &G::SMG1, false},
    {&G::SMGSight3Obj, saved_key::SMGSight3Equip, &G::SMG1, false},
    {&G::SMGSilencer1Obj, saved_key::SMGSilencer1Equip, &G::SMG1, true},
    {&G::SMGSilencer2Obj, saved_key::SMGSilencer2Equip, &G::SMG1, true},
    {&G::Pistol1Sight1Obj, saved_key::Pistol1Sight1Equip, &G::Pistol1, false},
    {&G::Pistol1Sight2Obj, saved_key::Pistol1Sight2Equip, &G::Pistol1, false},
    {&G::Pistol1Silencer1Obj, saved_key::Pistol1Silencer1Equip, &G::Pistol1, true},
    {&G::Pistol1Silencer2Obj, saved_key::Pistol1Silencer2Equip, &G::Pistol1, true},
    {&G::Pistol1Silencer3Obj, saved_key::Pistol1Silencer3Equip, &G::Pistol1, true},
};

// An aimed position, taken when its sight key reads "On" (no key: always).
struct AimedPosition {
    const char* key;
    Vec3 position;
};

// One row drives four things: switching on at start, hiding on a change, the aimed position and
// the way back. Pistol 1 and the SMG have a default sight key here but no default sight row among
// the attachments, so that key only picks a position and switches on no model.
struct Weapon {
    ObjectField object;
    const char* equip_key;
    ObjectField sprite;
    bool primary;
    std::optional<Vec3> unaimed;  // the sniper rifle is never moved
    std::vector<AimedPosition> aimed;
};

// In the order the weapons are switched on at scene start.
const std::vector<Weapon>& weapons() {
    // Built on the first call and shared from then on, so loops may hold references to its rows.
    static const std::vector<Weapon> w = {
        {&G::Rifle1,
         saved_key::Rifle1Equip,
         &G::Rifle1Sprite,
         true,
         Vec3(0, -1.6466f, -0.06f),
         {{saved_key::Rifle1DefaultSightEquip, {0, -1.6744f, 0}},
          {saved_key::Rifle1Sight1Equip, {0, -1.6487f, 0}},
          {saved_key::Rifle1Sight2Equip, {0, -1.6468f, 0}},
          {saved_key::Rifle1Sight3Equip, {0, -1.6484f, 0}},
          {saved_key::Rifle1Sight4Equip, {0, -1.6558f, 0}},
          {saved_key::Rifle1Sight5Equip, {0, -1.6642f, 0}},
          {saved_key::Rifle1Sight6Equip, {0, -1.6631f, 0}}}},
        {&G::Rifle3,
         saved_key::Rifle3Equip,
         &G::Rifle3Sprite,
         true,
         Vec3(0, -1.68f, -0.04f),
         {{saved_key::Rifle3DefaultSightEquip, {0, -1.6676f, 0}},
          {saved_key::Rifle3Sight1Equip, {0, -1.6622f, 0}},
          {saved_key::Rifle3Sight2Equip, {0, -1.661f, 0}},
          {saved_key::Rifle3Sight3Equip, {0, -1.6626f, 0}},
          {saved_key::Rifle3Sight4Equip, {0, -1.6728f, 0}},
          {saved_key::Rifle3Sight5Equip, {0, -1.6818f, 0}},
          {saved_key::Rifle3Sight6Equip, {0, -1.6774f, 0}}}},
        {&G::SniperRifle1, saved_key::SniperRifleEquip, &G::SniperRifleSprite, true, std::nullopt, {}},
        {&G::Pistol1,
         saved_key::Pistol1Equip,
         &G::Pistol1Sprite,
         false,
         Vec3(0, -1.695f, 0),
         {{saved_key::Pistol1DefaultSightEquip, {0, -1.677f, 0}},
          {saved_key::Pistol1Sight1Equip, {0, -1.7002f, 0}},
          {saved_key::Pistol1Sight2Equip, {0, -1.6995f, 0}}}},
        {&G::Pistol2,
         saved_key::Pistol2Equip,
         &G::Pistol2Sprite,
         false,
         Vec3(0, -1.58f, 0),
         {{nullptr, {0, -1.542f, 0.2f}}}},
        {&G::SMG1,
         saved_key::SMGEquip,
         &G::SMGSprite,
         false,
         Vec3(0, -1.7f, 0),
         {{saved_key::SMGDefaultSightEquip, {-0.0007f, -1.665f, 0}},
          {saved_key::SMGSight1Equip, {0, -1.6758f, 0}},
          {saved_key::SMGSight2Equip, {0, -1.6746f, 0}},
          {saved_key::SMGSight3Equip, {0, -1.6775f, 0}}}},
    };
    return w;
}

// The sniper rifle's scopes: sight key, overlay image and post-processing volume.
struct Scope {
    // Rows are addressed by index from the aim toggle, which counts from 0 to 2. A change in the
    // number of scopes needs that loop bound changed too.
    const char* key;
    ObjectField overlay;
    ObjectField volume;
};
const Scope kScopes[] = {
    {saved_key::SniperRifleSight1Equip, &G::SniperRifleSight1Image, &G::SniperScope1PostPro},
    {saved_key::SniperRifleSight2Equip, &G::SniperRifleSight2Image, &G::SniperScope2PostPro},
    {saved_key::SniperRifleSight3Equip, &G::SniperRifleSight3Image, &G::SniperScope3PostPro},
};

// Null is accepted, so a reference left empty in the scene skips its step and the rest of the
// sequence still runs.
void set_active(GameObject* o, bool active) {
    if (o) o->set_active(active);
}

// A null object counts as inactive. With no machine gun assigned the scopes can therefore still
// open, but with no primary page assigned they cannot.
bool active(const GameObject* o) {
    return o && o->active_in_hierarchy();
}

}  // namespace

void GunUpgradeManager::start() {
    // Attachments first, so that a gun carries its silencer flag when it is first enabled.
    for (const Attachment& a : kAttachments) {
        // Each row is tested by itself. Two sight keys that are both on for one weapon would show
        // both models.
        if (!key_on(a.key)) continue;
        set_active(object(*this, a.model), true);
        if (a.silencer)
            if (GameObject* weapon = object(*this, a.weapon))
                if (auto* gun = weapon->get_component<FPSCharacterController>()) gun->SilencerOn = true;
    }
    // Weapons on both pages are switched on here. Which of them is seen depends on the pages,
    // which this method leaves as the scene has them.
    for (const Weapon& w : weapons()) {
        if (!key_on(w.equip_key)) continue;
        set_active(object(*this, w.object), true);
        set_active(object(*this, w.sprite), true);
    }
    CanAim = true;
}

void GunUpgradeManager::update() {
    if (Input::get_key_down("U")) change_weapon();
    if (Input::get_mouse_button_down(1)) toggle_aim();
}

// Collects the controllers of all assigned weapons, equipped or not. Weapons with no object or no
// controller are left out, so callers need no null checks.
std::vector<FPSCharacterController*> GunUpgradeManager::guns() const {
    std::vector<FPSCharacterController*> out;
    for (const Weapon& w : weapons())
        if (GameObject* weapon = object(*this, w.object))
            if (auto* gun = weapon->get_component<FPSCharacterController>()) out.push_back(gun);
    return out;
}

void GunUpgradeManager::change_weapon() {
    // The flag is flipped first, so from here on it names the page being changed to: true for
    // pistols and SMG, false for rifles and sniper rifle. With the default of false, the first
    // press makes it true and hides the primary weapons.
    GunChange = !GunChange;
    for (FPSCharacterController* gun : guns()) {
        gun->CanAim = false;
        // A reload cut short by the change must not leave the gun locked.
        gun->CanReload = true;
    }
    CanAim = false;
    start_routine(allow_aim_after_change());

    // The animator on the weapon object itself is preferred, and the one the gun controller refers
    // to is the fallback. A weapon with neither gets no hide animation, but the pages still switch
    // after the wait.
    auto hide = [this](ObjectField field) {
        GameObject* weapon = object(*this, field);
        if (!weapon) return;
        Animator* anim = weapon->get_component<Animator>();
        if (!anim)
            if (auto* gun = weapon->get_component<FPSCharacterController>()) anim = gun->Anim.get();
        if (anim) anim->set_bool("Hide", true);
    };
    // The branch picks the outgoing side, the opposite of the page the flag now names.
    if (GunChange) {
        if (key_on(saved_key::Rifle1Equip)) hide(&G::Rifle1);
        if (key_on(saved_key::Rifle3Equip)) hide(&G::Rifle3);
        if (key_on(saved_key::SniperRifleEquip)) hide(&G::SniperRifle1);
    } else {
        // Pistol 1 takes precedence when both pistol keys are on, so only it is told to hide. The
        // SMG is tested separately.
        if (key_on(saved_key::Pistol1Equip))
            hide(&G::Pistol1);
        else if (key_on(saved_key::Pistol2Equip))
            hide(&G::Pistol2);
        if (key_on(saved_key::SMGEquip)) hide(&G::SMG1);
    }
    start_routine(switch_pages(GunChange));
}

// Waits as long as the page swap does, then lifts the aim lock on the same set of guns that the
// change put it on.
Routine GunUpgradeManager::allow_aim_after_change() {
    co_await wait_seconds(kWeaponChangeTime);
    for (FPSCharacterController* gun : guns()) gun->CanAim = true;
    CanAim = true;
}

// The target is passed by value when the change starts. A second press during the wait flips the
// flag and starts a routine of its own, but cannot alter the target of this one.
Routine GunUpgradeManager::switch_pages(bool to_secondary) {
    co_await wait_seconds(kWeaponChangeTime);
    set_active(RiflesAndSnipersPage.get(), !to_secondary);
    set_active(RiflesAndSniperSpritesPage.get(), !to_secondary);
    set_active(PistolsAndSMGsPage.get(), to_secondary);
    set_active(PistolsAndSMGSpritesPage.get(), to_secondary);
}

// The flag is flipped before any work, so a scope still waiting to open sees the new state when it
// resumes.
void GunUpgradeManager::toggle_aim() {
    AimPositionChange = !AimPositionChange;
    if (!AimPositionChange) {
        unaimed_view();
        return;
    }
    set_active(RawImagesPage.get(), false);
    // Equipped weapons on the hidden page are moved as well, since only the key is tested and not
    // visibility. The sniper rifle has an empty list and stays where it is.
    for (const Weapon& w : weapons()) {
        GameObject* weapon = object(*this, w.object);
        if (!weapon || !key_on(w.equip_key)) continue;
        // The loop does not stop at a match, so the last row whose key is on wins. Rifle 1 with
        // only sight 1 fitted goes from (0, -1.6466, -0.06) to (0, -1.6487, 0).
        for (const AimedPosition& p : w.aimed)
            if (!p.key || key_on(p.key)) weapon->set_local_position(p.position);
    }
    if (!key_on(saved_key::SniperRifleEquip)) return;
    // Scopes belong to a weapon on the primary page. An equipped sniper rifle must not open its
    // overlay while a pistol or the SMG is in hand, or while the machine gun is active.
    const bool primary_page_shown = !active(PistolsAndSMGsPage.get()) && active(RiflesAndSnipersPage.get());
    const bool machine_gun_in_use = active(ZombieLevelMachineGun.get());
    if (!primary_page_shown || machine_gun_in_use) return;
    for (int n = 0; n < 3; ++n)
        if (key_on(kScopes[n].key)) start_routine(open_scope(n));
}

Routine GunUpgradeManager::open_scope(int scope) {
    co_await wait_seconds(kScopeDelay);
    // Un-aimed within the delay: the scope stays closed.
    if (!AimPositionChange) co_return;
    // The index reaches the table without a range check, so it has to be 0, 1 or 2.
    const Scope& s = kScopes[scope];
    set_active(object(*this, s.overlay), true);
    set_active(MainPostPro.get(), false);
    set_active(object(*this, s.volume), true);
    set_culls_hands(false);
}

// Sets the flag instead of toggling it, so calling this when already unaimed keeps the view
// unaimed. Clearing it also stops a scope that is still within its opening delay.
void GunUpgradeManager::AimOut() {
    AimPositionChange = false;
    unaimed_view();
}

// Closes all three scopes without asking which was open, so it can run from any state and be
// repeated with the same result.
void GunUpgradeManager::unaimed_view() {
    set_active(RawImagesPage.get(), true);
    for (const Scope& s : kScopes) set_active(object(*this, s.volume), false);
    set_active(MainPostPro.get(), true);
    for (const Scope& s : kScopes) set_active(object(*this, s.overlay), false);
    set_culls_hands(true);
    for (const Weapon& w : weapons()) {
        GameObject* weapon = object(*this, w.object);
        // The test of the optional must come before it is dereferenced, because the sniper rifle's
        // row holds no position.
        if (weapon && w.unaimed && key_on(w.equip_key)) weapon->set_local_position(*w.unaimed);
    }
}

// True adds the hands' layer to the camera's mask and false removes it; the other layers keep
// their bits. For example, if the layer were number 8, the bit would be 256.
void GunUpgradeManager::set_culls_hands(bool drawn) {
    Camera* camera = PlayerCamera.get();
    if (!camera) return;
    const int layer = Layers::name_to_layer("FPSPlayer");
    // A negative number cannot be used as a shift count, so the method has to leave before the bit
    // is computed. The warning is logged once per manager, although this runs on every aim change.
    if (layer < 0) {
        if (!warned_no_hands_layer_)
            log_warning("{}: the project names no layer \"FPSPlayer\"; the hands stay as they are",
                        describe());
        warned_no_hands_layer_ = true;
        return;
    }
    const int bit = 1 << layer;
    camera->culling_mask = drawn ? (camera->culling_mask | bit) : (camera->culling_mask & ~bit);
}

// Lists the scene references and the three state flags. The private warning flag is left out, and
// AimOut is the only method registered.
void GunUpgradeManager::reflect(TypeBuilder<GunUpgradeManager>& t) {
    FPS_FIELD(t, Rifle1);
    FPS_FIELD(t, Rifle3);
    FPS_FIELD(t, SniperRifle1);
    FPS_FIELD(t, Pistol1);
    FPS_FIELD(t, Pistol2);
    FPS_FIELD(t, SMG1);
    FPS_FIELD(t, RiflesAndSnipersPage);
    FPS_FIELD(t, PistolsAndSMGsPage);
    FPS_FIELD(t, RiflesAndSniperSpritesPage);
    FPS_FIELD(t, PistolsAndSMGSpritesPage);
    FPS_FIELD(t, Rifle1Sprite);
    FPS_FIELD(t, Rifle3Sprite);
    FPS_FIELD(t, SniperRifleSprite);
    FPS_FIELD(t, Pistol1Sprite);
    FPS_FIELD(t, Pistol2Sprite);
    FPS_FIELD(t, SMGSprite);
    FPS_FIELD(t, Rifle1DefaultSightObj);
    FPS_FIELD(t, Rifle1Sight1Obj);
    FPS_FIELD(t, Rifle1Sight2Obj);
    FPS_FIELD(t, Rifle1Sight3Obj);
    FPS_FIELD(t, Rifle1Sight4Obj);
    FPS_FIELD(t, Rifle1Sight5Obj);
    FPS_FIELD(t, Rifle1Sight6Obj);
    FPS_FIELD(t, Rifle1Silencer1Obj);
    FPS_FIELD(t, Rifle1Silencer2Obj);
    FPS_FIELD(t, Rifle1Silencer3Obj);
    FPS_FIELD(t, Rifle3DefaultSightObj);
    FPS_FIELD(t, Rifle3Sight1Obj);
    FPS_FIELD(t, Rifle3Sight2Obj);
    FPS_FIELD(t, Rifle3Sight3Obj);
    FPS_FIELD(t, Rifle3Sight4Obj);
    FPS_FIELD(t, Rifle3Sight5Obj);
    FPS_FIELD(t, Rifle3Sight6Obj);
    FPS_FIELD(t, Rifle3Silencer1Obj);
    FPS_FIELD(t, Rifle3Silencer2Obj);
    FPS_FIELD(t, Rifle3Silencer3Obj);
    FPS_FIELD(t, SniperRifleSight1Obj);
    FPS_FIELD(t, SniperRifleSight2Obj);
    FPS_FIELD(t, SniperRifleSight3Obj);
    FPS_FIELD(t, SniperRifleSilencer1Obj);
    FPS_FIELD(t, SniperRifleSilencer2Obj);
    FPS_FIELD(t, SniperRifleSilencer3Obj);
    FPS_FIELD(t, SMGSight1Obj);
    FPS_FIELD(t, SMGSight2Obj);
    FPS_FIELD(t, SMGSight3Obj);
    FPS_FIELD(t, SMGSilencer1Obj);
    FPS_FIELD(t, SMGSilencer2Obj);
    FPS_FIELD(t, Pistol1Sight1Obj);
    FPS_FIELD(t, Pistol1Sight2Obj);
    FPS_FIELD(t, Pistol1Silencer1Obj);
    FPS_FIELD(t, Pistol1Silencer2Obj);
    FPS_FIELD(t, Pistol1Silencer3Obj);
    FPS_FIELD(t, SniperRifleSight1Image);
    FPS_FIELD(t, SniperRifleSight2Image);
    FPS_FIELD(t, SniperRifleSight3Image);
    FPS_FIELD(t, MainPostPro);
    FPS_FIELD(t, SniperScope1PostPro);
    FPS_FIELD(t, SniperScope2PostPro);
    FPS_FIELD(t, SniperScope3PostPro);
    FPS_FIELD(t, RawImagesPage);
    FPS_FIELD(t, PlayerCamera);
    FPS_FIELD(t, ZombieLevelMachineGun);
    FPS_FIELD(t, GunChange);
    FPS_FIELD(t, AimPositionChange);
    FPS_FIELD(t, CanAim);
    FPS_METHOD(t, AimOut);
}
FPS_REGISTER_COMPONENT(GunUpgradeManager)

}  // namespace fps
