/*
 * Switches the player between six weapon categories and fills the gun change page with the
 * remaining ammunition. A Select method passes its category key to pick, which stores it in
 * SelectedGun, turns aiming off, tells the hands now shown to hide and closes the page. Two
 * routines finish the switch: one swaps hands, crosshair and page image after kSwitchDelay, the
 * other gives aiming back after kAimBackDelay. The tables below drive most of these steps through
 * member pointers. The two gun categories hold three loadout guns each, and saved settings tell
 * which of them are equipped.
 */
#include "zombie/zombie_gun_change_manager.h"

#include "combat/fps_character_controller.h"
#include "combat/gun_upgrade_manager.h"
#include "combat/saved_keys.h"
#include "platform/animation/animator.h"
#include "platform/core/missing_ref.h"
#include "platform/core/reflection.h"
#include "platform/services/prefs.h"
#include "platform/ui/ui.h"
#include "progress/end_lose_menu.h"
#include "zombie/player_grenade_controller.h"

#include <array>

namespace fps {

namespace {

using Field = Ref<GameObject> ZombieGunChangeManager::*;

// The categories in the order every step visits them.
struct Category {
    // Must match, letter for letter, the string the Select method hands to pick; the field names
    // beside it serve only the missing-reference reports. The two can differ in case, as in key
    // "Shotgun" and field "ShotGun".
    const char* key;  // SelectedGun
    Field hands;
    const char* hands_name;
    // May be shared: rifles and pistols both point at MainCrosshair.
    Field crosshair;
    const char* crosshair_name;
    Field image;
    const char* image_name;
    // False for the grenade alone, which is shown without the aim button.
    bool aim_button;
};

using M = ZombieGunChangeManager;
const std::array<Category, 6> kCategories = {{
    {"RiflesAndSniper", &M::RiflesAndSniper, "RiflesAndSniper", &M::MainCrosshair, "MainCrosshair",
     &M::RiflesAndSniperPageImage, "RiflesAndSniperPageImage", true},
    {"PistolsAndSMG", &M::PistolsAndSMG, "PistolsAndSMG", &M::MainCrosshair, "MainCrosshair",
     &M::PistolsAndSMGPageImage, "PistolsAndSMGPageImage", true},
    {"Shotgun", &M::ShotGun, "ShotGun", &M::ShotgunCrosshair, "ShotgunCrosshair", &M::ShotgunImage,
     "ShotgunImage", true},
    {"GrenadeLauncher", &M::GrenadeLauncher, "GrenadeLauncher", &M::GrenadeLauncherCrosshair,
     "GrenadeLauncherCrosshair", &M::GrenadeLauncherImage, "GrenadeLauncherImage", true},
    {"Grenade", &M::Grenade, "Grenade", &M::GrenadeCrosshair, "GrenadeCrosshair", &M::GrenadeImage,
     "GrenadeImage", false},
    {"Crossbow", &M::Crossbow, "Crossbow", &M::CrossbowCrosshair, "CrossbowCrosshair", &M::CrossbowImage,
     "CrossbowImage", true},
}};

// One loadout gun: its key, its gun object and its page image.
struct LoadoutGun {
    const char* key;
    Field gun;
    Field image;
};
// Order matters where several guns of one list are equipped: they share one text, and the last one
// written stays.
const std::array<LoadoutGun, 3> kPrimary = {
    {{saved_key::Rifle1Equip, &M::Rifle1Controller, &M::Rifle1Image},
     {saved_key::Rifle3Equip, &M::Rifle3Controller, &M::Rifle3Image},
     {saved_key::SniperRifleEquip, &M::SniperRifleController, &M::SniperRifleImage}}};
const std::array<LoadoutGun, 3> kSecondary = {
    {{saved_key::Pistol1Equip, &M::Pistol1Controller, &M::Pistol1Image},
     {saved_key::Pistol2Equip, &M::Pistol2Controller, &M::Pistol2Image},
     {saved_key::SMGEquip, &M::SMGController, &M::SMGImage}}};

bool equipped(const char* key) {
    // Anything but exactly "On" counts as not equipped.
    return Prefs::get_string(key) == "On";
}

// The mode's own weapons, reached by their registered fields; any pointer may be null.
struct WeaponFields {
    // These point into the live component, so writing through them changes the weapon itself.
    // Fetch them again for each use rather than keeping them, since they are valid only as long as
    // the component is.
    int* magazine = nullptr;
    int* spare = nullptr;
    bool* can_reload = nullptr;
    bool* can_aim = nullptr;
};

template <typename T>
T* registered_field(Component& c, void* instance, const char* name, FieldKind kind) {
    const FieldInfo* f = c.type_info().find_field(name);
    // The kind is compared before the cast because a void pointer carries no type: a field
    // registered under the same name with another kind gives null instead of being read as the
    // wrong type. T has to agree with the kind passed in.
    return f && f->kind == kind ? static_cast<T*>(f->value(instance)) : nullptr;
}

// The first component on `holder` that registers a magazine and a spare pool.
WeaponFields weapon_fields(GameObject* holder) {
    if (!holder) return {};
    for (const std::unique_ptr<Component>& c : holder->components()) {
        const TypeInfo& type = c->type_info();
        void* instance = type.instance ? type.instance(c.get()) : nullptr;
        // A type that offers no instance pointer cannot have its fields read, so the search moves
        // on.
        if (!instance) continue;
        WeaponFields w{registered_field<int>(*c, instance, "CurrentBulletsInMagazine", FieldKind::Int),
                       registered_field<int>(*c, instance, "AllBulletsRemain", FieldKind::Int),
                       registered_field<bool>(*c, instance, "CanReload", FieldKind::Bool),
                       registered_field<bool>(*c, instance, "CanAim", FieldKind::Bool)};
        // Both counts are required, but can_reload and can_aim may still be null here; callers
        // test each pointer they use.
        if (w.magazine && w.spare) return w;
    }
    return {};
}

FPSCharacterController* firearm(const Ref<GameObject>& gun) {
    return gun ? gun->get_component<FPSCharacterController>() : nullptr;
}

std::string counts(int magazine, int spare) {
    // A magazine of 7 with 21 spare reads "7/21".
    return std::to_string(magazine) + "/" + std::to_string(spare);
}

void write(Ref<Text>& text, const std::string& value) {
    if (Text* t = text.get()) t->text = value;
}

void write_counts(Ref<Text>& text, const WeaponFields& w) {
    if (w.magazine && w.spare) write(text, counts(*w.magazine, *w.spare));
}

// CanReload back on, unless the spare pool is empty (nothing to reload; the hands' own enable
// steps set it when they come on).
void allow_reload(int spare, bool& can_reload) {
    if (spare != 0) can_reload = true;
}

}  // namespace

void ZombieGunChangeManager::set_active(Ref<GameObject>& ref, const char* field, bool active) {
    if (GameObject* o = get_or_report(*this, ref, field, "it is not switched")) o->set_active(active);
}

void ZombieGunChangeManager::start() {
    // Only switches images on. The image of a gun that is not equipped keeps the state it has in
    // the scene.
    for (const auto* list : {&kPrimary, &kSecondary})
        for (const LoadoutGun& g : *list)
            if (equipped(g.key))
                if (GameObject* image = (this->*g.image).get()) image->set_active(true);
}

void ZombieGunChangeManager::GunChangePageOpen() {
    set_active(GunChangeCanvas, "GunChangeCanvas", true);
    // Written on every opening, so the page shows the counts as they stand at that moment.
    RemainedBulletsNumber();
}

void ZombieGunChangeManager::GunChangePageClose() {
    set_active(GunChangeCanvas, "GunChangeCanvas", false);
}

// Loadout guns are written only when equipped, and a missing gun leaves its text as it was. The
// other weapons have a text each and are written whether or not they are the current choice.
void ZombieGunChangeManager::RemainedBulletsNumber() {
    for (const LoadoutGun& g : kPrimary)
        if (equipped(g.key))
            if (FPSCharacterController* gun = firearm(this->*g.gun))
                write(RiflesText, counts(gun->CurrentBulletsInMagazine, gun->AllBulletsRemain));
    for (const LoadoutGun& g : kSecondary)
        if (equipped(g.key))
            if (FPSCharacterController* gun = firearm(this->*g.gun))
                write(PistolsText, counts(gun->CurrentBulletsInMagazine, gun->AllBulletsRemain));
    // These three are read by registered field name, so this code does not depend on their
    // classes.
    write_counts(ShotgunText, weapon_fields(ShotGunController.get()));
    write_counts(GrenadeLauncherText, weapon_fields(GrenadeLauncherController.get()));
    write_counts(CrossbowText, weapon_fields(CrossbowController.get()));
    if (GrenadeController)
        if (auto* grenade = GrenadeController->get_component<PlayerGrenadeController>())
            write(GrenadeText, std::to_string(grenade->RemainGrenadesNumber));
    if (EndLoseManagerObj)
        if (auto* vitals = EndLoseManagerObj->get_component<EndLoseMenu>())
            write(ExtraLifeRemainText, std::to_string(vitals->FirstAidNumber));
}

void ZombieGunChangeManager::RiflesAndSniperSelect() {
    pick("RiflesAndSniper");
}
void ZombieGunChangeManager::PistolsAndSMGSelect() {
    pick("PistolsAndSMG");
}
void ZombieGunChangeManager::ShotgunSelect() {
    pick("Shotgun");
}
void ZombieGunChangeManager::GrenadeLauncherSelect() {
    pick("GrenadeLauncher");
}
void ZombieGunChangeManager::GrenadeSelect() {
    pick("Grenade");
}
void ZombieGunChangeManager::CrossbowSelect() {
    pick("Crossbow");
}

void ZombieGunChangeManager::pick(const char* key) {
    // Stored before the routines start, because the swap reads it only after its wait. If a second
    // pick comes during that wait, the first routine already shows the second choice.
    SelectedGun = key;
    for (const auto* list : {&kPrimary, &kSecondary})
        for (const LoadoutGun& g : *list)
            if (FPSCharacterController* gun = firearm(this->*g.gun))
                allow_reload(gun->AllBulletsRemain, gun->CanReload);
    for (const WeaponFields& w :
         {weapon_fields(ShotGunController.get()), weapon_fields(GrenadeLauncherController.get())})
        if (w.spare && w.can_reload) allow_reload(*w.spare, *w.can_reload);
    // Aiming goes off before the hands begin to hide and stays off until Wait3 resumes.
    set_can_aim(false);
    // Has to come before the swap: it finds the hands to hide by their being active, and
    // DeactiveAllGuns switches them all off.
    GunChangeHide();
    start_routine(SelectedGunActiveDelay());
    start_routine(Wait3());
}

void ZombieGunChangeManager::hide_animator(Animator* anim) {
    if (anim) anim->set_bool("Hide", true);
}

void ZombieGunChangeManager::GunChangeHide() {
    // Tests the whole hierarchy, so hands under an inactive parent count as not shown and are not
    // told to hide.
    auto shown = [](const Ref<GameObject>& o) { return o && o->active_in_hierarchy(); };
    if (shown(RiflesAndSniper))
        for (const LoadoutGun& g : kPrimary)
            if (equipped(g.key) && (this->*g.gun))
                hide_animator((this->*g.gun)->get_component_in_parent<Animator>(true));
    if (shown(PistolsAndSMG))
        for (const LoadoutGun& g : kSecondary)
            if (equipped(g.key) && (this->*g.gun))
                hide_animator((this->*g.gun)->get_component_in_parent<Animator>(true));
    for (Ref<GameObject>* category : {&ShotGun, &GrenadeLauncher, &Grenade, &Crossbow})
        if (shown(*category)) hide_animator((*category)->get_component<Animator>());
    // Runs even when no hands were shown, so every pick closes the page.
    GunChangePageClose();
}

void ZombieGunChangeManager::DeactiveAllGuns() {
    // Everything goes off without asking which category was active, so the swap needs no record of
    // the previous choice.
    for (const Category& c : kCategories) set_active(this->*c.hands, c.hands_name, false);
    // The two gun categories share the main crosshair: five crosshairs.
    set_active(MainCrosshair, "MainCrosshair", false);
    set_active(ShotgunCrosshair, "ShotgunCrosshair", false);
    set_active(GrenadeLauncherCrosshair, "GrenadeLauncherCrosshair", false);
    set_active(GrenadeCrosshair, "GrenadeCrosshair", false);
    set_active(CrossbowCrosshair, "CrossbowCrosshair", false);
    for (const Category& c : kCategories) set_active(this->*c.image, c.image_name, false);
}

Routine ZombieGunChangeManager::SelectedGunActiveDelay() {
    co_await wait_seconds(kSwitchDelay);
    DeactiveAllGuns();
    for (const Category& c : kCategories) {
        // The keys are all different, so at most one category comes on. With "Grenade" that is the
        // grenade hands, crosshair and image, and the aim button goes off. A key not in the table
        // leaves everything off and the aim button unchanged.
        if (SelectedGun != c.key) continue;
        set_active(this->*c.hands, c.hands_name, true);
        set_active(this->*c.crosshair, c.crosshair_name, true);
        set_active(this->*c.image, c.image_name, true);
        // Set in both directions, because DeactiveAllGuns does not touch the aim button.
        set_active(AimButton, "AimButton", c.aim_button);
    }
}

// Reaches all six loadout guns, equipped or not, then the shotgun and the launcher through their
// registered fields, and last the upgrade manager, which keeps a CanAim of its own. Targets that
// are not there are passed over silently.
void ZombieGunChangeManager::set_can_aim(bool value) {
    for (const auto* list : {&kPrimary, &kSecondary})
        for (const LoadoutGun& g : *list)
            if (FPSCharacterController* gun = firearm(this->*g.gun)) gun->CanAim = value;
    for (const WeaponFields& w :
         {weapon_fields(ShotGunController.get()), weapon_fields(GrenadeLauncherController.get())})
        if (w.can_aim) *w.can_aim = value;
    if (GunUpgradeManagerObj)
        if (auto* manager = GunUpgradeManagerObj->get_component<GunUpgradeManager>()) manager->CanAim = value;
}

Routine ZombieGunChangeManager::Wait3() {
    co_await wait_seconds(kAimBackDelay);
    set_can_aim(true);
}

void ZombieGunChangeManager::reflect(TypeBuilder<ZombieGunChangeManager>& t) {
    FPS_FIELD(t, GunChangeCanvas);
    FPS_FIELD(t, Rifle1Image);
    FPS_FIELD(t, Rifle3Image);
    FPS_FIELD(t, SniperRifleImage);
    FPS_FIELD(t, Pistol1Image);
    FPS_FIELD(t, Pistol2Image);
    FPS_FIELD(t, SMGImage);
    FPS_FIELD(t, RiflesText);
    FPS_FIELD(t, PistolsText);
    FPS_FIELD(t, ShotgunText);
    FPS_FIELD(t, GrenadeLauncherText);
    FPS_FIELD(t, GrenadeText);
    FPS_FIELD(t, CrossbowText);
    FPS_FIELD(t, ExtraLifeRemainText);
    FPS_FIELD(t, EndLoseManagerObj);
    FPS_FIELD(t, Rifle1Controller);
    FPS_FIELD(t, Rifle3Controller);
    FPS_FIELD(t, SniperRifleController);
    FPS_FIELD(t, Pistol1Controller);
    FPS_FIELD(t, Pistol2Controller);
    FPS_FIELD(t, SMGController);
    FPS_FIELD(t, ShotGunController);
    FPS_FIELD(t, GrenadeLauncherController);
    FPS_FIELD(t, GrenadeController);
    FPS_FIELD(t, CrossbowController);
    FPS_FIELD(t, RiflesAndSniper);
    FPS_FIELD(t, PistolsAndSMG);
    FPS_FIELD(t, ShotGun);
    FPS_FIELD(t, GrenadeLauncher);
    FPS_FIELD(t, Grenade);
    FPS_FIELD(t, Crossbow);
    FPS_FIELD(t, MainCrosshair);
    FPS_FIELD(t, ShotgunCrosshair);
    FPS_FIELD(t, GrenadeLauncherCrosshair);
    FPS_FIELD(t, GrenadeCrosshair);
    FPS_FIELD(t, CrossbowCrosshair);
    FPS_FIELD(t, RiflesAndSniperPageImage);
    FPS_FIELD(t, PistolsAndSMGPageImage);
    FPS_FIELD(t, ShotgunImage);
    FPS_FIELD(t, GrenadeLauncherImage);
    FPS_FIELD(t, GrenadeImage);
    FPS_FIELD(t, CrossbowImage);
    FPS_FIELD(t, AimButton);
    FPS_FIELD(t, GunUpgradeManagerObj);
    FPS_FIELD(t, SelectedGun);
    FPS_METHOD(t, GunChangePageOpen);
    FPS_METHOD(t, GunChangePageClose);
    FPS_METHOD(t, RemainedBulletsNumber);
    FPS_METHOD(t, RiflesAndSniperSelect);
    FPS_METHOD(t, PistolsAndSMGSelect);
    FPS_METHOD(t, ShotgunSelect);
    FPS_METHOD(t, GrenadeLauncherSelect);
    FPS_METHOD(t, GrenadeSelect);
    FPS_METHOD(t, CrossbowSelect);
    FPS_METHOD(t, GunChangeHide);
    FPS_METHOD(t, DeactiveAllGuns);
    // The two steps that wait are coroutines and are registered as routines, unlike the plain
    // methods above.
    FPS_ROUTINE(t, SelectedGunActiveDelay);
    FPS_ROUTINE(t, Wait3);
}
FPS_REGISTER_COMPONENT(ZombieGunChangeManager)

}  // namespace fps
