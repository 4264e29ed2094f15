"""The character screen, character creation page by page, the paperdoll's buttons with the logout
question declined, the options window and the main window's size after the mahjong table, walked as
a player walks them."""

import time

from x_session import changed_box, changed_share, wait_for

# The player's paperdoll at the right edge below the menu bar: its column of buttons, 60 pixels wide
# at x 185, by the y of each button's top edge.
PAPERDOLL_LEFT, PAPERDOLL_TOP = 378, 27
PAPERDOLL_AREA = (378, 30, 262, 290)
PAPERDOLL_BUTTONS = {"help": 44, "options": 71, "logout": 98, "journal": 124, "skills": 151, "guild": 179,
                     "war": 205, "status": 233}


def transitions(picture, area):
    """How often neighbouring pixels of a row differ: many for written words, few for plain faces."""
    left, top, width, height = area
    return sum(1 for y in range(top, top + height) for x in range(left, left + width - 1)
               if picture.pixel(x, y) != picture.pixel(x + 1, y))


def changed_outside(before, after, area, excluded):
    """Whether anything in the area changed outside the excluded rectangle."""
    left, top, width, height = area
    ex, ey, ew, eh = excluded
    return any(before.pixel(x, y) != after.pixel(x, y) for y in range(top, top + height, 2)
               for x in range(left, left + width, 2) if not (ex <= x < ex + ew and ey <= y < ey + eh))


def paperdoll_button(name):
    return PAPERDOLL_LEFT + 185 + 30, PAPERDOLL_TOP + PAPERDOLL_BUTTONS[name] + 11


# The logout question: its art, 180 x 110, centred in the 640 x 480 window; no at (37, 75) and yes at
# (100, 75) in it, 40 x 20 each; the question written at (33, 30) to (148, 63).
QUESTION_AREA = (230, 185, 180, 110)
QUESTION_TEXT = (230 + 33, 185 + 30, 115, 33)
QUESTION_NO = (230 + 37 + 20, 185 + 75 + 10)
QUESTION_YES = (230 + 100 + 20, 185 + 75 + 10)

# The character screen's New and Delete buttons, 60 x 22; the delete confirmation centred, 290 x 195.
# Its inside is the parchment of the character list behind it: the wooden edge along its top tells it.
NEW_BUTTON_AREA = (192, 395, 60, 22)
DELETE_BUTTON_AREA = (410, 395, 60, 22)
DELETE_QUESTION_AREA = (175, 142, 290, 195)
DELETE_QUESTION_BAND = (180, 142, 282, 4)
# Character creation: the custom profession's button (the fifth of the top level), its three skill
# fields and the rows of the skill list that opens over them (10 pixels a row from y 178); the
# appearance page's hair style field and the rows of its list (14 pixels a row from y 154); the name
# entry; the Next button the pages share.
ADVANCED_PROFESSION = (232, 325)
SKILL_FIELDS = [(427, 183), (427, 263), (427, 343)]
SKILL_LIST_AREA = (320, 168, 200, 215)
SKILL_ROW_Y = lambda row: 178 + row * 10 + 5  # noqa: E731
# Offered skills in alphabetical order: Archery is the fourth, Cooking the twelfth, Fishing the
# seventeenth; their numbers in the skill table are 31, 13 and 18.
CHOSEN_SKILLS = [(3, 31), (11, 13), (16, 18)]
HAIR_FIELD = (157, 166)
HAIR_LIST_AREA = (97, 154, 130, 170)
MOHAWK_ROW = (130, 154 + 4 * 14 + 7)
MOHAWK = 8260
NAME_ENTRY = (355, 78)
NEXT_BUTTON = (623, 458)

# The options window: 645 x 480 at x -2, moved below the menu bar (27 pixels down); its tabs 47 x 60
# down both sides, its title across the top and its four buttons along the bottom; the first item of
# a tab (a check box on the first tab) at (70, 104) in it.
OPTIONS_LEFT, OPTIONS_TOP = -2, 27


def in_options(x, y):
    return OPTIONS_LEFT + x, OPTIONS_TOP + y


OPTIONS_TAB_CENTRES = {tab: in_options(10 + 23 if tab < 5 else 645 - 57 + 23, 45 + 30 + 66 * (tab % 5))
                       for tab in (0, 1, 3, 4, 5, 6, 7, 8, 9)}
OPTIONS_TITLE_AREA = (60, OPTIONS_TOP + 10, 520, 30)
OPTIONS_CANCEL = in_options(164 + 40, 405 + 11)
OPTIONS_APPLY = in_options(258 + 40, 405 + 11)
OPTIONS_DEFAULT = in_options(356 + 40, 405 + 11)
OPTIONS_OK = in_options(453 + 40, 405 + 11)
OPTIONS_FIRST_CHECK_BOX = in_options(70 + 8, 104 + 8)
OPTIONS_CHECK_BOX_AREA = (*in_options(70, 104), 16, 16)


class CreateWalk:
    def wait_for_picture(self, what, condition, limit=30):
        return wait_for(what, lambda: (lambda p: p if condition(p) else None)(self.picture()), limit)

    # ---- the main window after the mahjong table --------------------------------------------------

    def window_size_comes_back(self):
        """Leaving the table gives the main window its size back by itself."""
        size = wait_for("the window back at 640 x 480",
                        lambda: (lambda s: s if s == (640, 480) else None)(self.x.geometry(self.window)), 60)
        time.sleep(1)
        after = self.picture("mahjong_left")
        self.check(size == (640, 480) and after.width == 640 and after.height == 480,
                   "leaving the mahjong table gives the window back its 640 x 480")

    # ---- the paperdoll's buttons --------------------------------------------------------------------

    def decline_the_logout_question(self):
        """The logout button asks the whole question with a no and a yes button; a right click and
        Escape leave it up; no brings the world back without logging out."""
        before = self.picture()
        closed = self.logged("] closed")
        self.x.click(self.window, *paperdoll_button("logout"))
        self.wait_for_change("the logout question", before, QUESTION_AREA)
        time.sleep(1)
        question = self.picture("logout_question")
        left, top, width, height = QUESTION_AREA
        self.check(len(question.colours(*QUESTION_AREA)) >= 4, "the logout question shows its frame and buttons")
        self.check(len(question.colours(*QUESTION_TEXT)) >= 2 and
                   question.differs(before, *QUESTION_TEXT), "the logout question shows its text")
        no_area = (QUESTION_NO[0] - 20, QUESTION_NO[1] - 10, 40, 20)
        yes_area = (QUESTION_YES[0] - 20, QUESTION_YES[1] - 10, 40, 20)
        self.check(question.region(*no_area) != question.region(*yes_area), "the no and yes buttons both show")
        self.x.click(self.window, left + width // 2, top + 20, button=3)
        time.sleep(0.5)
        self.x.key("Escape")
        self.point_at(paperdoll_button("logout"), 1)
        still = self.picture()
        self.check(not still.differs(question, *QUESTION_AREA), "neither a right click nor Escape answers it")
        self.x.click(self.window, *QUESTION_NO)
        back = self.wait_for_picture("the world again", lambda p: changed_share(question, p, QUESTION_AREA) > 0.3)
        time.sleep(1)
        back = self.picture("logout_declined")
        self.check(changed_share(before, back, QUESTION_AREA) < 0.05 and self.logged("] closed") == closed,
                   "no closes the question and the world is back, still logged in")

    def look_at_the_paperdoll_buttons(self, doll):
        """Each button of the paperdoll carries its word, so that a player knows what it does."""
        for name in PAPERDOLL_BUTTONS:
            x, y = paperdoll_button(name)
            self.check(transitions(doll, (x - 26, y - 8, 52, 16)) >= 30,
                       "the paperdoll's %s button shows its word" % name)

    def press_the_paperdoll_buttons(self):
        """Every button of the player's paperdoll does its part; a window it opens closes on a right
        click."""
        x = self.x
        # Requests that show nothing of their own: the server hears them.
        for name, request in (("guild", "received 0xD7"), ("war", "received 0x72")):
            before = self.picture()
            count = self.logged(request)
            x.click(self.window, *paperdoll_button(name))
            wait_for("the %s request" % name, lambda: self.logged(request) > count, 30)
            time.sleep(1)
            after = self.picture("paperdoll_%s" % name)
            self.check(self.logged(request) == count + 1, "the paperdoll's %s button is heard by the server" % name)
            if name == "war":
                button = (paperdoll_button(name)[0] - 25, paperdoll_button(name)[1] - 8, 50, 16)
                self.check(after.differs(before, *button), "the war button shows the war state")
                x.click(self.window, *paperdoll_button(name))
                wait_for("peace again", lambda: self.logged(request) > count + 1, 30)
                time.sleep(1)
        # Buttons that open a window beside the paperdoll.
        for name, request in (("skills", "received 0x34"), ("status", "received 0x34")):
            before = self.picture()
            count = self.logged(request) if request else 0
            x.click(self.window, *paperdoll_button(name))
            if request:
                wait_for("the %s request" % name, lambda: self.logged(request) > count, 30)
            opened = self.wait_for_picture("the %s window" % name,
                                           lambda p: changed_share(before, p, (0, 30, 378, 450)) > 0.02)
            time.sleep(1)
            opened = self.picture("paperdoll_%s" % name)
            box = changed_box(before, opened, (0, 30, 378, 450))
            self.check(box is not None, "the paperdoll's %s button opens its window" % name)
            self.close_with_a_right_click(name, opened, box)
        self.walk_the_options_window()
        self.decline_the_logout_question()

    def close_with_a_right_click(self, name, shown, box):
        self.x.click(self.window, (box[0] + box[2]) // 2, (box[1] + box[3]) // 2, button=3)
        area = (box[0], box[1], box[2] - box[0] + 1, box[3] - box[1] + 1)
        self.wait_for_picture("the %s window to close" % name, lambda p: changed_share(shown, p, area) > 0.2)
        time.sleep(1)

    def press_the_last_paperdoll_buttons(self):
        """The journal ignores right clicks, and help brings the staff's page queue too: both are
        opened last, before the logout closes every window."""
        before = self.picture()
        asked = self.logged("received 0x9B")
        self.x.click(self.window, *paperdoll_button("help"))
        wait_for("the help request", lambda: self.logged("received 0x9B") > asked, 30)
        helped = self.wait_for_picture("the help window", lambda p: changed_share(before, p, (0, 30, 378, 450)) > 0.1)
        time.sleep(1)
        helped = self.picture("paperdoll_help")
        self.check(changed_share(before, helped, (0, 30, 378, 450)) > 0.1, "the paperdoll's help button opens help")
        self.x.click(self.window, *paperdoll_button("journal"))
        opened = self.wait_for_picture("the journal", lambda p: changed_share(helped, p, (0, 30, 378, 450)) > 0.1)
        time.sleep(1)
        opened = self.picture("paperdoll_journal")
        self.check(changed_share(helped, opened, (0, 30, 378, 450)) > 0.1, "the paperdoll's journal button opens it")

    # ---- the options window -------------------------------------------------------------------------

    def open_the_options(self, name):
        before = self.picture()
        self.x.click(self.window, *paperdoll_button("options"))
        self.wait_for_picture("the options window", lambda p: changed_share(before, p, (0, 0, 640, 480)) > 0.5)
        time.sleep(1)
        return self.picture(name)

    def close_the_options(self, button, options, what):
        self.x.click(self.window, *button)
        closed = self.wait_for_picture("the options window to close",
                                       lambda p: changed_share(options, p, (0, 0, 640, 480)) > 0.5)
        self.check(closed is not None, what)
        time.sleep(1)

    def turn_the_check_box(self, before):
        """A click on the first tab's check box; the pointer then rests away from it."""
        self.x.click(self.window, *OPTIONS_FIRST_CHECK_BOX)
        self.point_at(in_options(300, 300))
        self.wait_for_picture("the check box to turn", lambda p: p.differs(before, *OPTIONS_CHECK_BOX_AREA))
        time.sleep(0.5)
        return self.picture("options_check_box")

    def walk_the_options_window(self):
        """Every tab shows its page; Default undoes an edit, Apply keeps the window and the edit,
        Cancel and OK close it."""
        options = self.open_the_options("options_window")
        self.check(len(options.colours(0, 0, 640, 480)) >= 8, "the options window is drawn")
        for tab, (cx, cy) in OPTIONS_TAB_CENTRES.items():
            self.check(transitions(options, (cx - 19, cy - 26, 38, 52)) >= 30, "tab %d shows its label" % tab)
        for name, (cx, cy) in (("Cancel", OPTIONS_CANCEL), ("Apply", OPTIONS_APPLY), ("Default", OPTIONS_DEFAULT),
                               ("OK", OPTIONS_OK)):
            self.check(transitions(options, (cx - 38, cy - 9, 76, 18)) >= 30, "the %s button shows its label" % name)
        page = options
        for tab in (1, 3, 4, 5, 6, 7, 8, 9, 0):
            self.x.click(self.window, *OPTIONS_TAB_CENTRES[tab])
            turned = self.wait_for_picture("tab %d" % tab, lambda p: p.differs(page, *OPTIONS_TITLE_AREA))
            time.sleep(0.5)
            page = self.picture("options_tab_%d" % tab)
            self.check(turned.differs(options, *OPTIONS_TITLE_AREA) or tab == 0, "tab %d turns to its own page" % tab)
        self.check(not page.differs(options, *OPTIONS_TITLE_AREA), "the first tab's page shows again")

        # Default puts back what the check box was.
        edited = self.turn_the_check_box(page)
        self.x.click(self.window, *OPTIONS_DEFAULT)
        self.point_at(in_options(300, 300))
        restored = self.wait_for_picture("the default again", lambda p: not p.differs(page, *OPTIONS_CHECK_BOX_AREA))
        self.check(edited.differs(page, *OPTIONS_CHECK_BOX_AREA) and not restored.differs(page, *OPTIONS_CHECK_BOX_AREA),
                   "a click turns the check box and Default puts it back")

        # Apply keeps the window; Cancel closes it; the applied edit is there when it opens again.
        edited = self.turn_the_check_box(restored)
        self.x.click(self.window, *OPTIONS_APPLY)
        self.point_at(in_options(300, 300), 1.5)
        applied = self.picture("options_applied")
        self.check(changed_share(edited, applied, (0, 0, 640, 480)) < 0.05, "Apply keeps the options window open")
        self.close_the_options(OPTIONS_CANCEL, applied, "Cancel closes the options window")
        again = self.open_the_options("options_again")
        self.check(not again.differs(edited, *OPTIONS_CHECK_BOX_AREA), "the applied edit is kept")
        # The edit undone and OK: applied and closed.
        undone = self.turn_the_check_box(again)
        self.check(not undone.differs(page, *OPTIONS_CHECK_BOX_AREA), "the check box turns back")
        self.close_the_options(OPTIONS_OK, undone, "OK applies and closes the options window")
        # A right click closes it too, without applying.
        again = self.open_the_options("options_third")
        self.check(not again.differs(page, *OPTIONS_CHECK_BOX_AREA), "OK applied the edit")
        self.x.click(self.window, *in_options(320, 300), button=3)
        closed = self.wait_for_picture("the options window to close",
                                       lambda p: changed_share(again, p, (0, 0, 640, 480)) > 0.5)
        self.check(closed is not None, "a right click closes the options window")
        time.sleep(1)

    # ---- the character screen and character creation -----------------------------------------------

    def look_at_the_character_screen(self):
        """New and Delete carry their words and tell what they do when the pointer rests on them;
        Delete asks first, and Escape takes the question back."""
        self.point_at((320, 460), 1)
        screen = self.picture("character_screen")
        for name, area in (("New", NEW_BUTTON_AREA), ("Delete", DELETE_BUTTON_AREA)):
            self.check(transitions(screen, (area[0] + 2, area[1] + 2, area[2] - 4, area[3] - 4)) >= 30,
                       "the %s button shows its word" % name)
            self.point_at((area[0] + area[2] // 2, area[1] + area[3] // 2), 0.3)
            hovered = self.picture()
            tip = self.wait_for_picture("the %s button's tooltip" % name,
                                        lambda p: changed_outside(hovered, p, (0, 250, 640, 230), area), 15)
            time.sleep(0.5)
            self.picture("character_screen_%s_tooltip" % name.lower())
            self.check(changed_outside(hovered, tip, (0, 250, 640, 230), area), "the %s button's tooltip shows" % name)
            self.point_at((320, 460), 1)
        before = self.picture()
        self.x.click(self.window, DELETE_BUTTON_AREA[0] + 30, DELETE_BUTTON_AREA[1] + 11)
        question = self.wait_for_picture("the delete question",
                                         lambda p: changed_share(before, p, DELETE_QUESTION_BAND) > 0.8)
        time.sleep(1)
        question = self.picture("delete_question")
        self.check(len(question.colours(*DELETE_QUESTION_AREA)) >= 4, "the delete question shows its frame and text")
        deletes = self.logged("received 0x83")
        self.x.key("Escape")
        self.wait_for_picture("the character screen again",
                              lambda p: changed_share(question, p, DELETE_QUESTION_BAND) > 0.8)
        time.sleep(1)
        self.point_at((320, 460), 1)
        again = self.picture("character_screen_again")
        self.check(changed_share(screen, again, (0, 0, 640, 480)) < 0.02 and self.logged("received 0x83") == deletes,
                   "Escape takes the delete question back and nothing is deleted")

    def choose_a_hair_style(self):
        """The hair style field opens its list over the page; a press on a style takes it."""
        before = self.picture()
        self.x.click(self.window, *HAIR_FIELD)
        listed = self.wait_for_picture("the hair style list",
                                       lambda p: changed_share(before, p, HAIR_LIST_AREA) > 0.2)
        time.sleep(0.5)
        listed = self.picture("hair_style_list")
        self.check(len(listed.colours(*HAIR_LIST_AREA)) >= 3, "the hair style list shows its styles")
        self.point_at(MOHAWK_ROW)
        self.read_the_hovered_row(listed, (97, MOHAWK_ROW[1] - 7, 121, 14), "the hair list's row under the pointer",
                                  "hair_style_hovered")
        self.x.tool("click", "1")
        self.wait_for_picture("the list to close", lambda p: changed_share(listed, p, HAIR_LIST_AREA) > 0.2)
        self.point_at((320, 460), 1)
        chosen = self.picture("hair_style_chosen")
        self.check(chosen.differs(before, 97, 154, 121, 24) and chosen.differs(before, 238, 98, 150, 280),
                   "the chosen style shows in its field and on the preview")

    def create_a_custom_character(self):
        """From the appearance page of a ready-made profession: a hair style; back to the professions;
        the custom profession with three skills from its list; the appearance page again, a name; the
        city map; the server makes the character with what was chosen."""
        x = self.x
        self.choose_a_hair_style()
        before = self.picture()
        x.key("Escape")
        self.wait_for_picture("the profession page", lambda p: changed_share(before, p, (0, 0, 640, 480)) > 0.2)
        time.sleep(1)
        top = self.picture("profession_page_again")
        x.click(self.window, *ADVANCED_PROFESSION)
        self.wait_for_picture("the custom profession", lambda p: changed_share(top, p, (300, 160, 300, 220)) > 0.05)
        time.sleep(1)
        for field, (row, _) in zip(SKILL_FIELDS, CHOSEN_SKILLS):
            before = self.picture()
            x.click(self.window, *field)
            listed = self.wait_for_picture("the skill list", lambda p: changed_share(before, p, SKILL_LIST_AREA) > 0.2)
            time.sleep(0.5)
            self.picture("skill_list_%d" % row)
            x.click(self.window, 380, SKILL_ROW_Y(row))
            self.wait_for_picture("the skill list to close",
                                  lambda p: changed_share(listed, p, SKILL_LIST_AREA) > 0.2)
            time.sleep(0.5)
        self.point_at((320, 460), 1)
        self.read_the_advanced_page()
        self.picture("custom_profession")
        before = self.picture()
        x.click(self.window, *NEXT_BUTTON)
        self.wait_for_picture("the appearance page", lambda p: changed_share(before, p, (0, 0, 640, 480)) > 0.2)
        time.sleep(1)
        x.click(self.window, *NAME_ENTRY)
        self.point_at((320, 460), 1)
        unnamed = self.picture()
        x.type("Rowan")
        time.sleep(1)
        named = self.picture("appearance_named")
        self.read_the_typed_name(unnamed)
        x.click(self.window, *NEXT_BUTTON)
        self.wait_for_picture("the city map", lambda p: changed_share(named, p, (0, 0, 640, 480)) > 0.2)
        time.sleep(1)
        self.picture("city_map")
        x.click(self.window, *NEXT_BUTTON)
        wait_for("the new character", lambda: self.logged('"Rowan" is made with'), 60)
        line = [entry for entry in self.server_log().splitlines() if '"Rowan" is made with' in entry][0]
        expected = [number for _, number in CHOSEN_SKILLS]
        chosen = [int(part.split(" at ")[0]) for part in line.split("skills ", 1)[1].split(" and hair")[0].split(", ")]
        hair = int(line.rsplit("hair ", 1)[1])
        self.check(chosen == expected and hair == MOHAWK,
                   "the character is made with the skills clicked and the hair chosen (%s)" % line)
        wait_for("the world with the new character", lambda: self.logged('"Rowan" enters the demo world'), 60)
        time.sleep(3)
        self.picture("world_new_character")
