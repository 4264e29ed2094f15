/*
 * Connects the concrete window classes to lower layers that know only Gump pointers. Most
 * functions in the unnamed namespace are adapters: an opener builds a window from a GumpOpening,
 * while the others narrow a Gump with gump_cast and forward the call. When the cast fails they do
 * nothing or give back null, false or a default point, so a window of the wrong kind is no error.
 * InstallWindowsHooks registers the openers by gump id, fills the shared hook tables, subscribes
 * to events, and runs the installers that other window groups provide.
 */
#include "windows/desktop/windows_hooks_install.h"

#include "chat/journal_window.h"
#include "settings/configuration_files.h"
#include "settings/option_changed.h"
#include "settings/option_values.h"
#include "ui/game_window_kinds.h"
#include "ui/gump_ids.h"
#include "ui/gump_openers.h"
#include "ui/icon_sources.h"
#include "ui/overhead_text_rules.h"
#include "ui/window_list_state.h"
#include "view/death_fade_halfway.h"
#include "view/mobile_dragged_out.h"
#include "view/object_hovered.h"
#include "view/target_answers.h"
#include "view/world_clicks.h"
#include "windows/books/ability_source.h"
#include "windows/books/combat_ability_book_gump.h"
#include "windows/books/spell_hooks_install.h"
#include "windows/books/spell_table.h"
#include "windows/books/spellbook_gump.h"
#include "windows/books/weapon_abilities.h"
#include "windows/character/skill_groups.h"
#include "windows/character/status_gump.h"
#include "windows/containers/container_gump.h"
#include "windows/containers/shop_gump.h"
#include "windows/containers/stack_gump.h"
#include "windows/containers/trade_gump.h"
#include "windows/desktop/desktop_windows.h"
#include "windows/desktop/game_window_settings.h"
#include "windows/desktop/menu_bar_gump.h"
#include "windows/desktop/opened_windows.h"
#include "windows/desktop/play_windows.h"
#include "windows/desktop/window_openers.h"
#include "windows/help/context_help_gump.h"
#include "windows/maps/radar_gump.h"
#include "windows/options/options_gump.h"
#include "windows/properties/item_properties.h"
#include "windows/properties/item_props_gump.h"
#include "windows/server/context_menu.h"
#include "windows/server/server_requested_windows.h"
#include "windows/social/bulletin_board_gump.h"
#include "windows/view_overlays/bark_gump.h"
#include "windows/view_overlays/damage_numbers_gump.h"
#include "windows/view_overlays/death_notice.h"
#include "windows/view_overlays/overhead_text_hooks.h"
#include "world/game_session.h"
#include "world/game_window_requests.h"
#include "world/gump_owner.h"
#include "world/item_events.h"
#include "world/player_services.h"
#include "world/surroundings_changed.h"

namespace {

// The zoom that divides the two radar forms. Only a value above 100 counts as large, so a radar at
// exactly 100 is taken for the small one.
constexpr int32_t RadarLargeZoom = 100;

Gump* OpenJournal(const GumpOpening& opening) {
    return new TextGump(opening.x, opening.y);
}

// The opening's position is not passed on, so x and y have no effect for this window. The flag is
// true for every object except the player.
Gump* OpenStatus(const GumpOpening& opening) {
    return new StatusGump(opening.object, !ObjectIsPlayer(opening.object));
}

// The war flag is the player's own, read at the moment of opening, whoever the paperdoll shows.
// Later changes have to reach the window by another way.
Gump* OpenPaperdoll(const GumpOpening& opening) {
    return new PaperdollGump(opening.x, opening.y, opening.parent, opening.object, "", IsPlayerWarFlagSet());
}

Gump* OpenShop(const GumpOpening& opening) {
    return new ShopGump(opening.x, opening.y, opening.object);
}

// The picker opens at the pointer, but whole inside the game area: dropped near an edge it would
// otherwise hang outside it, its amount and OK button out of reach.
Gump* OpenStack(const GumpOpening& opening) {
    auto* picker = new StackGump(opening.x, opening.y, opening.object);
    picker->ClampToScreen();
    return picker;
}

// Takes nothing from the opening: the object, position and gump id given by the caller are
// ignored.
Gump* OpenOptions(const GumpOpening&) {
    return OpenOptionsGump();
}

// Asked for again while it is open, the minimap closes and opens in its other form at the same place.
Gump* OpenRadar(const GumpOpening& opening) {
    // The cast gives null when no radar is open, and the function then falls through to a plain
    // opening.
    if (auto* radar = gump_cast<RadarGump>(TheWindowList().TheRadarGump.Get())) {
        // The form is chosen from the open window and not from the id asked for: a zoom of 101
        // reopens as the small form, a zoom of 100 as the large one.
        const int32_t id = radar->ZoomValue() > RadarLargeZoom ? RadarSmallGumpId : RadarLargeGumpId;
        // The corner has to be read before Close, since the old window must not be used after it.
        const int32_t x = radar->Left(), y = radar->Top();
        radar->Close();
        Gump* reopened = new RadarGump(x, y, id);
        // A corner that suited the old form need not suit the new one, so the new window is
        // brought back inside the screen.
        reopened->ClampToScreen();
        return reopened;
    }
    // With no radar open the requested id decides the form, which is why one opener can serve both
    // radar ids.
    return new RadarGump(opening.x, opening.y, opening.gumpId);
}

Gump* OpenCombatAbilityBook(const GumpOpening& opening) {
    return new CombatAbilityBookGump(opening.x, opening.y, GameAbilitySource());
}

// Size and gump id come from the opening. This opener is registered without an id of its own, so
// the id it is handed has to be passed on.
Gump* OpenContainer(const GumpOpening& opening) {
    return new ContainerGump(opening.x, opening.y, opening.parent, opening.object, 1, opening.width,
                             opening.height, opening.gumpId, 0);
}

// Null means either that the window is no bark or that the bark has no anchor; the caller cannot
// tell the two apart.
Gump* BarkAnchor(const Gump* gump) {
    const BarkGump* bark = gump_cast<BarkGump>(gump);
    return bark != nullptr ? bark->AnchorGump() : nullptr;
}

// A window that is not a bark is reported as not expired, so a caller that removes expired barks
// leaves other windows alone.
bool BarkExpired(const Gump* gump, uint32_t now) {
    const BarkGump* bark = gump_cast<BarkGump>(gump);
    return bark != nullptr && bark->HasExpired(now);
}

bool BarkFollowsAnother(const Gump* gump) {
    const BarkGump* bark = gump_cast<BarkGump>(gump);
    return bark != nullptr && bark->FollowsAnotherBark();
}

Gump* BarkAfter(const Gump* gump) {
    const BarkGump* bark = gump_cast<BarkGump>(gump);
    return bark != nullptr ? bark->NextBark() : nullptr;
}

void RepositionOverOwner(Gump* gump) {
    if (BarkGump* bark = gump_cast<BarkGump>(gump)) {
        bark->Reposition();
    }
}

void RestackOverOwner(Gump* gump) {
    if (BarkGump* bark = gump_cast<BarkGump>(gump)) {
        bark->Restack();
    }
}

void UpdateNumbersPosition(Gump* gump) {
    if (auto* numbers = gump_cast<DamageNumbersGump>(gump)) {
        numbers->UpdatePosition();
    }
}

void PlaceNumbersOverMobile(Gump* gump) {
    if (auto* numbers = gump_cast<DamageNumbersGump>(gump)) {
        numbers->PlaceOverMobile();
    }
}

// One radar update is two calls, the tick first and the blink after it. Other windows are skipped.
void TickRadar(Gump* gump) {
    if (auto* radar = gump_cast<RadarGump>(gump)) {
        radar->Tick();
        radar->BlinkPlayer();
    }
}

bool HasBarParts(const Gump* gump) {
    const StatusGump* status = gump_cast<StatusGump>(gump);
    return status != nullptr && status->HasBarParts();
}

// A default point is also the answer for a window that is no status window. Ask HasBarParts first
// where that must not be mistaken for a real position.
Point BarPartPosition(const Gump* gump, int part) {
    const StatusGump* status = gump_cast<StatusGump>(gump);
    return status != nullptr ? status->BarPartPosition(part) : Point{};
}

void RedrawStatus(Gump* gump) {
    if (StatusGump* status = gump_cast<StatusGump>(gump)) {
        status->Redraw(true, true, true, true);
    }
}

void MoveToPartySlot(Gump* gump) {
    if (StatusGump* status = gump_cast<StatusGump>(gump)) {
        status->MoveToPartySlot();
    }
}

Gump* CompanionOf(const Gump* gump) {
    const ShopGump* shop = gump_cast<ShopGump>(gump);
    return shop != nullptr ? shop->Companion() : nullptr;
}

// The address of a constructor cannot be taken, so the hook needs this function around it.
Gump* NewMenuBar() {
    return new MenuBarGump();
}

void FollowPointerWithPicker(Gump* window) {
    if (auto* picker = gump_cast<StackGump>(window)) {
        picker->FollowPointer();
    }
}

// What the windows keep for a game session: the property lists and the requests for more, and the
// health bars' slots.
void ForgetWindowsOfTheSession() {
    ResetPropertyCache();
    StatusBarSlots::Clear();
}

} // namespace

// Meant to run once, before windows are opened or events raised that depend on these hooks.
// Running it again would only store the same pointers in the tables, but each Subscribe call would
// be made a second time.
void InstallWindowsHooks() {
    RegisterGumpOpener(JournalGumpId, OpenJournal);
    RegisterGumpOpener(StatusGumpId, OpenStatus);
    RegisterGumpOpener(PaperdollGumpId, OpenPaperdoll);
    RegisterGumpOpener(ShopGumpId, OpenShop);
    RegisterGumpOpener(StackGumpId, OpenStack);
    RegisterGumpOpener(OptionsGumpId, OpenOptions);
    // Both ids lead to the same opener, so asking for either form while a radar is open switches
    // the form.
    RegisterGumpOpener(RadarSmallGumpId, OpenRadar);
    RegisterGumpOpener(RadarLargeGumpId, OpenRadar);
    RegisterGumpOpener(CombatAbilityBookGumpId, OpenCombatAbilityBook);
    RegisterContainerGumpOpener(OpenContainer);
    ItemLiftedOutOfWindow().Subscribe(RedrawContainerItems);
    TheGameWindowRequests().followPointerWithAmountWindow = FollowPointerWithPicker;

    // The hook tables take plain functions on Gump pointers. Their callers can therefore use
    // barks, status bars and radars without including the headers of those classes.
    TheOverheadTextRules().barkAnchorGump = BarkAnchor;
    TheGameWindowKinds().optionsHuePicked = OptionsHuePickedByPicker;
    TheGameWindowKinds().optionsScrollStep = OptionsScrollStepFromBar;
    TheGameWindowKinds().optionsSetScrollFromBar = OptionsScrollFromBar;
    TheOverheadTextRules().barkHasExpired = BarkExpired;
    TheOverheadTextRules().barkFollowsAnotherBark = BarkFollowsAnother;
    TheOverheadTextRules().nextBark = BarkAfter;
    TheOverheadTextRules().repositionBark = RepositionOverOwner;
    TheOverheadTextRules().restackBark = RestackOverOwner;
    TheGameWindowKinds().updateDamageNumbersPosition = UpdateNumbersPosition;
    TheGameWindowKinds().placeDamageNumbersOverMobile = PlaceNumbersOverMobile;
    TheGameWindowKinds().updateRadar = TickRadar;
    TheGameWindowKinds().statusHasBarParts = HasBarParts;
    TheGameWindowKinds().statusBarPartPosition = BarPartPosition;
    TheGameWindowKinds().redrawStatusGump = RedrawStatus;
    TheGameWindowKinds().moveStatusToPartySlot = MoveToPartySlot;
    TheGameWindowKinds().shopCompanion = CompanionOf;
    TheGameWindowKinds().makeMenuBar = NewMenuBar;
    // The hook supplies only the spell number; the lambda fills in the other two arguments of
    // CastSpell. It captures nothing, so it can be stored as a plain function pointer.
    TheIconSources().castSpell = [](int32_t spell) { CastSpell(spell, nullptr, 1); };
    TheConfigurationFiles().loadSkillGroups = SkillGroups::Load;
    MobileDraggedOut().Subscribe(PullStatusBarOff);
    DeathFadeHalfway().Subscribe(ShowDeathNotice);
    PlayerDoubleClicked().Subscribe(OpenOwnPaperdoll);
    ContextMenuRequested().Subscribe(NoteContextMenuRequest);
    ObjectHovered().Subscribe([](uint32_t serial) { ItemProps::OnHover(serial, 0, 1); });
    LastTargetChanged().Subscribe(ShowLastTarget);
    TargetCancelled().Subscribe(ClearNameReplyInput);
    VendorStockChanged().Subscribe(RefreshShopWindowsOfVendor);
    SurroundingsChanged().Subscribe(RebuildRadarAroundPlayer);
    EquipmentChanged().Subscribe(InvalidatePaperdollWindowsOf);
    // Only the kind is needed here, so the window is asked with Is and not cast. The null test
    // comes first because Is is called through the pointer.
    TheGameWindowRequests().isBulletinBoardWindow = [](const Gump* window) {
        return window != nullptr && window->Is(BulletinBoardGump::kKind);
    };
    TheGameWindowRequests().isSpellbookWindow = [](const Gump* window) {
        return window != nullptr && window->Is(SpellbookGump::kKind);
    };
    // Draws the page of an open spellbook again; a window of another kind is left untouched.
    TheGameWindowRequests().rebuildSpellbookWindow = [](Gump* window) {
        if (auto* book = gump_cast<SpellbookGump>(window)) {
            book->RenderPage();
        }
    };
    // The three option handlers ignore the note and read the value from TheOptionValues. They rely
    // on the new value being stored there before the handlers are called.
    OnOptionChanged(&OptionValues::toolTipFont,
                    [](const OptionChangedNote&) { SetTooltipFont(TheOptionValues().toolTipFont); });
    OnOptionChanged(&OptionValues::popupHelpTextColor, [](const OptionChangedNote&) {
        SetObjectHelpTextColour(TheOptionValues().popupHelpTextColor);
    });
    OnOptionChanged(&OptionValues::popupHelpTextFont,
                    [](const OptionChangedNote&) { SetObjectHelpFont(TheOptionValues().popupHelpTextFont); });
    // Each of these installers sets up the hooks of its own group of windows.
    // InstallContextHelpHooks, for one, fills in the link destinations through which help links
    // reach the open help window.
    InstallItemPropsHooks();
    InstallTradeWindowHooks();
    InstallContainerWindowHooks();
    InstallOverheadTextHooks();
    JoinDesktopWithGameWindows();
    InstallContextHelpHooks();
    InstallSpellHooks();
    InstallWeaponAbilityHooks();
    // Property data and health bar slots belong to one session, so they are dropped when it ends
    // and do not carry over into the next.
    SessionEnded().Subscribe(ForgetWindowsOfTheSession);
}
