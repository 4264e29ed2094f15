"""The demo world's people and things as a player meets them: the vendor's context menu and shop, the
dog's menu, the villager's trade, the book and a spell cast from the spellbook."""

import re
import time

from x_session import changed_share, wait_for

# Where the demo world's people stand in the 640 x 480 window: a cell dx east and dy south of the
# player lies (dx - dy) x 22 pixels right of the view's middle and (dx + dy) x 22 below it; a click
# lands on the body, above the feet.
VIEW_MIDDLE = (320, 240)


def on_cell(dx, dy, above_feet):
    return VIEW_MIDDLE[0] + (dx - dy) * 22, VIEW_MIDDLE[1] + (dx + dy) * 22 - above_feet


VENDOR = on_cell(0, -3, 39)
VILLAGER = on_cell(2, 3, 35)
# A context menu opens at the click, its rows 18 pixels high 12 pixels in from its corner.
MENU_ROW_HEIGHT = 18
MENU_MARGIN = 12
MENU_AREA = (0, 0, 40, 50)
# The buy window opens at (150, 27) below the menu bar, its bill at (320, 220); the sell window at
# (100, 27), its bill at (270, 215). Each lists its first row where a double click adds it to the bill;
# the bill's sign button sits at (34, 196) in it.
BUY_WINDOW = (150, 27, 260, 250)
BUY_BILL = (320, 220, 260, 230)
BUY_FIRST_ROW = (290, 110)
SELL_WINDOW = (100, 27, 260, 250)
SELL_BILL = (270, 215, 260, 230)
SELL_FIRST_ROW = (235, 85)
BILL_LIST = (17, 66, 226, 90)
BILL_SIGN = (34 + 10, 196 + 11)
# The menu bar's inventory button opens the backpack at (65, 65), 228 x 198: the potion, the spellbook
# and the book lie in it.
BACKPACK = (65, 65, 228, 198)
POTION = (113, 137)
SPELLBOOK = (152, 140)
BOOK = (182, 140)
# The villager's trade opens at the top left below the menu bar, 320 x 240.
TRADE_WINDOW = (0, 27, 320, 240)
# The book opens at the top left below the menu bar, 400 x 228; the spellbook in the middle of the
# view at (130, 120), 380 x 220: its right page's first index entry turns to that spell's spread,
# whose left icon casts on a double click and leaves the book minimised at the top left.
BOOK_WINDOW = (0, 27, 400, 228)
SPELLBOOK_WINDOW = (130, 120, 380, 220)
RIGHT_PAGE_FIRST_ENTRY = (130 + 255, 120 + 52)
LEFT_PAGE_ICON = (130 + 56 + 20, 120 + 40 + 20)
PLAYER_FIGURE = (300, 165, 40, 75)
MENU_BAR_ROW = (0, 0, 600, 27)


class DemoWalk:
    def menu_area(self, at):
        return at[0] + MENU_AREA[0], at[1] + MENU_AREA[1], MENU_AREA[2], MENU_AREA[3]

    def open_context_menu(self, at, name):
        """A click on someone asks the server for its menu, which opens at the click on its frame."""
        before = self.picture()
        asked = self.logged("received 0xBF, 9 bytes")
        answered = self.logged("sent 0xBF, 24 bytes")
        self.x.click(self.window, *at)
        wait_for("the menu request", lambda: self.logged("received 0xBF, 9 bytes") > asked, 30)
        wait_for("the menu", lambda: self.logged("sent 0xBF, 24 bytes") > answered, 30)
        menu = self.wait_for_change("the context menu", before, self.menu_area(at), 30)
        time.sleep(1)
        menu = self.picture(name)
        # Words alone would change a few pixels; the frame's mesh changes most of them.
        self.check(changed_share(before, menu, self.menu_area(at)) > 0.5 and
                   len(menu.colours(*self.menu_area(at))) >= 3,
                   "the context menu shows its words on its frame (%s)" % name)
        return menu

    def choose_from_menu(self, at, row):
        self.x.click(self.window, at[0] + MENU_MARGIN + 8, at[1] + MENU_MARGIN + row * MENU_ROW_HEIGHT + 9)

    def open_the_shop(self, menu, entry, answer, window, bill, first_row, name, what):
        """One of the vendor's entries opens his shop window beside its bill; a double click on the
        first row writes it on the bill. Gives back the pictures before and after the billing."""
        self.open_context_menu(VENDOR, menu)
        opened = self.logged(answer)
        before = self.picture()
        self.choose_from_menu(VENDOR, entry)
        wait_for("the %s window" % name, lambda: self.logged(answer) > opened, 30)
        shop = self.wait_for_change("the %s window drawn" % name, before, window, 30)
        time.sleep(1)
        shop = self.picture("vendor_%s" % name)
        self.check(changed_share(before, shop, window) > 0.5 and changed_share(before, shop, bill) > 0.5, what)
        self.x.click(self.window, *first_row, repeat=2)
        bill_list = (bill[0] + BILL_LIST[0], bill[1] + BILL_LIST[1], BILL_LIST[2], BILL_LIST[3])
        self.wait_for_change("the bill's first entry", shop, bill_list, 30)
        time.sleep(1)
        return shop, self.picture("vendor_%s_bill" % name), bill_list

    def shop_at_the_vendor(self):
        """The vendor's menu: Buy opens his goods and the bill, a double click on a row puts it on the
        bill and a right click closes both; Sell lists what he buys from the backpack, and signing its
        bill sells and ends the trade."""
        x = self.x
        shop, billed, bill_list = self.open_the_shop("vendor_menu", 0, "sent 0x24", BUY_WINDOW, BUY_BILL,
                                                     BUY_FIRST_ROW, "buy", "Buy opens the vendor's goods and his bill")
        self.check(len(billed.colours(*bill_list)) > len(shop.colours(*bill_list)),
                   "a double click on the goods writes them on the bill")
        self.look_at_the_bill_row(billed, BUY_BILL)
        x.click(self.window, BUY_WINDOW[0] + 100, BUY_WINDOW[1] + 220, button=3)
        closed = wait_for("the shop to close", lambda: (lambda now: now if changed_share(
            billed, now, BUY_BILL) > 0.5 else None)(self.picture()), 30)
        self.check(changed_share(billed, closed, BUY_WINDOW) > 0.5, "a right click closes the shop and its bill")
        time.sleep(1)
        self.buy_a_potion()

        _, billed, _ = self.open_the_shop("vendor_menu_again", 1, "sent 0x9E", SELL_WINDOW, SELL_BILL,
                                          SELL_FIRST_ROW, "sell", "Sell opens what the vendor buys and the bill")
        sold = self.logged("received 0x9F")
        x.click(self.window, SELL_BILL[0] + BILL_SIGN[0], SELL_BILL[1] + BILL_SIGN[1])
        wait_for("the signed bill", lambda: self.logged("received 0x9F") > sold, 30)
        wait_for("the end of the trade", lambda: self.logged("sent 0x3B"), 30)
        closed = wait_for("the shop to close", lambda: (lambda now: now if changed_share(
            billed, now, SELL_BILL) > 0.5 else None)(self.picture()), 30)
        self.picture("vendor_sold")
        self.check(changed_share(billed, closed, SELL_WINDOW) > 0.5, "signing the bill sells and closes the shop")
        time.sleep(1)

    def tell_the_dog_to_stay(self):
        """The dog's menu, opened by a click on it where the server last put it: Stay stops its walk."""
        steps = self.logged("the dog stands at")
        wait_for("the dog's next step", lambda: self.logged("the dog stands at") > steps, 30)
        where = re.findall(r"the dog stands at (-?\d+),(-?\d+)", self.server_log())[-1]
        # At once: the click is taken for a single one only after the double-click time, and the dog
        # must still stand there then.
        dog = on_cell(int(where[0]), int(where[1]), 35)
        self.open_context_menu(dog, "dog_menu")
        self.choose_from_menu(dog, 1)
        wait_for("the dog told to stay", lambda: self.logged("the dog stays"), 30)
        steps = self.logged("the dog stands at")
        time.sleep(4)
        self.check(self.logged("the dog stands at") == steps, "the dog's Stay makes it stay")
        self.picture("dog_stays")

    def trade_with_the_villager(self):
        """The potion dragged out of the backpack onto the villager opens a secure trade; a right click
        on it cancels, and the server closes it."""
        x = self.x
        before = self.picture()
        trades = self.logged("sent 0x6F")
        self.drag(self.in_pack(POTION), VILLAGER)
        wait_for("the trade", lambda: self.logged("sent 0x6F") >= trades + 2, 30)
        trade = self.wait_for_change("the trade window", before, TRADE_WINDOW, 30)
        time.sleep(1)
        trade = self.picture("villager_trade")
        self.read_the_trade_names(trade)
        self.check(changed_share(before, trade, TRADE_WINDOW) > 0.5 and len(trade.colours(*TRADE_WINDOW)) >= 4,
                   "an item dropped on the villager opens the secure trade")
        cancels = self.logged("received 0x6F")
        x.click(self.window, TRADE_WINDOW[0] + 160, TRADE_WINDOW[1] + 20, button=3)
        wait_for("the cancel", lambda: self.logged("received 0x6F") > cancels, 30)
        wait_for("the trade to close", lambda: (lambda now: now if changed_share(
            trade, now, TRADE_WINDOW) > 0.3 else None)(self.picture()), 30)
        time.sleep(1)
        self.picture("villager_trade_cancelled")
        self.check(self.logged("sent 0x6F") >= trades + 3,
                   "a right click cancels the trade and the server closes it")

    def read_the_book(self):
        """The book from the backpack opens below the menu bar and a right click closes it."""
        x = self.x
        before = self.picture()
        pages = self.logged("sent 0x66")
        x.click(self.window, *self.in_pack(BOOK), repeat=2)
        wait_for("the book's pages", lambda: self.logged("sent 0x66") > pages, 30)
        book = self.wait_for_change("the book", before, BOOK_WINDOW, 30)
        time.sleep(1)
        book = self.picture("book")
        self.check(changed_share(before, book, BOOK_WINDOW) > 0.5, "a double click opens the book")
        self.check(not book.differs(before, *MENU_BAR_ROW), "the book opens below the menu bar, not under it")
        x.click(self.window, BOOK_WINDOW[0] + 300, BOOK_WINDOW[1] + 150, button=3)
        closed = wait_for("the book to close", lambda: (lambda now: now if changed_share(
            book, now, BOOK_WINDOW) > 0.3 else None)(self.picture()), 30)
        backpack = self.in_pack(BACKPACK)
        self.check(changed_share(before, closed, backpack) < 0.05, "a right click closes the book")
        time.sleep(1)

    def cast_a_spell(self, world):
        """The spellbook lists its spells; an index entry turns to its spread; a double click on a
        spell's icon casts it, minimises the book, and the spell's sparkles show on the player."""
        x = self.x
        before = self.picture()
        x.click(self.window, *self.in_pack(SPELLBOOK), repeat=2)
        book = self.wait_for_change("the spellbook", before, SPELLBOOK_WINDOW, 30)
        time.sleep(1)
        book = self.picture("spellbook_index")
        self.check(changed_share(before, book, SPELLBOOK_WINDOW) > 0.5, "a double click opens the spellbook")
        x.click(self.window, *RIGHT_PAGE_FIRST_ENTRY)
        spread = self.wait_for_change("the spell's spread", book, SPELLBOOK_WINDOW, 30)
        time.sleep(1)
        spread = self.picture("spellbook_spell")
        self.read_the_spell_headings(spread)
        self.check(changed_share(book, spread, SPELLBOOK_WINDOW) > 0.05, "an index entry turns to its spell")
        casts = self.logged("received 0xBF, 9 bytes")
        effects = self.logged("sent 0x70")
        sounds = self.logged("sent 0x54")
        x.click(self.window, *LEFT_PAGE_ICON, repeat=2)
        wait_for("the cast", lambda: self.logged("received 0xBF, 9 bytes") > casts, 30)
        wait_for("the spell's effect", lambda: self.logged("sent 0x70") > effects, 30)
        # The sparkles: colours on the player that the world did not show there.
        sparkling = wait_for("the sparkles", lambda: (lambda now: now if len(
            now.colours(*PLAYER_FIGURE) - world.colours(*PLAYER_FIGURE)) >= 3 else None)(self.picture()), 10)
        self.picture("spell_cast")
        self.check(sparkling is not None and self.logged("sent 0x54") > sounds,
                   "a cast spell sparkles on the player and sounds")

    def meet_the_demo_world(self, world):
        self.shop_at_the_vendor()
        self.tell_the_dog_to_stay()
        self.open_the_backpack_here("backpack")
        self.trade_with_the_villager()
        self.read_the_book()
        self.cast_a_spell(world)
        self.right_click_beside_the_minimised_spellbook()
        self.check(not self.picture().differs(world, *MENU_BAR_ROW), "the closed spellbook leaves the menu bar clear")
