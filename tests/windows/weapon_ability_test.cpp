/*
 * Checks the weapon abilities from the tables up to the packets: which pair a weapon graphic
 * gives, how numbers outside 1 to 23 are handled, and what selecting an ability sends. The current
 * weapon is not followed by itself: a test fills the player's hand slots and then calls
 * UpdateFromEquipment, which reads them again. The desktop's icons ask through the IconSources
 * hooks, so those must be installed and must agree with the direct calls.
 */
#include "core/call_hook.h"
#include "resources/gump_art.h"
#include "tests/windows/book_window_fixture.h"
#include "ui/icon_sources.h"
#include "windows/books/spell_table.h"
#include "windows/books/weapon_abilities.h"
#include "windows/desktop/game_window_settings.h"
#include "windows/desktop/window_openers.h"
#include "windows/server/extended_command_windows.h"
#include "world/player_mobile.h"
#include "world/player_services.h"
#include "world/world_model.h"

#include <vector>

namespace {

// Its low bytes, 0x0A and 0x10, reappear in the expected packet.
constexpr uint32_t PlayerSerial = 0x00000A10;

class WeaponAbilities : public windowstest::BookWindowFixture {
  protected:
    void SetUp() override {
        BookWindowFixture::SetUp();
        InstallWeaponAbilityHooks();
    }
    // Writes the slot directly, so the current weapon stays as it was until UpdateFromEquipment
    // runs. A player must exist. The layer is part of the serial, so the two hands hold different
    // objects.
    static DynamicObject* Hold(size_t layer, uint16_t graphic) {
        auto* item = NewDynamicObject(0x40000300 + static_cast<uint32_t>(layer), graphic, 0);
        ThePlayer()->layers[layer] = item;
        return item;
    }
    // The second and third bytes give the length, 15, high byte first. The player's serial follows
    // in four bytes, and the ability is the last byte but one. The closing 7 is the same for every
    // ability and must not be taken for the 7 selected below.
    static std::vector<uint8_t> SelectPacket(uint8_t ability) {
        return {0xD7, 0, 15, 0, 0, 0x0A, 0x10, 0, 0x19, 0, 0, 0, 0, ability, 7};
    }
};

TEST_F(WeaponAbilities, GraphicsGiveTheirPairOfAbilities) {
    struct Case {
        uint16_t graphic;
        int32_t primary, secondary;
    };
    // Graphics 0, 1 and 65535 get the pair 5 and 11, the one for bare hands. Several graphics
    // share a pair, as 9915 and 9925 do.
    const Case cases[] = {
        {0, 5, 11},      {1, 5, 11},      {3568, 13, 11}, {3573, 6, 5},    {3936, 1, 3},
        {5047, 1, 3},    {9915, 11, 9},   {9925, 11, 9},  {10149, 23, 22}, {10224, 23, 22},
        {10159, 16, 23}, {10234, 16, 23}, {10154, 5, 11}, {65535, 5, 11},  {5092, 4, 12},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WeaponAbility::PrimaryOf(c.graphic), c.primary) << c.graphic;
        EXPECT_EQ(WeaponAbility::SecondaryOf(c.graphic), c.secondary) << c.graphic;
    }
}

TEST_F(WeaponAbilities, NamesNumbersAndIconsStayInRange) {
    EXPECT_STREQ(WeaponAbility::Name(24), "Invalid");
    EXPECT_STREQ(WeaponAbility::Name(0), "Invalid");
    for (int ability = 1; ability <= WeaponAbility::AbilityCount; ++ability) {
        EXPECT_STRNE(WeaponAbility::Name(ability), "Invalid");
        EXPECT_LT(std::string(WeaponAbility::Name(ability)).size(), 32u);
    }
    // Number 0 gives the same text number as ability 1, since 1028838 + 22 is the 1028860 of
    // ability 23.
    EXPECT_EQ(WeaponAbility::NameCliloc(0), 1028838);
    EXPECT_EQ(WeaponAbility::NameCliloc(23), 1028860);
    EXPECT_EQ(WeaponAbility::TooltipCliloc(30), 1061722);
    // An icon is 20991 plus the ability, so 23 gives 21014. A number out of range falls back to
    // the first icon, not to the last.
    EXPECT_EQ(WeaponAbility::IconGumpId(24), 20992);
    EXPECT_EQ(WeaponAbility::IconGumpId(1), 20992);
    EXPECT_EQ(WeaponAbility::IconGumpId(23), 21014);

    int weapons[WeaponAbility::MaxWeapons] = {};
    for (int ability : {19, 21}) {
        ASSERT_EQ(WeaponAbility::WeaponsWith(ability, weapons), 1) << ability;
        EXPECT_EQ(weapons[0], 10155);
    }
    EXPECT_EQ(WeaponAbility::WeaponsWith(7, weapons), 11) << "the longest lists fill every slot";
    EXPECT_EQ(WeaponAbility::WeaponsWith(11, weapons), 11);
    // A graphic of 0 is a real entry in the list, so a reader must go by the returned count and
    // not stop at a zero.
    EXPECT_EQ(weapons[10], 0) << "bare hands";
    EXPECT_EQ(WeaponAbility::WeaponsWith(0, weapons), 0);
    EXPECT_EQ(WeaponAbility::WeaponsWith(24, weapons), 0);
    // Without an array to fill the answer is 0, even for an ability that weapons do have.
    EXPECT_EQ(WeaponAbility::WeaponsWith(5, nullptr), 0);
}

// The ability book lays its index text out beside the icon of ability 1: the demo installation must
// hold that icon and every other one the book and the icon windows ask for.
TEST_F(WeaponAbilities, TheDemoInstallationHoldsEveryAbilityIcon) {
    for (int ability = 1; ability <= WeaponAbility::AbilityCount; ++ability) {
        // Both start at zero, so a lookup that writes nothing fails the checks.
        int32_t width = 0, height = 0;
        GetGumpArtSize(WeaponAbility::IconGumpId(ability), &width, &height);
        EXPECT_GT(width, 0) << "ability " << ability;
        EXPECT_GT(height, 0) << "ability " << ability;
    }
}

TEST_F(WeaponAbilities, TheWeaponInHandComesFromTheFirstHandThenTheSecond) {
    WeaponAbility::UpdateFromEquipment();
    EXPECT_EQ(WeaponAbility::CurrentWeaponGraphic(), 0) << "no player, nothing changes";

    CreatePlayerMobile(PlayerSerial);
    WeaponAbility::UpdateFromEquipment();
    EXPECT_EQ(WeaponAbility::CurrentWeaponGraphic(), 0);
    // Bare hands have abilities 5 and 11: 20991 + 5 is 20996 and 20991 + 11 is 21002.
    EXPECT_EQ(WeaponAbility::PrimaryIconGumpId(), 20996) << "bare hands";
    EXPECT_EQ(WeaponAbility::SecondaryIconGumpId(), 21002);

    Hold(2, 7026);
    WeaponAbility::UpdateFromEquipment();
    EXPECT_EQ(WeaponAbility::CurrentWeaponGraphic(), 7026) << "a shield alone is the weapon";
    EXPECT_EQ(WeaponAbility::CurrentPrimary(), 5);
    EXPECT_EQ(WeaponAbility::CurrentSecondary(), 11);

    // The shield stays in layer 2, so the change of weapon comes from layer 1 being looked at
    // first.
    Hold(1, 3937);
    WeaponAbility::UpdateFromEquipment();
    EXPECT_EQ(WeaponAbility::CurrentWeaponGraphic(), 3937) << "the first hand wins";
    // The hook takes true for the primary ability and false for the secondary one.
    EXPECT_EQ(CallHook(&IconSources::currentWeaponAbility, true), 1) << "the desktop's icons read the same";
    EXPECT_EQ(CallHook(&IconSources::currentWeaponAbility, false), 3);

    // With both slots empty the graphic must return to 0 and not keep the last weapon.
    ThePlayer()->layers[1] = nullptr;
    ThePlayer()->layers[2] = nullptr;
    WeaponAbility::UpdateFromEquipment();
    EXPECT_EQ(WeaponAbility::CurrentWeaponGraphic(), 0);
}

TEST_F(WeaponAbilities, SelectingTogglesAndTellsTheServer) {
    CreatePlayerMobile(PlayerSerial);
    // The packet carries the player's serial, which is why the player is made first.
    WeaponAbility::Select(7);
    EXPECT_EQ(Sent(), SelectPacket(7));
    EXPECT_EQ(WeaponAbility::SelectedAbility(), 7);
    EXPECT_EQ(CallHook(&IconSources::selectedWeaponAbility), 7);
    ClearSent();
    WeaponAbility::Select(7);
    EXPECT_EQ(Sent(), SelectPacket(0)) << "the same ability again turns it off";
    EXPECT_EQ(WeaponAbility::SelectedAbility(), 0);

    ClearSent();
    // Numbers outside 1 to 23 are dropped before anything is sent, and they do not change the
    // selection.
    for (int ability : {0, 24, -1}) {
        WeaponAbility::Select(ability);
    }
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(WeaponAbility::SelectedAbility(), 0);

    WeaponAbility::Select(23);
    // Drops the packet that selecting 23 sent, so the emptiness check below sees just what
    // ClearSelection does.
    ClearSent();
    WeaponAbility::ClearSelection();
    EXPECT_EQ(WeaponAbility::SelectedAbility(), 0) << "the server's clearing";
    EXPECT_TRUE(Sent().empty()) << "and nothing goes back";
}

} // namespace
