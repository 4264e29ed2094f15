#include "display/display_geometry.h"
#include "testkit/display_geometry_setup.h"
#include "tests/ui/gump_fixture.h"
#include "ui/key_codes.h"
#include "ui/menu_window.h"

#include <string>
#include <vector>

namespace {

using uitest::GumpTest;

// A menu of one submenu row (among a few commands) whose submenu holds many commands, as the staff
// page's "Done" does.
std::vector<MenuItem> MenuWithLongSubmenu(int32_t submenuRows) {
    std::vector<MenuItem> submenu;
    for (int32_t i = 0; i < submenuRows; ++i) {
        submenu.push_back(
            {u"Choice " + std::u16string(1, static_cast<char16_t>(u'a' + i)), 100 + i, {}, false});
    }
    return {{u"First", 1, {}, false}, {u"&Done", 0, std::move(submenu), false}, {u"Last", 2, {}, false}};
}

bool WhollyOnScreen(const Gump& menu) {
    return menu.Left() >= 0 && menu.Top() >= 0 &&
           menu.Left() + menu.Width() <= TheDisplayGeometry().GameAreaSize.width &&
           menu.Top() + menu.Height() <= TheDisplayGeometry().GameAreaSize.height;
}

// Wherever the menu is opened, it and its submenu lie wholly on the screen; the submenu opens beside
// its row, on the right unless that side has no room.
TEST_F(GumpTest, AMenuAndItsSubmenuLieWhollyOnTheScreen) {
    testkit::SetDisplayGeometry({640, 480});
    struct Case {
        const char* what;
        int32_t x, y;
        bool submenuOnTheLeft;
    };
    const Case cases[] = {
        {"in the middle", 200, 100, false},
        {"low, where the submenu would run off the bottom", 200, 420, false},
        {"at the bottom edge", 200, 479, false},
        {"at the right edge", 630, 100, true},
        {"in the bottom right corner", 639, 479, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        MenuWindow* menu = MenuWindow::Open(test.x, test.y, MenuWithLongSubmenu(15), nullptr);
        EXPECT_TRUE(WhollyOnScreen(*menu));
        menu->OnMouseHover(3, menu->RowTop(1) + 3);
        MenuWindow* submenu = menu->OpenSubmenu();
        ASSERT_NE(submenu, nullptr);
        EXPECT_TRUE(WhollyOnScreen(*submenu));
        EXPECT_EQ(submenu->Left() < menu->Left(), test.submenuOnTheLeft);
        EXPECT_GT(submenu->Height(), 15 * MenuWindow::RowHeight);
        menu->OnKey(KeyEscape);
        FlushClosedGumps();
    }
}

// A press beside an open menu closes it with no choice; a press on the menu or on its open submenu
// leaves it open.
TEST_F(GumpTest, APressBesideAMenuClosesItWithNoChoice) {
    testkit::SetDisplayGeometry({640, 480});
    std::vector<int32_t> chosen;
    MenuWindow* menu =
        MenuWindow::Open(100, 100, MenuWithLongSubmenu(3), [&chosen](int32_t id) { chosen.push_back(id); });
    menu->OnMouseHover(3, menu->RowTop(1) + 3);
    MenuWindow* submenu = menu->OpenSubmenu();
    ASSERT_NE(submenu, nullptr);
    CloseMenusMissedBy(menu->Left() + 2, menu->Top() + 2);
    CloseMenusMissedBy(submenu->Left() + 2, submenu->Top() + submenu->Height() - 2);
    EXPECT_FALSE(menu->IsClosed()) << "pressed on the menu and on its submenu";
    EXPECT_TRUE(chosen.empty());
    CloseMenusMissedBy(menu->Left() + 2, menu->Top() + menu->Height() + 40);
    EXPECT_TRUE(menu->IsClosed());
    EXPECT_TRUE(submenu->IsClosed());
    EXPECT_EQ(chosen, std::vector<int32_t>{0});
    FlushClosedGumps();
}

// A window opened or raised while the menu is open does not cover it: the menu comes back in front,
// its submenu in front of it.
TEST_F(GumpTest, AMenuStaysInFrontOfWindowsOpenedAfterIt) {
    testkit::SetDisplayGeometry({640, 480});
    MenuWindow* menu = MenuWindow::Open(100, 100, MenuWithLongSubmenu(3), nullptr);
    menu->OnMouseHover(3, menu->RowTop(1) + 3);
    MenuWindow* submenu = menu->OpenSubmenu();
    ASSERT_NE(submenu, nullptr);
    Gump* later = Open("later", 90, 90, 200, 200);
    ASSERT_EQ(GumpList().front, later);
    menu->Animate();
    const std::vector<Gump*> order = GumpsFrontToBack();
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0], submenu);
    EXPECT_EQ(order[1], menu);
    EXPECT_EQ(order[2], later);
    menu->OnKey(KeyEscape);
    FlushClosedGumps();
}

} // namespace
