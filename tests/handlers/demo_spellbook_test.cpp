/*
 * Drives the demo server's spellbook packets through the client's own packet routing and checks
 * what they leave behind. The fixture writes a demo install and loads from it, then sets the
 * character-list flags that make book contents come from a server list. The test places the book
 * in a backpack by packet, delivers the opening packets, and compares the same spell list first
 * with the world object and then with the window found in the gump list.
 */
#include "core/hook_tables.h"
#include "handlers/packet_routing.h"
#include "net/packet_fields.h"
#include "net/wire_order.h"
#include "resources/account_features.h"
#include "resources/gump_art.h"
#include "resources/unicode_font.h"
#include "testkit/data_file_set.h"
#include "testkit/demo_art_and_text.h"
#include "testkit/demo_spellbook.h"
#include "testkit/install_fixture.h"
#include "testkit/server_protocol.h"
#include "testkit/world_packets.h"
#include "tests/handlers/routed_delivery.h"
#include "ui/gump.h"
#include "ui/gump_list.h"
#include "ui/gump_manager.h"
#include "ui/gump_openers.h"
#include "windows/books/spell_table.h"
#include "windows/books/spellbook_gump.h"
#include "windows/books/spellbook_object.h"
#include "windows/desktop/windows_hooks_install.h"
#include "world/container.h"
#include "world/object_lookup.h"
#include "world/world_model.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr uint32_t Backpack = 0x40001002u;
// The demo's character-list flags: object properties (0x20) and context menus (0x08).
constexpr uint32_t DemoCharacterListFlags = 0x28;

class DemoSpellbook : public InstallFixture {
  protected:
    // The base fixture comes first because Install() is where the data files go, and the files are
    // written before the fonts are loaded.
    void SetUp() override {
        InstallFixture::SetUp();
        testkit::WriteRequiredDataFiles(Install());
        testkit::WriteDemoArtAndText(Install().string());
        OpenTableAsWritten();
        LoadUnicodeFonts();
        InstallWindowsHooks();
        AccountFeatures::SetCharacterListFlags(DemoCharacterListFlags);
    }
    // Process state is reset while the install still stands; the base fixture is torn down last.
    void TearDown() override {
        ResetProcessState();
        InstallFixture::TearDown();
    }

    // Walks the gump list from the front and returns the first spellbook window that is not
    // closed, or null when there is none.
    static SpellbookGump* OpenBookWindow() {
        for (Gump* gump = GumpList().front; gump != nullptr; gump = gump->NextSibling()) {
            if (auto* window = gump_cast<SpellbookGump>(gump); window != nullptr && !window->IsClosed()) {
                return window;
            }
        }
        return nullptr;
    }
};

// Under the demo's flags a book's spells come from the server's spell list, not from items inside
// it: using the demo spellbook must send that list, and the opened window shows every spell of it.
TEST_F(DemoSpellbook, TheOpenedBookListsTheSpellsTheServerNamed) {
    // The item packet below names this backpack as its container, so it is made first.
    new Container(Backpack, 0x0E75, 0, true);
    DeliverRouted({testkit::ContainerItemPacket({.serial = testkit::DemoSpellbookSerial,
                                                 .graphic = testkit::DemoSpellbookGraphic,
                                                 .amount = 1,
                                                 .containerSerial = Backpack})});
    auto* book = dynamic_cast<Spellbook*>(FindObjectBySerial(testkit::DemoSpellbookSerial));
    ASSERT_NE(book, nullptr) << "the demo's book graphic makes a spellbook";
    // An empty book here proves that the spells counted later came with the opening packets.
    ASSERT_EQ(book->SpellCount(), 0);

    DeliverRouted(testkit::DemoSpellbookOpening());
    const std::vector<uint16_t>& spells = testkit::DemoSpellbookSpells();
    ASSERT_EQ(book->SpellCount(), static_cast<int32_t>(spells.size()));
    for (size_t n = 0; n < spells.size(); ++n) {
        EXPECT_EQ(book->SpellAt(static_cast<int32_t>(n)), spells[n]) << n;
    }
    SpellbookGump* window = OpenBookWindow();
    ASSERT_NE(window, nullptr);
    // Each spell page shows its icon, whose height puts the page's rule below the spell's words.
    for (const uint16_t spell : spells) {
        // Both start at zero, so a lookup that fills in nothing also fails the height check.
        int32_t width = 0, height = 0;
        EXPECT_TRUE(GetGumpArtSize(GetSpellPageIconGumpId(spell), &width, &height)) << spell;
        EXPECT_GT(height, 0) << spell;
    }
    // The count is asserted before the loop, so SpellIdAt is asked only for indexes the window
    // has.
    ASSERT_EQ(window->SpellCount(), static_cast<int32_t>(spells.size()));
    for (size_t n = 0; n < spells.size(); ++n) {
        EXPECT_EQ(window->SpellIdAt(static_cast<int32_t>(n)), spells[n]) << n;
    }
}

} // namespace
