// The garage, the gun and attachment shop, the loadout page's preview and sub-pages, the gun
// equip buttons and the per-frame repaint, all driven by the weapon catalogue.

#include "menu/main_menu.h"
#include "menu/weapon_catalogue.h"

#include "menu/saved_keys.h"
#include "platform/core/missing_ref.h"
#include "platform/render/camera.h"
#include "platform/render/camera_rigs.h"
#include "platform/render/render_state.h"
#include "platform/services/analytics.h"
#include "platform/services/prefs.h"
#include "platform/ui/ui.h"
#include "progress/player_profile.h"
#include "progress/progress_display.h"

#include <utility>

namespace fps {

using namespace catalogue;

namespace {

// A null key counts as off, so catalogue rows that lack a key can be tested like the others. The
// match is exact: "on" or "True" also reads as off.
bool reads_on(const char* key) {
    return key && Prefs::get_string(key) == "On";
}

constexpr Color rgba8(int r, int g, int b, int a) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}
constexpr Color kChosenTint = rgba8(200, 90, 90, 255);
constexpr Color kWhite = rgba8(255, 255, 255, 255);
constexpr Color kBlack = rgba8(0, 0, 0, 255);

// The field is a pointer to a member of the menu, so one catalogue row can say which scene object
// it means. A null pointer means the row has no such object, and the call does nothing.
void set_on(const M& menu, ObjectField field, bool on) {
    if (field) set_active_if_set(menu.*field, on);
}

// Returns null both when the row names no field and when the field refers to no object, so callers
// need one test for the two cases.
GameObject* object_of(const M& menu, ObjectField field) {
    return field ? (menu.*field).get() : nullptr;
}

// Calls a handler through the reflected type information instead of a direct call. The name is
// checked only at run time, so renaming the method makes this log a warning and do nothing.
void run_handler(MainMenu& menu, const char* name) {
    if (const MethodInfo* m = menu.type_info().find_method(name))
        run_method(menu, *m);
    else
        log_warning("{}: no handler \"{}\"", menu.describe(), name);
}

// Enables the button component of a scene object; the object stays as it is.
void enable_button_of(const M& menu, ObjectField field, const char* why) {
    GameObject* o = object_of(menu, field);
    if (!o) return;
    if (Button* b = o->get_component<Button>())
        b->set_enabled(true);
    else
        log_warning("{}: '{}' has no Button to enable for \"{}\"", menu.describe(), o->path(), why);
}

// A missing object or Image is skipped silently, because the repaint calls this every frame and a
// warning here would repeat just as often.
void set_image_color(const M& menu, ObjectField field, Color color) {
    if (GameObject* o = object_of(menu, field))
        if (Image* image = o->get_component<Image>()) image->color = color;
}

// The store keeps a choice only once it is saved; the levels read these keys in a later run.
void save_choice(const M& menu) {
    // A failed save is logged and nothing is rolled back, so the handlers carry on as if the
    // choice had been made.
    if (!Prefs::save()) log_warning("{}: the loadout choice could not be saved", menu.describe());
}

}  // namespace

// ---- garage ----------------------------------------------------------------------------------------------

void MainMenu::set_garage_look(bool open) {
    // These settings are shared by the whole scene, so entering the garage must be paired with
    // set_garage_look(false) on leaving. The negative start puts some fog right at the camera: on
    // a linear ramp, 12 of 60 units (20%) in the garage and 20 of 120 (about 17%) in the menu.
    RenderSettings& env = RenderSettings::current();
    env.skybox = open ? TankSkybox : MainSkybox;
    env.fog_start_distance = open ? -12.0f : -20.0f;
    env.fog_end_distance = open ? 48.0f : 100.0f;
    env.fog_color = open ? rgba8(135, 130, 129, 255) : rgba8(112, 107, 115, 255);
    set_sun_flare(!open);
}

// Swaps cameras and pages, then applies the garage look. The blur is switched off here only;
// TankGarageBackButton leaves it as it finds it.
void MainMenu::TankGarageButton() {
    set_active_if_set(MainCam, false);
    set_active_if_set(TankSelectCam, true);
    set_active_if_set(MainMenuButtons, false);
    set_active_if_set(SelectMission, false);
    set_active_if_set(TankSelectPage, true);
    set_garage_look(true);
    set_active_if_set(TanksParentPage, true);
    set_blur(false);
}

// Undoes the page, camera and look changes of TankGarageButton. TankPageGoToShop also relies on
// it, so a change here affects both ways out of the garage.
void MainMenu::TankGarageBackButton() {
    set_active_if_set(MainCam, true);
    set_active_if_set(TankSelectCam, false);
    set_active_if_set(MainMenuButtons, true);
    set_active_if_set(SelectMission, true);
    set_active_if_set(TankSelectPage, false);
    set_garage_look(false);
    set_active_if_set(TanksParentPage, false);
}

// All tanks share one question page but each has its own accept button. TankBuyHandler turns on
// its own button without hiding the others, so all of them must be cleared here, or a later
// question could show two.
void MainMenu::close_tank_question() {
    set_active_if_set(BuyTankAskPage, false);
    for (const Tank& tank : kTanks) set_on(*this, tank.accept_button, false);
}

void MainMenu::TankPageGoToShop() {
    set_active_if_set(MainCam, true);
    set_active_if_set(TankSelectCam, false);
    set_active_if_set(MainMenuButtons, true);
    set_active_if_set(TankSelectPage, false);
    close_tank_question();
    set_active_if_set(BuyTankNoEnoughCoinsPage, false);
    // This turns SelectMission on, so the line hiding that object has to come after it. CoinButton
    // runs last, when the garage is already closed.
    TankGarageBackButton();
    set_active_if_set(SelectMission, false);
    CoinButton();
}

void MainMenu::BuyTankBackButton() {
    close_tank_question();
}

// buy_tank has already closed the question when it shows this page; closing it again changes
// nothing then and covers other routes to this button.
void MainMenu::TankBuyPageNoEnoughCoinsBackButton() {
    close_tank_question();
    set_active_if_set(BuyTankNoEnoughCoinsPage, false);
}

// Shows one tank with its buttons and hides the others, without selecting or saving anything. A
// row outside kTanks would hide them all.
void MainMenu::show_tank(std::size_t row) {
    for (std::size_t i = 0; i < kTanks.size(); ++i) {
        set_on(*this, kTanks[i].model, i == row);
        set_on(*this, kTanks[i].buttons_group, i == row);
    }
}

// Stores the tank to use as one "On" among four keys. The keys are compared by their characters,
// not by address, so it does not matter which constant the catalogue row points to.
void MainMenu::select_tank(std::size_t row) {
    for (const char* key : {saved_key::AbramsBF3, saved_key::Merkava, saved_key::T54, saved_key::T90})
        Prefs::set_string(key, std::string_view(key) == kTanks[row].key ? "On" : "Off");
    // The labels are set here and not in the per-frame repaint, so they change only when a tank is
    // selected. A button without a Text is reported, and the choice is still saved below.
    for (std::size_t i = 0; i < kTanks.size(); ++i) {
        GameObject* button = object_of(*this, kTanks[i].select_button);
        if (!button) continue;
        if (Text* label = button->get_component_in_children<Text>(true))
            label->text = i == row ? "Equiped" : "Select";
        else
            log_warning("{}: tank select button '{}' has no Text to label", describe(), button->path());
    }
    save_choice(*this);
}

// Takes payment for a tank and unlocks its select button, without selecting the tank. Owning
// exactly the price is enough: with a price of 500, 500 coins buy it and 499 lead to the page
// about missing coins.
void MainMenu::buy_tank(std::size_t row) {
    const Tank& tank = kTanks[row];
    if (Prefs::get_int(saved_key::Coins) < tank.price) {
        set_active_if_set(BuyTankNoEnoughCoinsPage, true);
        close_tank_question();
        return;
    }
    // The bought key has to be set before add_coins, whose save then stores the purchase and the
    // payment together. Set afterwards, it would miss that save.
    Prefs::set_string(tank.bought_key, "True");
    enable_button_of(*this, tank.select_button, tank.bought_key);
    add_coins(-tank.price);  // saves the store, the bought key with it
    close_tank_question();
    set_on(*this, tank.first_buy_button, false);
    Analytics::custom_event("ItemsBought", {{"TanksBought", tank.bought_key}});
}

// R is the row of the tank to show, not of the button pressed. Registration passes a tank's next
// or previous index: if row 0 has next = 1, its next button runs TankShowHandler<1>.
template <std::size_t R>
void MainMenu::TankShowHandler() {
    show_tank(R);
}
// A registered handler takes no arguments, so the row is baked in as a template parameter and each
// tank gets a method of its own.
template <std::size_t R>
void MainMenu::TankSelectHandler() {
    select_tank(R);
}
// Opens the shared question and shows this tank's accept button. It does not hide the others and
// counts on close_tank_question having done so.
template <std::size_t R>
void MainMenu::TankBuyHandler() {
    set_active_if_set(BuyTankAskPage, true);
    set_on(*this, kTanks[R].accept_button, true);
}
template <std::size_t R>
void MainMenu::TankAcceptHandler() {
    buy_tank(R);
}

// ---- gun and attachment shop ----------------------------------------------------------------------------

void MainMenu::open_buy_page(std::size_t item) {
    // Swaps the gun list for the shared buying page. Every accept button is set, not just this
    // item's, so the page can confirm only the item that was asked for.
    set_active_if_set(GunsBuyPage, true);
    set_active_if_set(AllGunsPage, false);
    for (std::size_t i = 0; i < kSoldItems.size(); ++i) set_on(*this, kSoldItems[i].accept_button, i == item);
}

// Leads from the buying page back to the list. It also serves as the closing step after a purchase
// and after the page about missing coins, so it must not undo anything bought.
void MainMenu::BuyGunsCancelButton() {
    set_active_if_set(GunsBuyPage, false);
    set_active_if_set(AllGunsPage, true);
    for (const SoldItem& item : kSoldItems) set_on(*this, item.accept_button, false);
}

// Works like buy_tank, but when coins are short it leaves the buying page open under the message.
// Both buttons of that message close it through BuyGunsCancelButton. A successful purchase enables
// the equip button and equips nothing.
void MainMenu::buy_item(std::size_t row) {
    const SoldItem& item = kSoldItems[row];
    if (Prefs::get_int(saved_key::Coins) < item.price) {
        set_active_if_set(GunsNoEnoughCoinsPage, true);
        return;
    }
    Prefs::set_string(item.bought_key, "True");
    set_on(*this, item.buy_button, false);
    enable_button_of(*this, item.equip_button, item.bought_key);
    BuyGunsCancelButton();
    add_coins(-item.price);  // saves the store, the bought key with it
    // Rows with a null guns_bought are sold without sending an event.
    if (item.guns_bought) Analytics::custom_event("ItemsBought", {{"GunsBought", item.guns_bought}});
}

void MainMenu::GunsNoEnoughCoinsBackButton() {
    set_active_if_set(GunsNoEnoughCoinsPage, false);
    BuyGunsCancelButton();
}

// Leaves the whole loadout page for the coin page. Order matters: BuyGunsCancelButton shows
// AllGunsPage, and FirstLevelNewGunSelectPageBackButton then hides it along with the rest of the
// loadout page.
void MainMenu::GunsNoEnoughCoinsShopButton() {
    set_active_if_set(GunsNoEnoughCoinsPage, false);
    BuyGunsCancelButton();
    WeaponSelectBackRiflesPage();
    FirstLevelNewGunSelectPageBackButton();
    run_handler(*this, "StartGameCancelButton");
    CoinButton();
    // Sub-pages are closed by weapon name, in this order, because the rows are not known by number
    // here. A name that matches no catalogue row is passed over without a warning.
    for (const char* weapon : {"Pistol1", "SMG", "SniperRifle", "Rifle3", "Rifle1"})
        for (std::size_t w = 0; w < kWeapons.size(); ++w)
            if (std::string_view(kWeapons[w].name) == weapon) close_sub_page(w);
}

template <std::size_t R>
void MainMenu::ItemBuyHandler() {
    open_buy_page(R);
}
template <std::size_t R>
void MainMenu::ItemAcceptHandler() {
    buy_item(R);
}

// ---- preview, list halves and categories -----------------------------------------------------------------

void MainMenu::preview(std::size_t row) {
    for (std::size_t i = 0; i < kPreviews.size(); ++i)
        Prefs::set_string(kPreviews[i].key, i == row ? "On" : "Off");
    save_choice(*this);
}

template <std::size_t R>
void MainMenu::PreviewHandler() {
    preview(R);
}

// The preview has to belong to the category just opened, because the repaint sets the category
// pages again every frame from the previewed gun and would otherwise switch to that gun's page.
template <std::size_t R>
void MainMenu::CategoryHandler() {
    for (std::size_t i = 0; i < kCategories.size(); ++i) set_on(*this, kCategories[i].page, i == R);
    preview(kCategories[R].preview);
}

namespace {
// The preview row of the equipped gun of a slot; kPreviews.size() when none reads "On".
std::size_t equipped_preview(Slot slot) {
    // The numbers are positions in kPreviews, so reordering that table means changing them too.
    // With Rifle2Equip "On" the primary slot gives 1, and with SMGEquip "On" the secondary slot
    // gives 6.
    static constexpr std::pair<const char*, std::size_t> kPrimary[]{{saved_key::Rifle1Equip, 0},
                                                                    {saved_key::Rifle2Equip, 1},
                                                                    {saved_key::Rifle3Equip, 2},
                                                                    {saved_key::SniperRifleEquip, 5}};
    static constexpr std::pair<const char*, std::size_t> kSecondary[]{
        {saved_key::Pistol1Equip, 3}, {saved_key::Pistol2Equip, 4}, {saved_key::SMGEquip, 6}};
    // Starts at a value that is no valid row, so "none equipped" can be told from row 0. The loops
    // do not stop at a match: if Rifle1Equip and Rifle3Equip both read "On", the result is 2.
    std::size_t found = kPreviews.size();
    if (slot == Slot::Primary) {
        for (const auto& [key, row] : kPrimary)
            if (reads_on(key)) found = row;
    } else {
        for (const auto& [key, row] : kSecondary)
            if (reads_on(key)) found = row;
    }
    return found;
}
}  // namespace

// Besides turning the list back to the rifles, this previews the equipped primary gun. With none
// equipped, the previous preview stays.
void MainMenu::WeaponSelectBackRiflesPage() {
    set_active_if_set(GunsPageRifles, true);
    set_active_if_set(GunsPagePistols, false);
    if (const std::size_t row = equipped_preview(Slot::Primary); row < kPreviews.size()) preview(row);
}

void MainMenu::WeaponSelectNextPistolsPage() {
    set_active_if_set(GunsPageRifles, false);
    set_active_if_set(GunsPagePistols, true);
    if (const std::size_t row = equipped_preview(Slot::Secondary); row < kPreviews.size()) preview(row);
}

// ---- attachment sub-pages ------------------------------------------------------------------------------

void MainMenu::open_sub_page(std::size_t w, bool sights) {
    // The sights and silencers share the screen, so opening one page closes the other with its
    // models. The two upgrade buttons and the gun's equip button stay hidden until close_sub_page
    // brings them back.
    const Weapon& weapon = kWeapons[w];
    set_on(*this, weapon.sights_button, false);
    set_on(*this, weapon.silencers_button, false);
    set_on(*this, sights ? weapon.sights_page : weapon.silencers_page, true);
    set_on(*this, sights ? weapon.silencers_page : weapon.sights_page, false);
    set_on(*this, sights ? weapon.sights_models : weapon.silencers_models, true);
    set_on(*this, sights ? weapon.silencers_models : weapon.sights_models, false);
    set_on(*this, weapon.equip_button, false);
    // Only a sights page of a weapon with this flag goes on to mark the equipped sight as
    // selected. The others open with whatever selection their objects last had.
    if (!sights || !weapon.selects_equipped_sight) return;
    // Each match calls select_choice, which resets the whole group, so the last match wins. The
    // none entry is tested last and therefore overrides a numbered one.
    const Group& group = kGroups[weapon.sights_group];
    for (std::size_t n = 1; n <= group.count; ++n)
        if (reads_on(group.numbered[n - 1].key)) select_choice(weapon.sights_group, n);
    if (reads_on(group.none.key)) select_choice(weapon.sights_group, 0);
}

// Also called for weapons whose sub-page was not open, so it sets every object to a fixed state
// and does not toggle. The extra back_models and back_sight_equips are turned off besides the
// pages' own objects.
void MainMenu::close_sub_page(std::size_t w) {
    const Weapon& weapon = kWeapons[w];
    set_on(*this, weapon.sights_button, true);
    set_on(*this, weapon.silencers_button, true);
    for (ObjectField f :
         {weapon.sights_page, weapon.silencers_page, weapon.sights_models, weapon.silencers_models})
        set_on(*this, f, false);
    for (std::size_t i = 0; i < weapon.back_model_count; ++i) set_on(*this, weapon.back_models[i], false);
    set_on(*this, weapon.equip_button, true);
    for (std::size_t i = 0; i < weapon.back_sight_equip_count; ++i)
        set_on(*this, weapon.back_sight_equips[i], false);
    // Hands the models back to the repaint. On its next pass it shows the equipped attachment
    // again in place of one that was only tried on.
    Prefs::set_string(kGroups[weapon.sights_group].can_show_key, "On");
    Prefs::set_string(kGroups[weapon.silencers_group].can_show_key, "On");
}

// Tries an attachment on the preview gun without equipping it. Choice 0 is the none entry and n is
// stored at numbered[n - 1]: choosing 2 of 3 turns on numbered[1] and turns off the other two and
// none. Only the chosen entry's equip button stays visible.
void MainMenu::select_choice(std::size_t g, std::size_t chosen) {
    const Group& group = kGroups[g];
    for (std::size_t n = 1; n <= group.count; ++n) set_on(*this, group.numbered[n - 1].model, n == chosen);
    set_on(*this, group.none.model, chosen == 0);
    for (std::size_t n = 1; n <= group.count; ++n)
        set_on(*this, group.numbered[n - 1].equip_button, n == chosen);
    set_on(*this, group.none.equip_button, chosen == 0);
    // Without this the repaint would put the equipped model back on the next frame and the one
    // being tried would vanish. close_sub_page sets it to "On" again.
    Prefs::set_string(group.can_show_key, "Off");
}

// Writes every key of the group so that one attachment at most is equipped. A group without a none
// key records choice 0 simply as all numbered keys "Off". The can-show key is left alone, so the
// model being tried stays up.
void MainMenu::equip_choice(std::size_t g, std::size_t chosen) {
    const Group& group = kGroups[g];
    if (group.has_none_key) Prefs::set_string(group.none.key, chosen == 0 ? "On" : "Off");
    for (std::size_t n = 1; n <= group.count; ++n)
        Prefs::set_string(group.numbered[n - 1].key, n == chosen ? "On" : "Off");
    save_choice(*this);
}

template <std::size_t R>
void MainMenu::SightsUpgradeHandler() {
    open_sub_page(R, true);
}
template <std::size_t R>
void MainMenu::SilencersUpgradeHandler() {
    open_sub_page(R, false);
}
template <std::size_t R>
void MainMenu::SubPageBackHandler() {
    close_sub_page(R);
}
// R counts through kChoiceRefs, a flat list of group and choice pairs, and not through the groups.
// Registration must use the same index for the name and the handler.
template <std::size_t R>
void MainMenu::ChoiceSelectHandler() {
    select_choice(kChoiceRefs[R].group, kChoiceRefs[R].choice);
}
template <std::size_t R>
void MainMenu::ChoiceEquipHandler() {
    equip_choice(kChoiceRefs[R].group, kChoiceRefs[R].choice);
}

// ---- gun equip buttons ------------------------------------------------------------------------------------

void MainMenu::equip_gun(std::size_t row) {
    // Guns of the other slot are skipped, so equipping a pistol leaves the rifle equipped. The row
    // is recognised by its address in kGuns, which is why the loop takes references: a copy would
    // never match.
    for (const Gun& gun : kGuns)
        if (gun.slot == kGuns[row].slot)
            Prefs::set_string(gun.loadout_key, &gun == &kGuns[row] ? "On" : "Off");
    save_choice(*this);
}

template <std::size_t R>
void MainMenu::GunEquipHandler() {
    equip_gun(R);
}

// ---- closing the loadout page -------------------------------------------------------------------------

void MainMenu::restore_from_loadout_page() {
    if (GameObject* canvas_object = MainCanvas.get())
        if (Canvas* canvas = canvas_object->get_component<Canvas>())
            canvas->render_mode = CanvasRenderMode::ScreenSpaceOverlay;
    // A mask of -1 has all bits set, so the camera draws every layer again.
    if (GameObject* camera_object = FirstLevelCinematicCamera.get())
        if (Camera* camera = camera_object->get_component<Camera>()) camera->culling_mask = -1;
    set_sun_flare(true);
    if (GameObject* lamp = LampObj.get())
        if (LensFlare* flare = lamp->get_component_in_children<LensFlare>(true)) flare->flare = LampFlare;
    if (GameObject* shots = FirstLevelCinematicShotLists.get())
        if (PlayableDirector* director = shots->get_component<PlayableDirector>())
            director->set_enabled(true);
}

// Closes the page and shows the main buttons again, which FirstLevelNewGunSelectPageBackButton
// does not do.
void MainMenu::WeaponSelectCancelButton() {
    set_active_if_set(CanvasCam, false);
    set_active_if_set(MainCam, true);
    set_active_if_set(Cigrette, true);
    set_active_if_set(WeaponSelectPage, false);
    set_active_if_set(MainMenuMainButtons, true);
    set_active_if_set(AllGunsPage, false);
    restore_from_loadout_page();
}

void MainMenu::FirstLevelNewGunSelectPageBackButton() {
    set_active_if_set(Cigrette, true);
    set_active_if_set(WeaponSelectPage, false);
    set_active_if_set(AllGunsPage, false);
    // The loadout page serves several missions, each with its own start button. All four are
    // hidden, so the next mission to open the page does not find another's button still showing.
    for (auto start : {&M::FirstLevelNewMissionStartButton, &M::ThirdLevelMissionStartButton,
                       &M::FifthLevelMissionStartButton, &M::ZombieLevelMissionStartButton})
        set_on(*this, start, false);
    set_active_if_set(CanvasCam, false);
    set_active_if_set(MainCam, true);
    restore_from_loadout_page();
}

// ---- the repaint ------------------------------------------------------------------------------------------

void MainMenu::update() {
    repaint();
}

void MainMenu::paint_button(GameObject* button, bool chosen, const char* chosen_label,
                            const char* other_label) {
    // A null button is skipped. Sprite and label are painted separately, so a button lacking one
    // of them still gets the other.
    if (!button) return;
    if (Image* image = button->get_component<Image>())
        image->sprite = chosen ? BlueButtonRoundedFilled : BlueButtonRoundedOutline;
    if (Text* label = button->get_component_in_children<Text>(true))
        label->text = chosen ? chosen_label : other_label;
}

void MainMenu::repaint() {
    // 1. The previewed gun.
    for (const Preview& shown : kPreviews) {
        // With no key "On" the scene stays as it was. With several "On", each pass hides the other
        // models, so the last one in the table remains.
        if (!reads_on(shown.key)) continue;
        set_on(*this, shown.model, true);
        for (const Preview& other : kPreviews)
            if (&other != &shown) set_on(*this, other.model, false);
        // Gun pages and frames are changed only within the shown gun's family; those of other
        // families keep their state.
        if (shown.family != Family::None) {
            for (const Preview& p : kPreviews)
                if (p.family == shown.family) set_on(*this, p.gun_page, &p == &shown);
            for (const Preview& p : kPreviews)
                if (p.family == shown.family)
                    set_image_color(*this, p.frame, &p == &shown ? kChosenTint : kWhite);
        }
        // A gun without a category page turns all category pages off, since its null field equals
        // no real page.
        for (const Category& c : kCategories) set_on(*this, c.page, c.page == shown.category_page);
    }

    // 2. The attachment groups.
    for (const Group& group : kGroups) {
        // Visits the none entry as number 0, then the numbered ones from 1, so numbers mean the
        // same here as in select_choice. A none entry without a key of its own is left out.
        auto each_choice = [&](auto&& fn) {
            if (group.has_none_key) fn(group.none, std::size_t{0});
            for (std::size_t n = 1; n <= group.count; ++n) fn(group.numbered[n - 1], n);
        };
        // The outer visit finds the equipped entry and the inner ones repaint the whole group
        // around it. A group in which nothing reads "On" is not repainted.
        each_choice([&](const Choice& chosen, std::size_t chosen_n) {
            if (!reads_on(chosen.key)) return;
            each_choice([&](const Choice& c, std::size_t n) {
                if (GameObject* b = object_of(*this, c.equip_button))
                    if (Image* image = b->get_component<Image>())
                        image->sprite = n == chosen_n ? BlueButtonRoundedFilled : BlueButtonRoundedOutline;
            });
            each_choice([&](const Choice& c, std::size_t n) {
                if (GameObject* b = object_of(*this, c.equip_button))
                    if (Text* label = b->get_component_in_children<Text>(true))
                        label->text = n == chosen_n ? "Equiped" : "Equip";
            });
            // Unchosen attachment entries go back to black, while the gun frames above go back to
            // white.
            each_choice([&](const Choice& c, std::size_t n) {
                set_image_color(*this, c.list_entry, n == chosen_n ? kChosenTint : kBlack);
            });
            // While an attachment is being tried on, this reads "Off": buttons and tints still
            // show what is equipped, but the models are left to select_choice.
            if (!reads_on(group.can_show_key)) return;
            // At rest the preview gun carries the equipped attachment of this kind and no other
            // one (an entry equipped without being selected would otherwise leave two on).
            for (std::size_t n = 1; n <= group.count; ++n)
                if (n != chosen_n) set_on(*this, group.numbered[n - 1].model, false);
            // Done outside the loop, and without asking for has_none_key, so that a bare-gun model
            // is hidden even in a group that stores no none key.
            if (chosen_n != 0) set_on(*this, group.none.model, false);
            set_on(*this, chosen.model, true);
        });
    }

    // 3. Level one's page.
    struct LevelOneChoice {
        // The flag says which of the two versions the key stands for. The images, buttons and
        // texts below are all derived from it.
        const char* key;
        bool cinematic;
    };
    // If both keys read "On", the second pass paints over the first and the new version shows as
    // selected.
    for (const LevelOneChoice& choice : {LevelOneChoice{saved_key::FirstLevelCinematicPageSelect, true},
                                         LevelOneChoice{saved_key::FirstLevelNewPageSelect, false}}) {
        if (!reads_on(choice.key)) continue;
        set_active_if_set(Mission1PageFirstLevelCinematicImage, choice.cinematic);
        set_active_if_set(Mission1PageFirstLevelNewImage, !choice.cinematic);
        for (auto [button, cinematic] : {std::pair{&M::FirstLevelCinematicSelectPageButton, true},
                                         std::pair{&M::FirstLevelNewSelectPageButton, false}})
            if (GameObject* b = object_of(*this, button))
                if (Image* image = b->get_component<Image>())
                    image->sprite =
                        cinematic == choice.cinematic ? BlueButtonRoundedFilled : BlueButtonRoundedOutline;
        set_text_if_set(FirstLevelCinematicSelectPageButtonText, choice.cinematic ? "Selected" : "Select");
        set_text_if_set(FirstLevelNewSelectPageButtonText, choice.cinematic ? "Select" : "Selected");
    }

    // 4. The equipped guns of both slots.
    for (const Gun& equipped : kGuns) {
        // Each equipped gun repaints only its own slot, so the primary and secondary choices do
        // not overwrite each other's buttons. A slot with nothing equipped keeps its last look.
        if (!reads_on(equipped.loadout_key)) continue;
        for (const Gun& g : kGuns)
            if (g.slot == equipped.slot)
                if (GameObject* b = object_of(*this, g.equip_button))
                    if (Image* image = b->get_component<Image>())
                        image->sprite = &g == &equipped ? BlueButtonRoundedFilled : BlueButtonRoundedOutline;
        for (const Gun& g : kGuns)
            if (g.slot == equipped.slot)
                if (GameObject* b = object_of(*this, g.equip_button))
                    if (Text* label = b->get_component_in_children<Text>(true))
                        label->text = &g == &equipped ? "Equiped" : "Equip";
    }
}

// ---- registration ---------------------------------------------------------------------------------------

void MainMenu::reflect_shops(TypeBuilder<MainMenu>& t) {
// Registers each object of the list under its own C++ name, so renaming a member also changes the
// name it is looked up by.
#define FPS_MENU_REGISTER_OBJECT(name) t.field(#name, &M::name);
    FPS_MAIN_MENU_SHOP_OBJECTS(FPS_MENU_REGISTER_OBJECT)
#undef FPS_MENU_REGISTER_OBJECT
    FPS_FIELD(t, TankSkybox);
    FPS_FIELD(t, MainSkybox);
    FPS_FIELD(t, LampFlare);
    FPS_FIELD(t, BlueButtonRoundedFilled);
    FPS_FIELD(t, BlueButtonRoundedOutline);
    FPS_FIELD(t, FirstLevelCinematicSelectPageButtonText);
    FPS_FIELD(t, FirstLevelNewSelectPageButtonText);

    FPS_METHOD(t, TankGarageButton);
    FPS_METHOD(t, TankGarageBackButton);
    FPS_METHOD(t, TankPageGoToShop);
    FPS_METHOD(t, BuyTankBackButton);
    FPS_METHOD(t, TankBuyPageNoEnoughCoinsBackButton);
    // The row index has to be a compile-time constant to serve as a template argument, hence the
    // index sequence in place of a loop. Tanks may lack a buy or accept handler; the null tests
    // skip those rows, and the void casts give both branches the same type.
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (t.method(kTanks[I].next_handler, &M::TankShowHandler<kTanks[I].next>), ...);
        (t.method(kTanks[I].previous_handler, &M::TankShowHandler<kTanks[I].previous>), ...);
        (t.method(kTanks[I].select_handler, &M::TankSelectHandler<I>), ...);
        ((kTanks[I].buy_handler ? (void)t.method(kTanks[I].buy_handler, &M::TankBuyHandler<I>) : void()),
         ...);
        ((kTanks[I].accept_handler ? (void)t.method(kTanks[I].accept_handler, &M::TankAcceptHandler<I>)
                                   : void()),
         ...);
    }
    (std::make_index_sequence<kTanks.size()>{});

    FPS_METHOD(t, BuyGunsCancelButton);
    FPS_METHOD(t, GunsNoEnoughCoinsBackButton);
    FPS_METHOD(t, GunsNoEnoughCoinsShopButton);
    // No null test is made here, so every sold item has to name both handlers. A row without one
    // would need the conditional form used for the tanks.
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (t.method(kSoldItems[I].buy_handler, &M::ItemBuyHandler<I>), ...);
        (t.method(kSoldItems[I].accept_handler, &M::ItemAcceptHandler<I>), ...);
    }
    (std::make_index_sequence<kSoldItems.size()>{});

    // The index given to each handler is the same kPreviews position that equipped_preview holds
    // as fixed numbers.
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (t.method(kPreviews[I].handler, &M::PreviewHandler<I>), ...);
    }
    (std::make_index_sequence<kPreviews.size()>{});
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (t.method(kCategories[I].handler, &M::CategoryHandler<I>), ...);
    }
    (std::make_index_sequence<kCategories.size()>{});
    FPS_METHOD(t, WeaponSelectBackRiflesPage);
    FPS_METHOD(t, WeaponSelectNextPistolsPage);
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (t.method(kWeapons[I].sights_upgrade_handler, &M::SightsUpgradeHandler<I>), ...);
        (t.method(kWeapons[I].silencers_upgrade_handler, &M::SilencersUpgradeHandler<I>), ...);
        (t.method(kWeapons[I].back_handler, &M::SubPageBackHandler<I>), ...);
    }
    (std::make_index_sequence<kWeapons.size()>{});
    // choice_of finds the entry that carries the two names, while the handlers get the flat index
    // and look up group and choice themselves when run.
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (t.method(choice_of(kChoiceRefs[I]).select_handler, &M::ChoiceSelectHandler<I>), ...);
        (t.method(choice_of(kChoiceRefs[I]).equip_handler, &M::ChoiceEquipHandler<I>), ...);
    }
    (std::make_index_sequence<kChoiceRefs.size()>{});
    FPS_METHOD(t, WeaponSelectCancelButton);
    FPS_METHOD(t, FirstLevelNewGunSelectPageBackButton);
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (t.method(kGuns[I].equip_handler, &M::GunEquipHandler<I>), ...);
    }
    (std::make_index_sequence<kGuns.size()>{});
}

}  // namespace fps
