"""The login road walked back and forth as a player walks it over an hour: back out of character
creation and play with Enter; the custom profession's skills kept over Back; the chosen row marked
and moved with the arrow keys; the character left after a delete chosen; the road's texts read on
what lies behind them."""

import os
import time

from character_screen_walk import (ADVANCED_PROFESSION, BACK_BUTTON, NEXT_BUTTON, REST, SKILL_FIELDS, SKILL_ROW_Y,
                                   SKILL_ROWS, within)
from login_walk import contrast
from x_session import changed_share, wait_for

NEW_CHARACTER = (222, 405)
DELETE_BUTTON = (440, 406)
FIRST_PROFESSION = (220, 184)
NAME_ENTRY = (355, 78)
WHOLE_SCREEN = (0, 0, 640, 480)
# The appearance page's colour column, right of where a message box over the profession page ends.
COLOUR_COLUMN = (482, 130, 140, 300)
# The skill fields' texts on the custom profession's page.
SKILL_TEXTS = (340, 171, 175, 185)
# Texts of the road, each in a box around its letters: the account name in its idle field and the
# panel's label beside it, the server list's "Sort:", the character screen's and the profession
# page's headings.
ACCOUNT_NAME = (331, 346, 40, 14)
ACCOUNT_LABEL = (180, 345, 80, 14)
SORT_LABEL = (152, 371, 34, 13)
CHARACTER_SCREEN_HEADING = (248, 97, 120, 14)
PROFESSION_HEADING = (155, 125, 200, 14)
PASSWORD_FIELD = (433, 398)
# The appearance page's facial hair field (its drop-down arrow at the right end left out) and the rows
# of its list, 14 pixels apart from the field's top.
FACIAL_HAIR_FIELD = (97, 199, 121, 24)
FACIAL_HAIR_TEXT = (99, 201, 100, 20)
FACIAL_HAIR_ROW = lambda row: (120, 199 + 14 * row + 3)  # noqa: E731
LONG_BEARD, SHORT_BEARD = 2, 3
# A message box over the login screens: its inner frame's bottom edge runs along y 314, from x 171 to
# 469, under its button, which is centred on x 320.
INNER_FRAME_EDGE_Y = 314
INNER_FRAME_EDGE = (175, 465)
# The paperdoll's logout button, on the paperdoll the walk opens at (378, 27).
PAPERDOLL_LOGOUT = (378 + 185 + 30, 27 + 98 + 11)
# The rows begin at x 208; the mark of the chosen one stands in the 20 pixels of paper left of them.
ROW_LEFT = 208


def mark_area(row):
    return ROW_LEFT - 18, 150 + 40 * row, 16, 18


def dark_pixels(picture, area):
    """The pixels of an area that read against the frame's paper around the rows (3:1 or more)."""
    paper = picture.pixel(180, 300)
    return sum(1 for colour in picture.region(*area) if contrast(colour, paper) >= 3.0)


def letters_contrast(picture, area):
    """How the letters of an area read on their ground: the area's most common colour against the
    colour, among those of ten pixels or more, that stands out from it most."""
    pixels = picture.region(*area)
    counts = {}
    for colour in pixels:
        counts[colour] = counts.get(colour, 0) + 1
    ground = max(counts, key=counts.get)
    inks = [colour for colour, count in counts.items() if count >= 10 and colour != ground]
    return max((contrast(colour, ground) for colour in inks), default=1.0)


def rightmost_ink(picture, area):
    """The last column of an area holding a pixel that reads on the area's most common colour."""
    left, top, width, height = area
    pixels = picture.region(*area)
    ground = max(set(pixels), key=pixels.count)
    columns = [index % width for index, colour in enumerate(pixels) if contrast(colour, ground) >= 3.0]
    return left + max(columns) if columns else None


class LoginRoadWalk:
    def step_to(self, what, point, area, share=0.2, limit=30):
        """One click on a button, then the page it leads to, seen changed over the area."""
        self.point_at(REST, 0.5)
        before = self.picture()
        self.x.click(self.window, *point)
        self.wait_for_picture(what, lambda p: changed_share(before, p, area) > share, limit)
        time.sleep(1)

    def choose_three_custom_skills(self):
        for field, row in zip(SKILL_FIELDS, (0, 5, 10)):
            before = self.picture()
            self.x.click(self.window, *field)
            listed = self.wait_for_picture("the skill list", lambda p: changed_share(before, p, SKILL_ROWS) > 0.2)
            time.sleep(0.5)
            self.x.click(self.window, 380, SKILL_ROW_Y(row))
            self.wait_for_picture("the skill list to close", lambda p: changed_share(listed, p, SKILL_ROWS) > 0.2)
            time.sleep(0.5)

    def walk_the_login_road_again(self):
        self.back_out_of_creation()
        self.read_the_texts_of_the_road()
        self.creation_tells_and_shows_it_all()

    def the_logout_button_tells_what_it_does(self):
        """The paperdoll's logout button (which the walk has shown open) tells what it does when the
        pointer rests on it."""
        self.tooltip_at(PAPERDOLL_LOGOUT, "paperdoll_logout")
        self.point_at(REST, 0.5)

    def read_the_texts_of_the_road(self):
        """The account name in its idle field and the panel's labels, the server list's "Sort:", the
        character screen's and the profession page's headings read at 4.5 to 1 or more."""
        self.launch(os.path.join(self.folder, "demo"))
        wait_for("the main menu", lambda: (lambda p: p if p.black_share(0, 0, 640, 480) < 0.5 else None)(
            self.picture()), 120)
        self.point_at(REST, 1)
        seen = [("the account name in its idle field", self.picture("road_menu"), ACCOUNT_NAME),
                ("the account panel's label", self.picture(), ACCOUNT_LABEL)]
        self.press(PASSWORD_FIELD)
        self.x.type(self.password)
        time.sleep(0.5)
        servers = self.logged("sent 0xA8")
        self.x.key("Return")
        wait_for("the server list", lambda: self.logged("sent 0xA8") > servers, 60)
        time.sleep(1.5)
        self.point_at(REST, 1)
        seen.append(('the server list\'s "Sort:"', self.picture("road_servers"), SORT_LABEL))
        self.on_to_the_character_screen()
        self.point_at(REST, 1)
        seen.append(("the character screen's heading", self.picture("road_characters"), CHARACTER_SCREEN_HEADING))
        self.step_to("the profession page", NEW_CHARACTER, WHOLE_SCREEN)
        self.point_at(REST, 1)
        seen.append(("the profession page's heading", self.picture("road_professions"), PROFESSION_HEADING))
        for what, picture, area in seen:
            ratio = letters_contrast(picture, area)
            self.check(ratio >= 4.5, "%s reads on what lies behind it (%.2f to 1)" % (what, ratio))
        self.close_the_window()

    def choose_a_facial_hair_style(self, row):
        self.point_at(REST, 0.5)
        before = self.picture()
        self.x.click(self.window, FACIAL_HAIR_FIELD[0] + 40, FACIAL_HAIR_FIELD[1] + 12)
        listed = self.wait_for_picture("the facial hair list",
                                       lambda p: changed_share(before, p, (97, 199, 170, 130)) > 0.1)
        time.sleep(0.5)
        self.point_at(FACIAL_HAIR_ROW(row))
        self.x.tool("click", "1")
        self.wait_for_picture("the list to close", lambda p: changed_share(listed, p, (97, 215, 170, 110)) > 0.1)
        self.point_at(REST, 1)
        return self.picture("facial_hair_%d" % row)

    def creation_tells_and_shows_it_all(self):
        """The profession page's arrows tell what they do; a message box's button stands inside its
        inner frame; the facial hair field shows a style's whole name."""
        self.start_on_the_walked_installation()
        self.on_to_the_character_screen()
        self.step_to("the profession page", NEW_CHARACTER, WHOLE_SCREEN)
        self.tooltip_at(NEXT_BUTTON, "profession_next")
        self.tooltip_at(BACK_BUTTON, "profession_back")
        self.step_to("the custom profession", ADVANCED_PROFESSION, (300, 160, 300, 220), 0.05)
        self.step_to("the refusal of no skills", NEXT_BUTTON, (160, 145, 320, 190))
        self.point_at(REST, 1)
        box = self.picture("refusal_box")
        edge = box.pixel(INNER_FRAME_EDGE[0], INNER_FRAME_EDGE_Y)
        broken = [x for x in range(*INNER_FRAME_EDGE) if box.pixel(x, INNER_FRAME_EDGE_Y) != edge]
        self.check(not broken, "a message box's button stands inside its inner frame, whose bottom edge runs "
                   "unbroken below it (broken over x %s)" % (broken[:1] + broken[-1:]))
        self.x.key("Return")
        time.sleep(2)
        self.step_to("the professions", BACK_BUTTON, (300, 160, 300, 220), 0.05)
        self.step_to("the appearance page", FIRST_PROFESSION, COLOUR_COLUMN)
        long_beard = rightmost_ink(self.choose_a_facial_hair_style(LONG_BEARD), FACIAL_HAIR_TEXT)
        short_beard = rightmost_ink(self.choose_a_facial_hair_style(SHORT_BEARD), FACIAL_HAIR_TEXT)
        self.check(long_beard is not None and short_beard is not None and short_beard > long_beard,
                   "the field shows \"Short beard\" whole, a letter longer than \"Long beard\" (%s, %s)" %
                   (short_beard, long_beard))
        self.close_the_window()

    def back_out_of_creation(self):
        """The custom profession's three skills, Next, then Back to the professions and the custom
        profession again: its skills are still the ones chosen, and Next takes them. Back all the way
        to the character screen, where Enter plays the chosen character."""
        self.start_on_the_walked_installation()
        self.on_to_the_character_screen()
        self.step_to("the profession page", NEW_CHARACTER, WHOLE_SCREEN)
        self.step_to("the custom profession", ADVANCED_PROFESSION, (300, 160, 300, 220), 0.05)
        self.choose_three_custom_skills()
        self.point_at(REST, 1)
        chosen = self.picture("custom_skills_before_back")
        self.step_to("the appearance page", NEXT_BUTTON, WHOLE_SCREEN)
        self.point_at(REST, 1)
        appearance = self.picture()
        self.step_to("the custom profession again", BACK_BUTTON, WHOLE_SCREEN)
        self.step_to("the professions", BACK_BUTTON, (300, 160, 300, 220), 0.05)
        self.step_to("the custom profession once more", ADVANCED_PROFESSION, (300, 160, 300, 220), 0.05)
        self.point_at(REST, 1)
        again = self.picture("custom_skills_after_back")
        self.check(not again.differs(chosen, *SKILL_TEXTS),
                   "the custom profession chosen again still shows the three skills chosen before")
        self.x.click(self.window, *NEXT_BUTTON)
        went_on = within(lambda: not self.picture().differs(appearance, *COLOUR_COLUMN), 30)
        time.sleep(1)
        self.point_at(REST, 1)
        self.picture("next_after_back")
        self.check(went_on, "Next takes the skills kept over Back on to the appearance page, with no refusal")
        if went_on:
            self.step_to("the custom profession", BACK_BUTTON, WHOLE_SCREEN)
        else:
            self.x.key("Return")
            time.sleep(2)
        self.step_to("the professions", BACK_BUTTON, (300, 160, 300, 220), 0.05)
        self.step_to("the character screen", BACK_BUTTON, WHOLE_SCREEN)
        self.picture("character_screen_after_back")
        entered = self.logged("enters the demo world")
        self.x.key("Return")
        self.check(within(lambda: self.logged("enters the demo world") > entered, 30),
                   "after New and Back, Enter on the character screen plays the chosen character")
        time.sleep(2)
        self.close_the_window()

    def make_a_character(self, name):
        """A ready-made profession and a name: the server makes the character, which enters the world."""
        self.start_on_the_walked_installation()
        self.on_to_the_character_screen()
        self.step_to("the profession page", NEW_CHARACTER, WHOLE_SCREEN)
        self.step_to("the appearance page", FIRST_PROFESSION, COLOUR_COLUMN)
        self.x.click(self.window, *NAME_ENTRY)
        time.sleep(0.5)
        self.x.type(name)
        time.sleep(1)
        self.x.click(self.window, *NEXT_BUTTON)
        wait_for("the new character", lambda: self.logged('"%s" enters the demo world' % name), 60)
        time.sleep(2)
        self.close_the_window()

    def marked_row(self, picture):
        marks = [dark_pixels(picture, mark_area(row)) for row in range(3)]
        marked = [row for row, count in enumerate(marks) if count >= 20]
        return marked[0] if len(marked) == 1 else None, marks

    def the_one_left_after_a_delete_is_chosen(self):
        """With two characters the chosen row carries a mark beside it, which Up and Down move; the
        chosen character deleted, the one left is chosen and Enter plays it."""
        self.make_a_character("Thorn")
        self.start_on_the_walked_installation()
        self.on_to_the_character_screen()
        self.point_at(REST, 1)
        screen = self.picture("two_characters")
        # Thorn, played last, is chosen: the second row.
        first, marks = self.marked_row(screen)
        self.check(first == 1, "the chosen row carries a mark beside it that reads on the paper %s" % marks)
        self.x.key("Up")
        moved = within(lambda: self.marked_row(self.picture())[0] == 0, 10)
        self.picture("chosen_moved_up")
        self.check(moved, "Up moves the choice, and its mark, to the row above")
        self.x.key("Down")
        back = within(lambda: self.marked_row(self.picture())[0] == 1, 10)
        self.check(back, "Down moves the choice back to the row below")
        self.x.click(self.window, *DELETE_BUTTON)
        time.sleep(1.5)
        self.x.key("Return")
        self.check(within(lambda: self.logged('"Thorn" leaves account'), 30), "the chosen character is deleted")
        time.sleep(2)
        self.point_at(REST, 1)
        left = self.picture("one_left")
        self.check(self.marked_row(left)[0] == 0, "the character left is the chosen one, marked %s" %
                   (self.marked_row(left)[1],))
        wanderer = self.logged('"Wanderer" enters the demo world')
        self.x.key("Return")
        self.check(self.entered_within("Wanderer", wanderer, 30), "Enter plays the character left after a delete")
        time.sleep(2)
        self.close_the_window()
