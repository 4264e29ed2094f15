#include "core/hook_tables.h"
#include "tests/ui/gump_fixture.h"
#include "ui/gump_openers.h"
#include "windows/books/book_gump.h"
#include "windows/books/combat_ability_book_gump.h"
#include "windows/books/spellbook_gump.h"
#include "windows/desktop/windows_hooks_install.h"
#include "windows/options/options_gump.h"

namespace {

using uitest::TestGump;

// The window list's tests with the game windows' openers and hooks in place.
class GumpTest : public uitest::GumpTest {
  protected:
    void SetUp() override {
        uitest::GumpTest::SetUp();
        InstallWindowsHooks();
    }
};

TEST_F(GumpTest, OneClassAnswersSeveralKindsAndGumpCastFollowsTheKind) {
    TestGump book("book", 0, 0, 10, 10);
    book.MarkAs(GumpKind::BookGump);
    book.MarkAs(GumpKind::SpellbookGump);
    EXPECT_TRUE(book.Is(BookGump::kKind));
    EXPECT_TRUE(book.Is(SpellbookGump::kKind));
    EXPECT_FALSE(book.Is(CombatAbilityBookGump::kKind));
    EXPECT_EQ(book.Kinds().count(), 2u);

    OptionsGump options;
    Gump* asGump = &options;
    EXPECT_EQ(gump_cast<OptionsGump>(asGump), &options);
    EXPECT_EQ(gump_cast<OptionsGump>(static_cast<Gump*>(&book)), nullptr);
    EXPECT_EQ(gump_cast<OptionsGump>(static_cast<Gump*>(nullptr)), nullptr);

    // The base answers every kind query false but the two traits that are true by default.
    Gump plain;
    EXPECT_TRUE(plain.Kinds().none());
    EXPECT_TRUE(plain.UsesTransparency());
    EXPECT_TRUE(plain.IsClosedByCloseAll());
    EXPECT_STREQ(plain.GetName(), "normal gump");
    EXPECT_EQ(plain.ArtId(), -1);
    EXPECT_EQ(plain.TooltipId(), -123);
}

} // namespace
