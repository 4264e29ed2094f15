"""What a player meets after the first steps: a skill used from the skills window and from its icon,
items dropped on the ground near the player and out of reach, a stack of coins split in the amount
window, and the trousers lifted off the paperdoll."""

import re
import time

from texts_walk import bright_new_pixels
from x_session import Failure, changed_share, wait_for

# The menu bar's skills and inventory buttons (real_program_test.menu_bar_buttons).
SKILLS_BUTTON = (367, 10)
INVENTORY_BUTTON = (227, 10)
# The skills window opens at (100, 100); its list starts 76 pixels below its top and 28 in, with a
# row of 17 pixels for the Miscellaneous group's header, whose expander stands at the row's left.
# Opened, the group lists Alchemy, Anatomy, Animal Lore, Archery and Begging first; Alchemy and
# Begging can be used, and their use buttons stand 8 pixels into the list, before their names.
SKILLS = (100, 100, 300, 290)
LIST_TOP = 100 + 76
ROW = 17
MISCELLANEOUS_EXPANDER = (100 + 28 + 6, LIST_TOP + 8)
LIST_AREA = (100 + 28, LIST_TOP, 227, 6 * ROW)
ALCHEMY_USE = (100 + 28 + 8, LIST_TOP + ROW + 1, 11, 11)
BEGGING_NAME = (100 + 28 + 40, LIST_TOP + 5 * ROW + 8)
# Past the window's right edge by more than 20 pixels a dragged usable skill becomes an icon.
SKILL_ICON_PLACE = (500, LIST_TOP + 5 * ROW + 8)
SKILL_ICON_AREA = (SKILL_ICON_PLACE[0] - 60, SKILL_ICON_PLACE[1] - 30, 120, 60)
# System lines are written at the bottom left of the view.
SYSTEM_LINES = (0, 330, 400, 150)
QUIET_PLACE = (560, 120)
# A cell dx east and dy south of the player lies (dx - dy) x 22 pixels right of the view's middle
# and (dx + dy) x 22 below it.
VIEW_MIDDLE = (320, 240)
# The backpack the menu bar opens lies near the top left (at 65, 65 when it opens first there); the
# spellbook and the book lie 87 and 117 pixels in, 75 down;
# an empty spot of its floor lies below them.
PACK_PLACE = (65, 65)
SPELLBOOK_IN_PACK = (87, 75)
BOOK_IN_PACK = (117, 75)
EMPTY_IN_PACK = (70, 150)
# The backpack's and the chest's windows open on arrival at the top left, the chest's over the
# backpack's, whose right edge shows beside it; the chest holds 250 coins.
COINS_IN_CHEST = (117, 175)
BACKPACK_ON_ARRIVAL = (32, 32, 230, 200)
BACKPACK_EDGE = (245, 150)
# The amount window opens centred on the pointer and follows it until the button goes up, 160 x 60:
# its slider's knob runs from 28 to 146 along a groove at 16 to 30, the amount is written at 29, 42
# and the OK button stands at 102, 37, 30 x 16.
AMOUNT_SIZE = (160, 60)
AMOUNT_GROOVE = (30, 23, 90, 1)
AMOUNT_TEXT = (29, 38, 60, 16)
AMOUNT_OK = (102, 37, 30, 16)
# The trousers on the player's paperdoll, which stands at the right edge below the menu bar.
DOLL_TROUSERS = (378 + 8 + 68, 27 + 19 + 180)


def on_cell(dx, dy):
    return VIEW_MIDDLE[0] + (dx - dy) * 22, VIEW_MIDDLE[1] + (dx + dy) * 22


def foot_of(cell, height):
    """Where an item of the height lying on a cell shows its middle: its foot stands on the cell's
    bottom corner."""
    return cell[0], cell[1] + 21 - height // 2


def pack_corner(picture):
    """The top left corner of the backpack's window: container windows open one below and right of
    another on the diagonal from the top left, and the backpack's frame is a dark brown band 4 pixels
    wide."""
    def frame(p):
        return 60 <= p[0] <= 100 and 30 <= p[1] <= 70 and p[2] <= 40
    for k in range(30, 240):
        if all(frame(picture.pixel(k + i, k + i)) for i in range(4)) and not frame(picture.pixel(k - 1, k - 1)):
            return k, k
    return None


def inside(box, point):
    return box[0] + point[0], box[1] + point[1]


def coin_pixels(picture, box):
    """The demo's gold: bright yellow pixels."""
    return sum(1 for p in picture.region(*box) if p[0] > 180 and p[1] > 140 and p[2] < 90)


def holds(condition, limit):
    try:
        return wait_for("a condition", condition, limit)
    except Failure:
        return None


class SkillsDropWalk:
    """Mixed into the real-program Run: uses its picture, check, logged, press, x and window."""

    def use_a_skill(self):
        """The skills window's Miscellaneous group, opened, shows a use button before each usable
        skill; the button uses the skill and the server answers in a system line. A usable skill
        dragged out of the window becomes an icon, whose double click uses it as well."""
        before = self.picture()
        lists = self.logged("sent 0x3A")
        self.press(SKILLS_BUTTON)
        wait_for("the skill list", lambda: self.logged("sent 0x3A") > lists, 60)
        shown = wait_for("the skills window", lambda: (lambda now: now if changed_share(
            before, now, SKILLS) > 0.3 else None)(self.picture()), 60)
        time.sleep(1)
        shown = self.picture()
        self.press(MISCELLANEOUS_EXPANDER)
        opened = holds(lambda: (lambda now: now if changed_share(shown, now, LIST_AREA) > 0.05 else None)(
            self.picture()), 30)
        self.point_at(QUIET_PLACE)
        time.sleep(1)
        opened = self.picture("skills_opened")
        self.check(len(opened.colours(*ALCHEMY_USE)) >= 3, "a usable skill's row shows its use button")

        uses = self.logged("the player uses a skill")
        self.press((ALCHEMY_USE[0] + 5, ALCHEMY_USE[1] + 5))
        used = holds(lambda: self.logged("the player uses a skill") > uses, 30)
        self.point_at(QUIET_PLACE)
        told = holds(lambda: bright_new_pixels(opened, self.picture(), SYSTEM_LINES) >= 20, 30)
        self.picture("skill_used")
        self.check(used and told, "the use button uses the skill and the server's answer shows")

        before_icon = self.picture()
        self.drag(BEGGING_NAME, SKILL_ICON_PLACE)
        self.point_at(QUIET_PLACE)
        icon = holds(lambda: (lambda now: now if changed_share(before_icon, now, SKILL_ICON_AREA) > 0.1 else None)(
            self.picture()), 30)
        time.sleep(1)
        self.picture("skill_icon")
        self.check(icon is not None, "a usable skill dragged out of the window becomes an icon")
        uses = self.logged("the player uses a skill")
        self.press(SKILL_ICON_PLACE, repeat=2)
        self.check(holds(lambda: self.logged("the player uses a skill") > uses, 30),
                   "a double click on the skill's icon uses the skill")
        self.press(SKILL_ICON_PLACE, button=3)
        time.sleep(1)
        self.press((SKILLS[0] + 150, SKILLS[1] + 200), button=3)
        closed = holds(lambda: (lambda now: now if changed_share(opened, now, SKILLS) > 0.3 else None)(
            self.picture()), 30)
        self.check(closed is not None, "a right click closes the skills window")
        time.sleep(1)

    def landed_at(self):
        found = re.findall(r"an item lands at (-?\d+),(-?\d+) from the player", self.server_log())
        return (int(found[-1][0]), int(found[-1][1])) if found else None

    def drop_on_the_ground(self):
        """Items dragged out of the backpack land in the cell under the pointer, one beside the player
        and one two cells away; one dragged four cells away stays on the pointer and a system line
        says that it is too far away. Each goes back into the backpack."""
        # The pointer is drawn into the window: it rests out of the way while the window is looked for.
        opened = self.logged("sent 0x24")
        self.press(INVENTORY_BUTTON)
        wait_for("the backpack", lambda: self.logged("sent 0x24") > opened, 60)
        self.point_at(QUIET_PLACE)
        holds(lambda: pack_corner(self.picture()), 30)
        time.sleep(1)
        pack = pack_corner(self.picture("backpack_for_drops")) or PACK_PLACE

        drops = self.logged("an item lands at")
        # East of the player: the backpack's window, cascaded further with each opening, covers the
        # cells south of the player.
        near, beyond = (1, 0), (2, 0)
        for item, cell, name in ((BOOK_IN_PACK, near, "beside the player"), (SPELLBOOK_IN_PACK, beyond,
                                                                               "two cells away")):
            self.drag(inside(pack, item), on_cell(*cell))
            holds(lambda: self.logged("an item lands at") > drops, 30)
            drops = self.logged("an item lands at")
            self.point_at(QUIET_PLACE)
            time.sleep(1)
            self.picture("dropped_" + name.replace(" ", "_"))
            self.check(self.landed_at() == cell, "an item dropped %s lands in the cell under the pointer (%s)"
                       % (name, self.landed_at()))

        # The book, lifted off the ground again, is let go four cells away.
        lying = self.picture()
        lifts = self.logged("received 0x07")
        far = on_cell(0, 4)
        self.drag(foot_of(on_cell(*near), 14), far)
        lifted = holds(lambda: self.logged("received 0x07") > lifts, 30)
        self.point_at(QUIET_PLACE)
        time.sleep(1.5)
        refused = self.picture("drop_too_far")
        self.check(lifted and self.logged("an item lands at") == drops and
                   bright_new_pixels(lying, refused, SYSTEM_LINES) >= 20,
                   "an item let go out of reach stays on the pointer and a system line says why")
        returned = self.logged("received 0x08")
        self.press(inside(pack, EMPTY_IN_PACK))
        self.check(holds(lambda: self.logged("received 0x08") > returned, 30),
                   "the refused item is dropped into the backpack with the next click")
        time.sleep(1)
        returned = self.logged("received 0x08")
        self.drag(foot_of(on_cell(*beyond), 14), inside(pack, EMPTY_IN_PACK))
        self.check(holds(lambda: self.logged("received 0x08") > returned, 30),
                   "the spellbook is lifted off the ground where it landed and put back")
        time.sleep(1)
        self.press((pack[0] + 100, pack[1] + 170), button=3)
        time.sleep(1)

    def split_the_coins(self):
        """The coins dragged out of the chest onto the backpack open the amount window, which shows its
        slider's groove, the amount and its button's word; 100 typed and OK lift that many, which then
        hang on the pointer until a click lets them go into the backpack."""
        before = self.picture()
        self.drag(COINS_IN_CHEST, BACKPACK_EDGE)
        window = (BACKPACK_EDGE[0] - AMOUNT_SIZE[0] // 2, BACKPACK_EDGE[1] - AMOUNT_SIZE[1] // 2, *AMOUNT_SIZE)
        holds(lambda: changed_share(before, self.picture(), window) > 0.5, 30)
        time.sleep(1)
        amount = self.picture("amount_window")
        # The panel's colour left of the groove, away from the pointer at the window's middle.
        panel = amount.pixel(window[0] + 12, window[1] + 30)
        groove = [p for p in amount.region(*inside(window, AMOUNT_GROOVE), AMOUNT_GROOVE[2], AMOUNT_GROOVE[3])
                  if p != panel]
        self.check(len(groove) >= AMOUNT_GROOVE[2] // 2, "the amount window shows its slider's groove")
        self.check(len(amount.colours(*inside(window, AMOUNT_OK), AMOUNT_OK[2], AMOUNT_OK[3])) >= 3,
                   "the amount window's OK button shows its word")
        self.check(amount.ink(*inside(window, AMOUNT_TEXT), AMOUNT_TEXT[2], AMOUNT_TEXT[3]) >= 20,
                   "the amount window writes the amount")

        self.x.type("100")
        time.sleep(1)
        typed = self.picture("amount_typed")
        lifts = self.logged("received 0x07, 7 bytes")
        ok = inside(window, (AMOUNT_OK[0] + AMOUNT_OK[2] // 2, AMOUNT_OK[1] + AMOUNT_OK[3] // 2))
        self.press(ok)
        lifted = holds(lambda: self.logged("received 0x07, 7 bytes") > lifts, 30)
        time.sleep(1)
        carried = self.picture("amount_lifted")
        # The amount window's OK lifts the amount, which starts the drag: the coins follow the pointer.
        self.check(lifted and changed_share(typed, carried, window) > 0.3 and
                   coin_pixels(carried, (ok[0] - 15, ok[1] - 15, 30, 30)) >= 10,
                   "OK closes the amount window and the coins hang on the pointer")
        self.check(coin_pixels(carried, (COINS_IN_CHEST[0] - 12, COINS_IN_CHEST[1] - 12, 24, 24)) >= 10,
                   "the rest of the coins stays in the chest")
        drops = self.logged("received 0x08")
        self.press(BACKPACK_EDGE)
        self.check(holds(lambda: self.logged("received 0x08") > drops, 30),
                   "a click on the backpack lets the coins go into it")
        time.sleep(1)
        # The backpack's window comes to the front with the coins in it.
        self.point_at(QUIET_PLACE)
        time.sleep(1)
        self.check(coin_pixels(self.picture("coins_split"), BACKPACK_ON_ARRIVAL) >= 10, "the coins lie in the backpack")

    def lift_the_trousers(self):
        """The trousers dragged off the paperdoll show on the pointer until the server, which lets no
        worn item go, puts them back; the installation has their picture."""
        missing = len(self.missing_resources())
        refusals = self.logged("sent 0x27")
        self.drag(DOLL_TROUSERS, (DOLL_TROUSERS[0] - 150, DOLL_TROUSERS[1] + 60))
        self.check(holds(lambda: self.logged("sent 0x27") > refusals, 30),
                   "the server refuses to let the worn trousers go")
        time.sleep(1)
        self.picture("trousers_lifted")
        self.check(len(self.missing_resources()) == missing, "the lifted trousers' picture is in the installation")
