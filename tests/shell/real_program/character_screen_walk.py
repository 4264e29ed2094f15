"""Full screen on an X server without a window manager, and the login road played again after the
first walk: the character chosen last, a click on a row then Enter, a tap on a server row, the skill
list of a custom profession and the starting city kept over Back, each as a player meets them."""

import os
import time

from login_walk import contrast
from x_session import Failure, changed_share, wait_for

# The X server of the walk is 1280 x 1024; the 640 x 480 frame scaled to it keeps its proportions:
# twice its size, 32 rows of black above and below.
SCREEN = (1280, 1024)
SCALED_TOP = 32
# The password field of the main menu (the account is remembered), the server list's first row and the
# character screen's rows (280 x 30, 40 pixels apart, their names 22 pixels in).
PASSWORD_FIELD = (433, 398)
FIRST_SERVER_ROW = (260, 106)
CHARACTER_ROW_LEFT, CHARACTER_ROW_TOP = 190, 150


def character_row(row):
    return CHARACTER_ROW_LEFT + 140, CHARACTER_ROW_TOP + 40 * row + 15


def character_row_names(row):
    return CHARACTER_ROW_LEFT + 20, CHARACTER_ROW_TOP + 40 * row + 4, 240, 22


REST = (320, 460)
NEW_CHARACTER = (222, 405)
ADVANCED_PROFESSION = (232, 325)
SKILL_FIELDS = [(427, 183), (427, 263), (427, 343)]
# The skill list at (320, 168), 200 x 215: rows of 10 pixels from y 178, its scroll column at x 500
# with the up arrow at the top, the down arrow at the bottom (21 high) and the thumb (16 x 14) between.
SKILL_ROWS = (340, 178, 150, 180)
SKILL_ROW_Y = lambda row: 178 + row * 10 + 5  # noqa: E731
SCROLL_COLUMN = (500, 168 + 21, 20, 215 - 42)
SKILL_DOWN_ARROW = (509, 168 + 215 - 11)
SKILL_THUMB = (509, 168 + 21 + 7)
NAME_ENTRY = (355, 78)
NEXT_BUTTON = (623, 458)
BACK_BUTTON = (596, 458)
# The city map: Emberfall's label, and the map with its labels and the description beside it.
EMBERFALL = (345, 252)
MAP_AND_DESCRIPTION = (0, 40, 640, 400)


def within(condition, limit):
    """Whether the condition holds within the limit; it is only looked at again, no input repeated."""
    try:
        return bool(wait_for("a condition", condition, limit))
    except Failure:
        return False


def letters_only_in(picture, area, other_picture, other_area):
    """The most common colour of an area that the other area lacks: a row's letters, where two rows
    share their box and differ in the colour of their words."""
    elsewhere = set(other_picture.region(*other_area))
    colours = [colour for colour in picture.region(*area) if colour not in elsewhere]
    return max(set(colours), key=colours.count) if colours else None


def rows_moved(before, after, area, row_height, most):
    """By how many rows the list's rows moved up from before to after: the smallest shift under which
    the rows that stayed in view match; None when none up to most does."""
    left, top, width, height = area
    rows = height // row_height
    for shift in range(0, most + 1):
        kept = rows - shift
        if kept <= 0:
            return None
        if before.region(left, top + shift * row_height, width, kept * row_height) == \
                after.region(left, top, width, kept * row_height):
            return shift
    return None


class CharacterScreenWalk:
    # ---- full screen without a window manager -------------------------------------------------------

    def full_screen_without_a_window_manager(self):
        """On an X server with no window manager, Alt+Enter makes the window cover the screen with the
        whole frame scaled into it, not a corner of it twice the size; Alt+Enter again gives the
        640 x 480 window back, whole."""
        self.point_at(REST, 1)
        before = self.picture("before_full_screen")
        self.x.key("alt+Return")
        within(lambda: self.x.geometry(self.window) == SCREEN, 10)
        size = self.x.geometry(self.window)
        time.sleep(1)
        full = self.picture("full_screen")
        self.check(size == SCREEN, "Alt+Enter makes the window cover the screen (%s)" % (size,))
        # Every other pixel of the scaled frame is the frame's: most of them as they were before (the
        # world moves a little meanwhile).
        samples = [(x, y) for y in range(60, 470, 10) for x in range(0, 640, 10)]
        same = 0
        if full.width == SCREEN[0] and full.height == SCREEN[1]:
            same = sum(1 for x, y in samples if full.pixel(2 * x, SCALED_TOP + 2 * y) == before.pixel(x, y))
        self.check(same / len(samples) > 0.8,
                   "full screen shows the whole frame scaled to the screen (%d%% of it where it belongs)" %
                   (100 * same // len(samples)))
        self.x.key("alt+Return")
        back = within(lambda: self.x.geometry(self.window) == (640, 480), 10)
        time.sleep(1)
        again = self.picture("full_screen_left")
        self.check(back and changed_share(before, again, (0, 30, 640, 450)) < 0.2,
                   "Alt+Enter again gives the 640 x 480 window back, whole")

    # ---- the login road again -----------------------------------------------------------------------

    def start_on_the_walked_installation(self):
        """The program started again on the installation the walk played in: its account is
        remembered, the password is typed."""
        self.launch(os.path.join(self.folder, "demo"))
        wait_for("the main menu", lambda: (lambda p: p if p.black_share(0, 0, 640, 480) < 0.5 else None)(
            self.picture()), 120)
        time.sleep(1)
        self.press(PASSWORD_FIELD)
        self.x.type(self.password)
        time.sleep(0.5)
        servers = self.logged("sent 0xA8")
        self.x.key("Return")
        wait_for("the server list", lambda: self.logged("sent 0xA8") > servers, 60)
        time.sleep(1.5)

    def on_to_the_character_screen(self):
        characters = self.logged("sent 0xA9")
        self.x.key("Return")
        wait_for("the character list", lambda: self.logged("sent 0xA9") > characters, 60)
        time.sleep(2)

    def close_the_window(self):
        self.x.ask_to_close(self.window)
        ended = wait_for("the program to end", lambda: self.program.poll() is not None, 60)
        self.check(ended and self.program.returncode == 0, "the program ends when its window closes")

    def entered_within(self, name, count, limit):
        return within(lambda: self.logged('"%s" enters the demo world' % name) > count, limit)

    def the_character_played_last_is_chosen(self):
        """The chosen row shows which character Enter will take; the character played last is the
        one chosen at the next start."""
        # The walk made Rowan last, so the screen opens on Rowan's row, the second.
        self.start_on_the_walked_installation()
        self.on_to_the_character_screen()
        self.point_at(REST, 1)
        screen = self.picture("character_rows")
        chosen = letters_only_in(screen, character_row_names(1), screen, character_row_names(0))
        other = letters_only_in(screen, character_row_names(0), screen, character_row_names(1))
        self.check(chosen is not None and other is not None and contrast(chosen, other) >= 1.5,
                   "the chosen row's name stands out from the other rows' (%s beside %s)" % (chosen, other))
        # Wanderer played by a double click on his row; the window closed in the world.
        wanderer = self.logged('"Wanderer" enters the demo world')
        self.press(character_row(0), repeat=2)
        self.check(self.entered_within("Wanderer", wanderer, 60), "a double click on a row plays it")
        time.sleep(2)
        self.close_the_window()

        # Started again, Enter plays Wanderer: the character played last.
        self.start_on_the_walked_installation()
        self.on_to_the_character_screen()
        self.point_at(REST, 1)
        self.picture("character_played_last_chosen")
        wanderer = self.logged('"Wanderer" enters the demo world')
        rowan = self.logged('"Rowan" enters the demo world')
        self.x.key("Return")
        within(lambda: self.logged('"Wanderer" enters the demo world') > wanderer
               or self.logged('"Rowan" enters the demo world') > rowan, 60)
        self.check(self.logged('"Wanderer" enters the demo world') > wanderer,
                   "at the next start Enter plays the character played last")
        time.sleep(2)
        self.close_the_window()

    def a_click_on_a_row_then_enter(self):
        """One click on a row that is not the chosen one, then Enter, plays that row."""
        self.start_on_the_walked_installation()
        self.on_to_the_character_screen()
        rowan = self.logged('"Rowan" enters the demo world')
        self.press(character_row(1))
        time.sleep(0.5)
        self.x.key("Return")
        self.check(self.entered_within("Rowan", rowan, 30), "one click on a row, then Enter, plays that row")
        time.sleep(2)
        self.picture("clicked_row_played")
        self.close_the_window()

    def a_tap_on_a_server_row(self):
        """A tap (no pause between press and release, as a touchpad sends it) on a server row chooses
        that server."""
        self.start_on_the_walked_installation()
        characters = self.logged("sent 0xA9")
        self.point_at(FIRST_SERVER_ROW, 0.5)
        self.x.tool("mousedown", "1", "mouseup", "1")
        self.check(within(lambda: self.logged("sent 0xA9") > characters, 20),
                   "a tap on a server row chooses that server")
        time.sleep(1)
        self.picture("server_row_tapped")
        self.close_the_window()

    # ---- creation: the skill list and the city map ---------------------------------------------------

    def open_the_custom_profession(self):
        x = self.x
        self.start_on_the_walked_installation()
        self.on_to_the_character_screen()
        before = self.picture()
        x.click(self.window, *NEW_CHARACTER)
        self.wait_for_change("the profession page", before, (0, 0, 640, 480))
        time.sleep(1)
        top = self.picture()
        x.click(self.window, *ADVANCED_PROFESSION)
        self.wait_for_picture("the custom profession", lambda p: changed_share(top, p, (300, 160, 300, 220)) > 0.05)
        time.sleep(1)

    def the_skill_list_scrolls(self):
        """The custom profession's skill list (18 of its skills shown at once) moves by its thumb, by
        the wheel and, while its down arrow is held, on and on."""
        x = self.x
        self.open_the_custom_profession()
        before = self.picture()
        x.click(self.window, *SKILL_FIELDS[0])
        listed = self.wait_for_picture("the skill list", lambda p: changed_share(before, p, SKILL_ROWS) > 0.2)
        time.sleep(0.5)
        self.point_at(REST, 0.5)
        listed = self.picture("skill_list_open")

        # The thumb dragged half way down its track.
        self.point_at(SKILL_THUMB, 0.5)
        x.tool("mousedown", "1")
        time.sleep(0.3)
        x.tool("mousemove", "--window", self.window, str(SKILL_THUMB[0]), str(SKILL_THUMB[1] + 80))
        time.sleep(0.3)
        x.tool("mouseup", "1")
        self.point_at(REST, 0.5)
        dragged = self.picture("skill_list_thumb_dragged")
        self.check(dragged.differs(listed, *SKILL_ROWS) and dragged.differs(listed, *SCROLL_COLUMN),
                   "dragging the skill list's thumb scrolls the list and the thumb moves")

        # One turn of the wheel towards the player over the list; the pointer then moves off it, so
        # that the rows are compared without it.
        self.point_at((400, 250), 0.5)
        x.tool("click", "5")
        self.point_at(REST, 0.5)
        turned = self.changed_within(dragged, SKILL_ROWS, 10)
        self.check(turned is not None, "a turn of the wheel scrolls the skill list")
        time.sleep(0.5)
        self.picture("skill_list_wheel")

        # The down arrow held for two seconds.
        self.point_at(REST, 0.5)
        start = self.picture()
        self.point_at(SKILL_DOWN_ARROW, 0.5)
        x.tool("mousedown", "1")
        time.sleep(2)
        x.tool("mouseup", "1")
        self.point_at(REST, 0.5)
        held = self.picture("skill_list_arrow_held")
        moved = rows_moved(start, held, SKILL_ROWS, 10, 2)
        self.check(held.differs(start, *SKILL_ROWS) and moved is None,
                   "holding the skill list's arrow goes on scrolling past a row or two (%s)" % moved)
        self.close_the_window()

    def create_up_to_the_city_map(self):
        x = self.x
        self.open_the_custom_profession()
        for field, row in zip(SKILL_FIELDS, (0, 5, 10)):
            before = self.picture()
            x.click(self.window, *field)
            listed = self.wait_for_picture("the skill list", lambda p: changed_share(before, p, SKILL_ROWS) > 0.2)
            time.sleep(0.5)
            x.click(self.window, 380, SKILL_ROW_Y(row))
            self.wait_for_picture("the skill list to close", lambda p: changed_share(listed, p, SKILL_ROWS) > 0.2)
            time.sleep(0.5)
        self.point_at(REST, 1)
        before = self.picture("custom_skills_chosen")
        x.click(self.window, *NEXT_BUTTON)
        self.wait_for_picture("the appearance page", lambda p: changed_share(before, p, (0, 0, 640, 480)) > 0.2)
        time.sleep(1)
        x.click(self.window, *NAME_ENTRY)
        time.sleep(0.5)
        x.type("Ember")
        time.sleep(1)
        self.point_at(REST, 1)
        named = self.picture()
        x.click(self.window, *NEXT_BUTTON)
        self.wait_for_picture("the city map", lambda p: changed_share(named, p, (0, 0, 640, 480)) > 0.2)
        time.sleep(1)

    def the_city_chosen_stays_over_back(self):
        """A city chosen on the map is still the chosen one after Back and Next."""
        x = self.x
        self.create_up_to_the_city_map()
        self.point_at(REST, 1)
        first = self.picture("city_map_first")
        x.click(self.window, *EMBERFALL)
        self.point_at(REST, 1)
        chosen = self.wait_for_picture("Emberfall chosen", lambda p: p.differs(first, *MAP_AND_DESCRIPTION))
        time.sleep(1)
        chosen = self.picture("city_map_emberfall")
        x.click(self.window, *BACK_BUTTON)
        appearance = self.wait_for_picture("the appearance page",
                                           lambda p: changed_share(chosen, p, (0, 0, 640, 480)) > 0.2)
        time.sleep(1)
        self.point_at(REST, 1)
        appearance = self.picture()
        x.click(self.window, *NEXT_BUTTON)
        self.wait_for_picture("the city map again", lambda p: changed_share(appearance, p, (0, 0, 640, 480)) > 0.2)
        self.point_at(REST, 1)
        time.sleep(1)
        again = self.picture("city_map_again")
        self.check(not again.differs(chosen, *MAP_AND_DESCRIPTION),
                   "after Back and Next the map still shows the city chosen before")
        self.close_the_window()

