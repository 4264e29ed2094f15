/*
 * Works out which two special abilities the weapon in hand gives and keeps the one chosen for the
 * next strike. UpdateFromEquipment stores the graphic of the held item, and the Current functions
 * look that graphic up in a fixed table each time they are asked, so the abilities themselves are
 * never stored. Select changes the choice, redraws the ability book and icons, and tells the
 * server. The desktop icons reach all this through the function hooks set by
 * InstallWeaponAbilityHooks, which must run before they can.
 */
#include "windows/books/weapon_abilities.h"

#include "core/hook_tables.h"
#include "net/builders/extended_builders.h"
#include "net/connection_registry.h"
#include "net/packet_fields.h"
#include "ui/gump.h"
#include "ui/gump_list.h"
#include "ui/icon_gump.h"
#include "ui/icon_sources.h"
#include "windows/books/combat_ability_book_gump.h"
#include "windows/books/spell_table.h"
#include "windows/desktop/game_window_settings.h"
#include "windows/desktop/window_openers.h"
#include "windows/server/extended_command_windows.h"
#include "world/player_mobile.h"
#include "world/world_model.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <map>

namespace {

// Disarm and Stun Grip by their numbers in Names. They serve graphic 0 and also any graphic that
// AbilityTable does not list.
constexpr int32_t BareHandsPrimary = 5;
constexpr int32_t BareHandsSecondary = 11;
constexpr uint16_t SelectCommand = 25;
constexpr size_t FirstHandLayer = 1;
constexpr size_t SecondHandLayer = 2;

// The weapon the abilities are of and the ability chosen for the next strike.
struct AbilityState {
    uint16_t weaponGraphic = 0;
    int32_t selectedAbility = 0;
};

AbilityState& State() {
    return ContextObject<AbilityState>();
}

// Abilities count from 1, so ability n is at index n - 1: ability 5 is Disarm at index 4. The
// order must match the numbers used in the tables below. With fewer names than AbilityCount the
// code would still compile, but the last entries would be null.
constexpr std::array<const char*, WeaponAbility::AbilityCount> Names{
    "Rending Blow",   "Hamstring",    "Staggering Strike", "Twin Cut",      "Disarm",
    "Crushing Blow",  "Piercing Jab", "Sundering Stroke",  "Bleeding Gash", "Lunge",
    "Stun Grip",      "Sapping Blow", "Whirling Sweep",    "Steady Aim",    "Feint",
    "Pinning Strike", "Shield Break", "Long Reach",        "Spinning Edge", "Quick Volley",
    "Hobbling Shot",  "Falling Star", "Nerve Strike"};

struct Abilities {
    int32_t primary, secondary;
};

// Primary and secondary ability by item graphic, built once on first use. A row lists the graphics
// that share one pair: 3907 and 3908 both give 1 and 5, Rending Blow and Disarm. A graphic added
// twice would keep the pair of the later row.
const std::map<uint16_t, Abilities>& AbilityTable() {
    static const std::map<uint16_t, Abilities> table = [] {
        std::map<uint16_t, Abilities> made;
        const auto add = [&made](std::initializer_list<uint16_t> graphics, int32_t primary,
                                 int32_t secondary) {
            for (const uint16_t graphic : graphics) {
                made[graphic] = {primary, secondary};
            }
        };
        add({3568, 3569}, 13, 11);
        add({3570, 3571, 3572, 3573}, 6, 5);
        add({3713, 3714}, 4, 5);
        add({3717, 3718}, 7, 5);
        add({3719, 3720}, 2, 6);
        add({3721, 3722}, 7, 3);
        add({3778, 3779}, 2, 8);
        add({3780, 3781}, 12, 5);
        add({3907, 3908}, 1, 5);
        add({3909, 3910}, 2, 9);
        add({3911, 3912}, 2, 3);
        add({3913, 3914}, 4, 6);
        add({3915, 3916}, 7, 13);
        add({3917, 3918}, 11, 6);
        add({3919, 3920}, 3, 9);
        add({3921, 3922}, 8, 12);
        add({3932, 3933}, 3, 5);
        add({3934, 3935}, 4, 1);
        add({3936, 3937, 5047, 5048}, 1, 3);
        add({3938, 3939}, 1, 11);
        add({4020, 4021, 5091, 5092}, 4, 12);
        add({5039, 5040}, 1, 2);
        add({5041, 5042, 9915, 9925}, 11, 9);
        add({5043, 5044}, 12, 6);
        add({5045, 5046}, 7, 11);
        add({5049, 5050}, 4, 11);
        add({5110, 5111}, 8, 5);
        add({5112, 5113}, 3, 11);
        add({5114, 5115}, 13, 2);
        add({5116, 5117}, 10, 6);
        add({5118, 5119}, 7, 1);
        add({5120, 5121}, 1, 8);
        add({5122, 5123}, 12, 9);
        add({5124, 5125}, 2, 5);
        add({5126, 5127}, 4, 2);
        add({5176, 5177}, 13, 4);
        add({5178, 5179}, 4, 3);
        add({5180, 5181}, 1, 9);
        add({5182, 5183}, 13, 3);
        add({5184, 5185}, 2, 12);
        add({5186, 5187}, 7, 12);
        add({9914, 9924}, 2, 11);
        add({9916, 9926}, 4, 9);
        add({9917, 9927}, 1, 6);
        add({9918, 9928}, 11, 8);
        add({9919, 9929}, 7, 8);
        add({9920, 9930}, 6, 3);
        add({9921, 9931}, 7, 9);
        add({9922, 9932}, 1, 10);
        add({9923, 9933}, 7, 10);
        add({10146, 10221}, 4, 14);
        add({10147, 10222}, 20, 16);
        add({10148, 10223}, 15, 7);
        add({10149, 10224}, 23, 22);
        add({10150, 10225}, 15, 4);
        add({10151, 10226}, 17, 15);
        add({10152, 10227}, 20, 18);
        add({10153, 10228}, 20, 7);
        add({10155, 10230}, 21, 19);
        add({10157, 10232}, 13, 17);
        add({10158, 10233}, 16, 20);
        add({10159, 10234}, 16, 23);
        return made;
    }();
    return table;
}

Abilities AbilitiesOf(uint16_t graphic) {
    const auto found = AbilityTable().find(graphic);
    return found != AbilityTable().end() ? found->second : Abilities{BareHandsPrimary, BareHandsSecondary};
}

// Weapons shown on each ability's page of the ability book; 0 stands for bare hands.
const std::array<std::vector<uint16_t>, WeaponAbility::AbilityCount>& ExampleWeapons() {
    static const std::array<std::vector<uint16_t>, WeaponAbility::AbilityCount> examples{{
        {3908, 5048, 3935, 5119, 9927, 5181, 5040, 5121, 3939, 9932},
        {3779, 5115, 3912, 3910, 5185, 9924, 5127, 5040, 3720, 5125},
        {5048, 3912, 5183, 5179, 3933, 5113, 3722, 9930, 3920},
        {5050, 3914, 3935, 3714, 5092, 5179, 5127, 5177, 9926, 4021},
        {5111, 3718, 3781, 3908, 3573, 3714, 3933, 5125, 0},
        {3918, 3914, 9927, 3573, 5044, 3720, 9930, 5117},
        {3718, 5187, 3916, 5046, 5119, 9931, 3722, 9929, 9933, 10148, 10153},
        {5111, 3779, 3922, 9928, 5121, 9929},
        {3910, 9925, 9931, 5181, 9926, 5123, 3920, 5042},
        {5117, 9932, 9933},
        {5050, 3918, 5046, 9924, 9925, 5113, 3569, 9928, 3939, 5042, 0},
        {3781, 5187, 5185, 5092, 5044, 3922, 5123, 4021},
        {5115, 5183, 3916, 5177, 3569, 10157},
        {10146},
        {10148, 10150, 10151},
        {10147, 10158, 10159},
        {10151, 10157},
        {10152},
        {10155},
        {10152, 10153, 10158},
        {10155},
        {10149},
        {10149, 10159},
    }};
    return examples;
}

bool IsAbility(int32_t ability) {
    return ability >= 1 && ability <= WeaponAbility::AbilityCount;
}

// Called after the weapon or the choice has changed, because the windows read the new state while
// they redraw. The walk asks a gump for its sibling after redrawing it, so a redraw must leave
// that gump in the list.
void RefreshAbilityWindows() {
    for (Gump* gump = GumpList().front; gump != nullptr; gump = gump->NextSibling()) {
        if (auto* book = gump_cast<CombatAbilityBookGump>(gump)) {
            book->RenderPage();
        } else if (auto* icon = gump_cast<AbilityIconGump>(gump)) {
            icon->RefreshArt();
        }
    }
}

} // namespace

const char* WeaponAbility::Name(int ability) {
    return IsAbility(ability) ? Names[static_cast<size_t>(ability - 1)] : "Invalid";
}

// Ability 1 has 1028838 and ability 23 has 1028860. A number out of range gets the text of ability
// 1, unlike Name, which answers "Invalid".
int WeaponAbility::NameCliloc(int ability) {
    return IsAbility(ability) ? 1028837 + ability : 1028838;
}

// Has no range check, so callers pass a valid ability; ability 1 gives 1061693.
int WeaponAbility::TooltipCliloc(int ability) {
    return 1061692 + ability;
}

// The icons follow each other from 20992 for ability 1, which is also the answer for a number out
// of range.
int WeaponAbility::IconGumpId(int ability) {
    return IsAbility(ability) ? 20991 + ability : 20992;
}

int32_t WeaponAbility::PrimaryOf(uint16_t graphic) {
    return AbilitiesOf(graphic).primary;
}

int32_t WeaponAbility::SecondaryOf(uint16_t graphic) {
    return AbilitiesOf(graphic).secondary;
}

// Copies the whole list and returns its length. No capacity is passed, so the caller's array must
// have room for the longest list, 11 entries at present. A bad ability or a null array gives 0 and
// writes nothing.
int WeaponAbility::WeaponsWith(int ability, int* weapons) {
    if (!IsAbility(ability) || weapons == nullptr) {
        return 0;
    }
    const std::vector<uint16_t>& list = ExampleWeapons()[static_cast<size_t>(ability - 1)];
    std::copy(list.begin(), list.end(), weapons);
    return static_cast<int>(list.size());
}

int32_t WeaponAbility::CurrentPrimary() {
    return PrimaryOf(State().weaponGraphic);
}

int32_t WeaponAbility::CurrentSecondary() {
    return SecondaryOf(State().weaponGraphic);
}

int WeaponAbility::PrimaryIconGumpId() {
    return IconGumpId(CurrentPrimary());
}

int WeaponAbility::SecondaryIconGumpId() {
    return IconGumpId(CurrentSecondary());
}

uint16_t WeaponAbility::CurrentWeaponGraphic() {
    return State().weaponGraphic;
}

int32_t WeaponAbility::SelectedAbility() {
    return State().selectedAbility;
}

void WeaponAbility::Reset() {
    State().weaponGraphic = 0;
    State().selectedAbility = 0;
}

// To be called when the player's equipment may have changed. Without a player the stored graphic
// stays as it was.
void WeaponAbility::UpdateFromEquipment() {
    const PlayerMobile* player = ThePlayer();
    if (player == nullptr) {
        return;
    }
    // The second hand layer counts only when the first is empty. An item there without a row in
    // AbilityTable still becomes the current graphic, but gives the bare-hand abilities.
    const DynamicObject* weapon = player->layers[FirstHandLayer];
    if (weapon == nullptr) {
        weapon = player->layers[SecondHandLayer];
    }
    const uint16_t graphic = weapon != nullptr ? weapon->graphic : 0;
    // Redrawing only on a real change lets this be called often at little cost.
    if (graphic != State().weaponGraphic) {
        State().weaponGraphic = graphic;
        RefreshAbilityWindows();
    }
}

// Works as a switch: with 5 selected, choosing 5 again gives 0, and choosing 11 gives 11. Numbers
// outside the range, 0 included, change nothing and send nothing, so ClearSelection is the way to
// drop a choice directly.
void WeaponAbility::Select(int32_t ability) {
    if (!IsAbility(ability)) {
        return;
    }
    State().selectedAbility = ability == State().selectedAbility ? 0 : ability;
    RefreshAbilityWindows();
    // Sends the state after the switch, not the argument, so taking a choice back reaches the
    // server as 0.
    const std::array<EncodedArgument, 1> arguments{EncodedArgument{
        EncodedArgument::Number, static_cast<uint32_t>(State().selectedAbility), {}, 0, 0, 0}};
    PacketWriter packet;
    const PlayerMobile* player = ThePlayer();
    BuildEncodedCommandPacket(packet, player != nullptr ? player->Serial() : 0, SelectCommand, arguments);
    SendPacket(packet);
}

// Changes only this side: unlike Select it sends no packet.
void WeaponAbility::ClearSelection() {
    State().selectedAbility = 0;
    RefreshAbilityWindows();
}

void InstallWeaponAbilityHooks() {
    IconSources& hooks = TheIconSources();
    hooks.currentWeaponAbility = [](bool primary) {
        return primary ? WeaponAbility::CurrentPrimary() : WeaponAbility::CurrentSecondary();
    };
    hooks.weaponAbilityIconArt = [](int32_t ability) {
        return static_cast<int32_t>(WeaponAbility::IconGumpId(ability));
    };
    hooks.weaponAbilityNameCliloc = [](int32_t ability) {
        return static_cast<int32_t>(WeaponAbility::NameCliloc(ability));
    };
    // Select goes in as it is, so a choice made through the hook also switches off on a repeat and
    // is sent to the server.
    hooks.selectedWeaponAbility = WeaponAbility::SelectedAbility;
    hooks.selectWeaponAbility = WeaponAbility::Select;
}
