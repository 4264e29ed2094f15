"""Details a player meets in the first hour: the chest beside the player shown and opened where it
stands, the paperdoll's book of profile and party answering wherever its pages show, the status
window's load and the words its figures and coloured squares give when the pointer rests on them,
and the skills window's use button telling what it does."""

import time

from x_session import Failure, changed_box, changed_share, wait_for

VIEW_MIDDLE = (320, 240)
MENU_BAR_SKILLS = (367, 10)
# The chest stands two cells east and one north of where the player arrives; its picture, 10 pixels
# high, stands on the cell's bottom corner.
CHEST = (VIEW_MIDDLE[0] + 3 * 22, VIEW_MIDDLE[1] + 1 * 22 + 21 - 5)
# Container windows open at the top left, left of where the paperdoll opens; the chest's frame runs
# 178 pixels along its top.
LEFT_OF_THE_DOLL = (0, 28, 378, 452)
CONTAINER_EDGE = 150
# The player's paperdoll opens at (378, 27) on a double click on the player; the book of profile and
# party lies at (23, 196) in it, two pages side by side, the profile's 13 pixels wide from x 24; the
# status button at (185, 233), 60 x 22.
PLAYER = (VIEW_MIDDLE[0], VIEW_MIDDLE[1] - 45)
DOLL = (378, 27)
PROFILE_PAGE_RIGHT = (DOLL[0] + 35, DOLL[1] + 205)
STATUS_BUTTON = (DOLL[0] + 215, DOLL[1] + 244)
# The full status window, whose frame runs over 400 pixels along its top: the load written centred in 34 pixels from (217, 126), the
# luck, which is 0 in the demo, at (220, 115), the fire resistance's coloured square at (335, 97).
LOAD_FIGURE = (217, 124, 34, 13)
LUCK_FIGURE = (218, 106, 30, 14)
FIRE_SQUARE = (338, 99)
STATUS_EDGE = 400
# The skills window opens at (100, 100); the Miscellaneous group's expander and, once opened, the use
# button of its first skill, Alchemy.
SKILLS = (100, 100, 300, 290)
MISCELLANEOUS_EXPANDER = (100 + 28 + 6, 100 + 76 + 8)
ALCHEMY_USE = (100 + 28 + 8 + 5, 100 + 76 + 17 + 1 + 5)
QUIET_SPOT = (320, 470)
# A tooltip of a word or two changes some hundreds of pixels beside the pointer.
TOOLTIP_PIXELS = 150


def holds(condition, limit):
    try:
        return wait_for("a condition", condition, limit)
    except Failure:
        return None


def frame_corner(picture, area, length):
    """The top left corner of the first row of the area along which one colour runs at least this
    long: the top edge of a window's frame."""
    left, top, width, height = area
    for y in range(top, top + height):
        run, start, previous = 0, left, None
        for x in range(left, left + width):
            colour = picture.pixel(x, y)
            if colour == previous:
                run += 1
                if run >= length:
                    return start, y
            else:
                run, start, previous = 1, x, colour
    return None


def changed_pixels(before, after, area):
    """How many pixels of the area changed, every one looked at: a tooltip's ground is stippled."""
    return sum(1 for a, b in zip(before.region(*area), after.region(*area)) if a != b)


def glyph(picture, area):
    """The shape of the writing in an area: the places of the pixels that are not its ground, from the
    writing's own top left corner."""
    left, top, width, height = area
    pixels = picture.region(*area)
    ground = max(set(pixels), key=pixels.count)
    spots = [(x, y) for y in range(top, top + height) for x in range(left, left + width)
             if picture.pixel(x, y) != ground]
    if not spots:
        return frozenset()
    x0, y0 = min(x for x, _ in spots), min(y for _, y in spots)
    return frozenset((x - x0, y - y0) for x, y in spots)


class DetailsWalk:
    """Mixed into the real-program Run: uses its picture, check, logged, press, point_at and x."""

    def rests_into_a_tooltip(self, what, point, name):
        """Rests the pointer on a point until a tooltip shows beside it; whether it showed."""
        self.point_at(point, 0.05)
        resting = self.picture()
        around = (max(point[0] - 120, 0), max(point[1] - 60, 0), 240, 120)
        tip = holds(lambda: (lambda p: p if changed_pixels(resting, p, around) >= TOOLTIP_PIXELS else None)(
            self.picture()), 30)
        time.sleep(0.5)
        self.picture(name)
        self.check(tip is not None, "%s tells what it is when the pointer rests on it" % what)

    def open_the_chest_where_it_stands(self):
        """The chest beside the player shows in the view, no one in front of it, and a double click
        where it shows opens it; a right click closes its window again."""
        before = self.picture("chest_beside_the_player")
        uses = self.logged("received 0x06")
        self.press(CHEST, repeat=2)
        self.check(holds(lambda: self.logged("received 0x06") > uses, 30) is not None,
                   "a double click on the chest where it shows uses it")
        opened = holds(lambda: (lambda p: p if frame_corner(p, LEFT_OF_THE_DOLL, CONTAINER_EDGE) else None)(
            self.picture()), 30)
        time.sleep(1)
        opened = self.picture("chest_opened")
        corner = frame_corner(opened, LEFT_OF_THE_DOLL, CONTAINER_EDGE)
        self.check(corner is not None and frame_corner(before, LEFT_OF_THE_DOLL, CONTAINER_EDGE) is None,
                   "the chest's window opens")
        if corner is not None:
            self.x.click(self.window, corner[0] + 80, corner[1] + 80, button=3)
            holds(lambda: frame_corner(self.picture(), LEFT_OF_THE_DOLL, CONTAINER_EDGE) is None, 30)
            time.sleep(1)

    def read_the_paperdoll_and_status(self):
        """The paperdoll's profile page opens the profile on a double click at its right edge too; the
        status window's load is the weight of what the backpack holds, not nothing, and its figures
        and coloured squares give their words when the pointer rests on them."""
        before = self.picture()
        asked = self.logged("sent 0x88")
        self.press(PLAYER, repeat=2)
        wait_for("the paperdoll", lambda: self.logged("sent 0x88") > asked, 60)
        doll = holds(lambda: (lambda p: p if changed_share(before, p, (DOLL[0], DOLL[1], 262, 290)) > 0.3
                              else None)(self.picture()), 30)
        time.sleep(1)
        doll = self.picture("details_paperdoll")
        profiles = self.logged("received 0xB8")
        self.press(PROFILE_PAGE_RIGHT, repeat=2)
        self.check(holds(lambda: self.logged("received 0xB8") > profiles, 30) is not None,
                   "a double click at the right edge of the profile page asks for the profile")
        profile = holds(lambda: (lambda p: p if changed_share(doll, p, (0, 27, 640, 453)) > 0.05 else None)(
            self.picture()), 30)
        time.sleep(1)
        profile = self.picture("details_profile")
        box = changed_box(doll, profile, (0, 27, 378, 453))
        if box is not None:
            self.x.click(self.window, (box[0] + box[2]) // 2, (box[1] + box[3]) // 2, button=3)
            holds(lambda: not self.picture().differs(doll, *DOLL, 262, 290), 30)
            time.sleep(1)

        shown = self.picture()
        self.press(STATUS_BUTTON)
        self.point_at(QUIET_SPOT)
        holds(lambda: changed_share(shown, self.picture(), (0, 27, 640, 453)) > 0.1, 30)
        time.sleep(1)
        status = self.picture("details_status")
        corner = frame_corner(status, (0, 28, 640, 452), STATUS_EDGE)
        self.check(corner is not None, "the paperdoll's status button opens the status window")
        if corner is None:
            return
        at = lambda area: (corner[0] + area[0], corner[1] + area[1], area[2], area[3])  # noqa: E731
        load, nothing = glyph(status, at(LOAD_FIGURE)), glyph(status, at(LUCK_FIGURE))
        self.check(load and nothing and load != nothing,
                   "the status window's load is the weight of the coins, potion and books the player has, not 0")
        self.rests_into_a_tooltip("the fire resistance's coloured square",
                                  (corner[0] + FIRE_SQUARE[0], corner[1] + FIRE_SQUARE[1]), "details_status_tooltip")
        self.point_at(QUIET_SPOT)
        time.sleep(1)
        self.x.click(self.window, corner[0] + 150, corner[1] + 40, button=3)
        time.sleep(1)
        self.x.click(self.window, DOLL[0] + 130, DOLL[1] + 280, button=3)
        holds(lambda: changed_share(doll, self.picture(), (DOLL[0], DOLL[1], 262, 290)) > 0.3, 30)
        time.sleep(1)

    def rest_on_a_skill_use_button(self):
        """The skills window's round use button before a usable skill tells what it does when the
        pointer rests on it."""
        before = self.picture()
        lists = self.logged("sent 0x3A")
        self.press(MENU_BAR_SKILLS)
        wait_for("the skill list", lambda: self.logged("sent 0x3A") > lists, 60)
        holds(lambda: changed_share(before, self.picture(), SKILLS) > 0.3, 30)
        time.sleep(1)
        shown = self.picture()
        self.press(MISCELLANEOUS_EXPANDER)
        holds(lambda: self.picture().differs(shown, SKILLS[0] + 28, SKILLS[1] + 76, 227, 100), 30)
        self.point_at(QUIET_SPOT)
        time.sleep(1)
        self.rests_into_a_tooltip("a skill's use button", ALCHEMY_USE, "details_use_tooltip")
        self.point_at(QUIET_SPOT)
        time.sleep(1)
        # The group is closed again, as the skills window first showed it.
        grouped = self.picture()
        self.press(MISCELLANEOUS_EXPANDER)
        holds(lambda: self.picture().differs(grouped, SKILLS[0] + 28, SKILLS[1] + 76, 227, 100), 30)
        self.point_at(QUIET_SPOT)
        time.sleep(1)
        opened = self.picture()
        self.x.click(self.window, SKILLS[0] + 150, SKILLS[1] + 40, button=3)
        holds(lambda: changed_share(opened, self.picture(), SKILLS) > 0.3, 30)
        time.sleep(1)

    def meet_the_details(self):
        self.open_the_chest_where_it_stands()
        self.read_the_paperdoll_and_status()
        self.rest_on_a_skill_use_button()
