"""The demo server's part as a player meets it: the world around the start told again after a long
walk, the vendor's trades in the backpack, the paperdoll's buttons answered, a character deleted and a
new character's chosen look in the world."""

import re
import time

from character_screen_walk import character_row
from skills_drop_walk import pack_corner
from x_session import Failure, changed_share, wait_for

VIEW_MIDDLE = (320, 240)


def on_cell(dx, dy, above_feet):
    """A cell dx east and dy south of the player: (dx - dy) x 22 pixels right of the view's middle,
    (dx + dy) x 22 below it, raised to a body's middle."""
    return VIEW_MIDDLE[0] + (dx - dy) * 22, VIEW_MIDDLE[1] + (dx + dy) * 22 - above_feet


# The people and things around the start, by their cells from it: the vendor, the guard, Mira, the
# horse, the chest, the notice board, the mahjong table and the torch.
AROUND_THE_START = {"vendor": (0, -3, 39), "guard": (-2, -3, 39), "Mira": (2, 3, 35), "horse": (-4, 1, 30),
                    "chest": (2, -1, 10), "notice board": (-2, -3, 60), "mahjong table": (4, 0, 10),
                    "torch": (1, -1, 25)}
FIGURE_BOX = (28, 40)
# Holding the right button down-left of the player walks south along the road, up-right north.
SOUTH_POINTER = (VIEW_MIDDLE[0] - 110, VIEW_MIDDLE[1] + 110)
NORTH_POINTER = (VIEW_MIDDLE[0] + 110, VIEW_MIDDLE[1] - 110)
AWAY = 27
PLAYER_FIGURE = (VIEW_MIDDLE[0] - 10, VIEW_MIDDLE[1] - 60, 20, 60)
# Where the pointer rests between steps: open land below the player, clear of every window's corner.
QUIET_SPOT = (320, 470)

# The backpack opens at (65, 65), 228 x 198, from the menu bar's inventory button (its frame from 64):
# its potion; a right click in its empty lower part closes it.
INVENTORY_BUTTON = (227, 10)
BACKPACK = (65, 65, 228, 198)
PACK_FRAME = 64
POTION_AREA = (100, 120, 40, 40)
BACKPACK_EMPTY_PART = (65 + 120, 65 + 170)
# The vendor, his menu's rows, the buy and sell windows' first rows (the sell window's rows are 62
# pixels apart) and the bills' sign buttons.
VENDOR = on_cell(0, -3, 39)
MENU_ROW = lambda at, row: (at[0] + 12 + 20, at[1] + 12 + row * 18 + 9)  # noqa: E731
BUY_WINDOW = (150, 27, 260, 250)
BUY_FIRST_ROW = (290, 110)
BUY_SIGN = (320 + 44, 220 + 207)
SELL_WINDOW = (100, 27, 260, 250)
SELL_SECOND_ROW = (235, 85 + 62)
SELL_SIGN = (270 + 44, 215 + 207)

# The player's paperdoll at (378, 27): its guild and war buttons in the column at x 185 (60 wide), the
# deeds button (art 113, 32 square) at (80, 4); system lines show low at the left of the view.
PAPERDOLL = (378, 27)
GUILD_BUTTON = (378 + 215, 27 + 179 + 11)
WAR_BUTTON = (378 + 215, 27 + 205 + 11)
WAR_BUTTON_AREA = (378 + 190, 27 + 205 + 3, 50, 16)
DEEDS_BUTTON = (378 + 96, 27 + 20)
SYSTEM_LINES = (0, 300, 370, 170)

DELETE_BUTTON = (410 + 30, 395 + 11)
NEW_BUTTON_AREA = (208, 395, 60, 22)


def in_view(box):
    return box[0] >= 0 and box[1] >= 27 and box[0] + box[2] <= 640 and box[1] + box[3] <= 480


def holds(condition, limit):
    """The condition's first true value within the limit (polled, never repeating input), or None."""
    try:
        return wait_for("a condition", condition, limit)
    except Failure:
        return None


class DemoServerWalk:
    # ---- the world around the start, after a long walk ----------------------------------------------

    def player_offset(self):
        where = re.findall(r"the player stands at (-?\d+),(-?\d+) from the start", self.server_log())
        return (int(where[-1][0]), int(where[-1][1])) if where else (0, 0)

    def hold_walk(self, pointer, arrived, steps):
        """Holds the right button toward the pointer until the server has the player where arrived says
        (or, where the server does not tell, until it took that many steps); then lets go and waits for
        the steps already asked for."""
        x = self.x
        asked = self.logged("received 0x02")
        x.tool("mousemove", "--window", self.window, *map(str, pointer))
        time.sleep(0.5)
        x.tool("mousedown", "3")
        try:
            holds(lambda: arrived(self.player_offset()) if self.logged("the player stands at")
                  else self.logged("received 0x02") > asked + steps, 180)
        finally:
            x.tool("mouseup", "3")
        # Settled: no request for two seconds.
        count = -1
        while count != self.logged("received 0x02"):
            count = self.logged("received 0x02")
            time.sleep(2)

    def walk_away_and_back(self):
        """27 steps south along the road and back: everyone and everything around the start shows again
        where it stood when the world was first seen."""
        self.x.tool("mousemove", "--window", self.window, "320", "470")
        time.sleep(1)
        self.standard_look = before = self.first_view
        self.picture("before_the_long_walk")
        self.hold_walk(SOUTH_POINTER, lambda at: at[1] >= AWAY, AWAY + 1)
        time.sleep(2)
        self.picture("far_from_the_start")
        self.hold_walk(NORTH_POINTER, lambda at: at[1] <= 2, AWAY - 1)
        self.x.tool("mousemove", "--window", self.window, "320", "470")
        time.sleep(3)
        back = self.picture("back_at_the_start")
        fx, fy = self.player_offset()
        missing, compared = [], 0
        for name, (dx, dy, above) in AROUND_THE_START.items():
            then = on_cell(dx, dy, above)
            now = on_cell(dx - fx, dy - fy, above)
            box_then = (then[0] - FIGURE_BOX[0] // 2, then[1] - FIGURE_BOX[1] // 2, *FIGURE_BOX)
            box_now = (now[0] - FIGURE_BOX[0] // 2, now[1] - FIGURE_BOX[1] // 2, *FIGURE_BOX)
            # Where the player came back beside the start, what would now stand outside the view is left.
            if not in_view(box_now):
                continue
            compared += 1
            share = sum(1 for a, b in zip(before.region(*box_then), back.region(*box_now)) if a != b)
            if share > FIGURE_BOX[0] * FIGURE_BOX[1] // 4:
                missing.append(name)
        self.check(compared >= len(AROUND_THE_START) // 2 and not missing,
                   "after %d steps away and back the world around the start shows again "
                   "(back at %d,%d; %d compared; missing: %s)" % (AWAY, fx, fy, compared, ", ".join(missing) or "none"))

    # ---- the vendor's trades -------------------------------------------------------------------------

    def open_the_backpack_here(self, name):
        before = self.picture()
        opened = self.logged("sent 0x24")
        self.x.click(self.window, *INVENTORY_BUTTON)
        wait_for("the backpack", lambda: self.logged("sent 0x24") > opened, 30)
        self.wait_for_change("the backpack drawn", before, BACKPACK, 30)
        self.point_at(QUIET_SPOT, 1)
        opened = self.picture(name)
        # Each opening cascades the window further down and right: its things move with it.
        corner = pack_corner(opened)
        self.pack_shift = corner[0] - PACK_FRAME if corner else 0
        return opened

    def in_pack(self, area):
        return (area[0] + self.pack_shift, area[1] + self.pack_shift, *area[2:])

    def sign_a_bill(self, entry, window, row, sign, request, name):
        """The vendor's menu entry, a double click on a row of his shop and the bill signed."""
        x = self.x
        x.click(self.window, *VENDOR)
        time.sleep(1.5)
        shown = self.picture()
        x.click(self.window, *MENU_ROW(VENDOR, entry))
        self.wait_for_change("the shop", shown, window, 30)
        time.sleep(1)
        x.click(self.window, *row, repeat=2)
        time.sleep(1.5)
        self.picture("vendor_%s_billed" % name)
        count = self.logged(request)
        x.click(self.window, *sign)
        wait_for("the signed bill", lambda: self.logged(request) > count, 30)
        holds(lambda: self.logged("sent 0x11") > self.status_count, 30)
        self.point_at(QUIET_SPOT, 2)

    def buy_a_potion(self):
        """Buying a red potion with the backpack open: it joins the backpack's own (a pile of two shows
        twice) and its price leaves the coins."""
        self.status_count = self.logged("sent 0x11")
        before = self.open_the_backpack_here("backpack_before_buying")
        self.sign_a_bill(0, BUY_WINDOW, BUY_FIRST_ROW, BUY_SIGN, "received 0x3B", "buy")
        after = self.picture("vendor_bought")
        self.check(after.differs(before, *self.in_pack(POTION_AREA)), "a bought potion shows in the backpack")
        self.x.click(self.window, *self.in_pack(BACKPACK_EMPTY_PART), button=3)
        time.sleep(1)

    def sell_the_book(self):
        """Selling the book with the backpack open: it leaves the backpack."""
        self.status_count = self.logged("sent 0x11")
        before = self.open_the_backpack_here("backpack_before_selling")
        self.sign_a_bill(1, SELL_WINDOW, SELL_SECOND_ROW, SELL_SIGN, "received 0x9F", "sell")
        after = self.picture("vendor_bought_the_book")
        # The book was put back where the drops left it: anywhere in the window but the potion's place.
        self.check(after.differs(before, *self.in_pack(BACKPACK)) and
                   not after.differs(before, *self.in_pack(POTION_AREA)), "the sold book leaves the backpack")
        self.x.click(self.window, *self.in_pack(BACKPACK_EMPTY_PART), button=3)
        time.sleep(1)

    # ---- the paperdoll's buttons answered -------------------------------------------------------------

    def answer_the_paperdoll(self):
        """War shows on its button once the server answers, peace again after; guild and the deeds
        button above the figure get a line from the server."""
        x = self.x
        self.point_at((200, 460), 1)
        peace = self.picture()
        answers = self.logged("sent 0x72")
        requests = self.logged("received 0x72")
        x.click(self.window, *WAR_BUTTON)
        wait_for("the war request", lambda: self.logged("received 0x72") > requests, 30)
        holds(lambda: self.logged("sent 0x72") > answers, 10)
        self.point_at((200, 460), 1.5)
        war = self.picture("paperdoll_war_answered")
        x.click(self.window, *WAR_BUTTON)
        wait_for("the peace request", lambda: self.logged("received 0x72") > requests + 1, 30)
        holds(lambda: self.logged("sent 0x72") > answers + 1, 10)
        self.point_at((200, 460), 1.5)
        peace_again = self.picture("paperdoll_peace_answered")
        self.check(war.differs(peace, *WAR_BUTTON_AREA) and not peace_again.differs(peace, *WAR_BUTTON_AREA),
                   "the server's answers turn the paperdoll's button to war and back to peace")
        for name, button, request, clicks in (("guild", GUILD_BUTTON, "received 0xD7", 1),
                                              ("deeds", DEEDS_BUTTON, "received 0xB1", 2)):
            before = self.picture()
            lines = self.logged("sent 0xAE")
            count = self.logged(request)
            x.click(self.window, *button, repeat=clicks)
            holds(lambda: self.logged(request) > count, 30)
            answered = holds(lambda: self.logged("sent 0xAE") > lines, 10)
            time.sleep(1.5)
            self.point_at((200, 460), 1)
            after = self.picture("paperdoll_%s_answered" % name)
            self.check(answered and changed_share(before, after, SYSTEM_LINES) > 0.002,
                       "the server answers the paperdoll's %s button with a line the player reads" % name)

    # ---- the character screen and the new character ---------------------------------------------------

    def delete_a_character(self):
        """Rowan's row, Delete, then its question's OK (Enter): the server removes the character and the
        list shows without it. Last of the steps on the character screen, which need both rows."""
        self.start_on_the_walked_installation()
        self.on_to_the_character_screen()
        self.press(character_row(1))
        self.point_at((320, 460), 1)
        before = self.picture("before_deleting")
        self.x.click(self.window, *DELETE_BUTTON)
        time.sleep(1.5)
        self.picture("delete_question_again")
        self.x.key("Return")
        removed = holds(lambda: self.logged("leaves account"), 30)
        time.sleep(2)
        self.point_at((320, 460), 1)
        after = self.picture("character_deleted")
        share = changed_share(before, after, (0, 0, 640, 480))
        # The row goes; the screen around it, its New button among it, stays as it was.
        self.check(removed and 0 < share < 0.05 and not after.differs(before, *NEW_BUTTON_AREA),
                   "the deleted character leaves the list and the screen shows again (%.3f changed)" % share)
        self.close_the_window()

    def look_at_the_new_character(self):
        """The new character enters the world as chosen, not as the demo's standard player."""
        time.sleep(2)
        now = self.picture("new_character_look")
        self.check(now.differs(self.standard_look, *PLAYER_FIGURE),
                   "the new character wears the look chosen at creation (%s)" %
                   [line for line in self.server_log().splitlines() if "looks:" in line][-1:])
