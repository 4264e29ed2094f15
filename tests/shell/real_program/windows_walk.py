"""The windows of the world as a player meets them: the journal, the skills, the status window, the map
and the help, each opened, looked at, used and closed the way it is closed."""

import time

from x_session import changed_box, changed_share, wait_for

# The menu bar's buttons, by their place in the bar (real_program_test.menu_bar_buttons).
MAP_BUTTON, JOURNAL_BUTTON, SKILLS_BUTTON, CONTEXT_HELP_BUTTON = 0, 3, 4, 7

# The journal opens at the left edge just below the menu bar, 304 x 300: its minimise button stands
# over the middle of its top edge, the scroll arrows and the thumb at its right, the resize grip
# under the middle of its bottom edge and the text between two rules.
JOURNAL = (0, 27)
JOURNAL_SIZE = (304, 300)
JOURNAL_MINIMISE = (137, 0, 26, 14)
JOURNAL_SCROLL_UP = (249, 56, 12, 12)
JOURNAL_SCROLL_DOWN = (249, 234, 12, 12)
JOURNAL_FOLLOW = (233, 234, 12, 12)
JOURNAL_RESIZE = (137, 283, 26, 14)
JOURNAL_TEXT = (38, 68, 212, 155)
# Minimised, the journal is a small folded sheet of 64 x 24 in the first icon place, its top under the
# 27 pixels of the menu bar.
JOURNAL_FOLDED = (16, 16)
JOURNAL_FOLDED_SIZE = (64, 24)
MENU_BAR_HEIGHT = 27
# The demo's paper, where nothing is written.
PAPER = (231, 214, 173)
# The skills window opens at (100, 100); its first rows, the demo's three groups, are 17 pixels high
# from 76 pixels below its top, their names 44 pixels in.
SKILLS = (100, 100)
SKILLS_NAMES = (44, 76, 60, 3 * 17)
# The paperdoll's status button, the last of its column, and where the status window opens: centred
# on the pointer as far as the view lets it, 420 x 180.
PAPERDOLL_STATUS = (378 + 185 + 30, 27 + 233 + 11)
STATUS_SIZE = (420, 180)
# The radar opens at the top left, 200 pixels square; its map shows through a diamond hole.
RADAR_CENTRE = (100, 127)
# The help window, 400 x 300, in the middle of the 640 x 480 view: its four buttons along the bottom
# (78 pixels wide, 79 apart) and the search field that opens over the first three.
HELP = (120, 90)
HELP_VIEW = (HELP[0] + 20, HELP[1] + 42, 362, 216)
HELP_TOPICS_VIEWED = (HELP[0] + 200, HELP[1] + 260, 78, 20)
HELP_SEARCH = (HELP[0] + 279 + 39, HELP[1] + 270)
HELP_SEARCH_FIELD = (HELP[0] + 45, HELP[1] + 258, 230, 20)
# The first line of a list of topics, where its first link is.
HELP_FIRST_LINK = (HELP_VIEW[0] + 30, HELP_VIEW[1] + 8)


def area(origin, box):
    return (origin[0] + box[0], origin[1] + box[1], box[2], box[3])


def centre(box):
    return (box[0] + box[2] // 2, box[1] + box[3] // 2)


def is_ink(pixel):
    """Dark enough to read on the demo's paper (231, 214, 173): well below its brightness."""
    return sum(pixel) < 400


def ink_rows(picture, box):
    """Which rows of the box hold ink: written text, rules and marks."""
    left, top, width, height = box
    return [y for y in range(top, top + height)
            if any(is_ink(picture.pixel(x, y)) for x in range(left, left + width))]


def dark_rows(picture, box):
    return len(ink_rows(picture, box))


def text_pixels(picture, box):
    """Pixels near black: the letters of a field, darker than any field the demo draws."""
    return sum(1 for pixel in picture.region(*box) if sum(pixel) < 150)


def text_bands(picture, box, least=7):
    """Runs of at least the given number of neighbouring rows with ink: lines of text written whole."""
    bands, run, previous = 0, 0, None
    for y in ink_rows(picture, box) + [None]:
        if y is not None and previous is not None and y == previous + 1:
            run += 1
        else:
            bands += 1 if run >= least else 0
            run = 1
        previous = y
    return bands


class WindowsWalk:
    """Mixed into the real-program Run: uses its picture, check, logged, wait_for_change, x and window."""

    def walk_the_journal(self, buttons):
        """Opened from the menu bar: its frame, controls and text; scrolled up by its arrow, which
        pauses following; minimised to its folded sheet and opened again by a double click on it;
        closed by its close box, since the journal ignores the right button, and opened again closed by
        the close-all key."""
        before = self.picture()
        self.press(buttons[JOURNAL_BUTTON])
        shown = self.wait_for_change("the journal", before, area(JOURNAL, JOURNAL_TEXT))
        time.sleep(1)
        shown = self.picture("journal")
        window = (*JOURNAL, *JOURNAL_SIZE)
        self.check(len(shown.colours(*window)) >= 6, "the journal draws its frame, not one flat colour")
        for name, box in (("minimise button", JOURNAL_MINIMISE), ("scroll up arrow", JOURNAL_SCROLL_UP),
                          ("scroll down arrow", JOURNAL_SCROLL_DOWN), ("resize grip", JOURNAL_RESIZE)):
            self.check(len(shown.colours(*area(JOURNAL, box))) >= 2, "the journal draws its " + name)
        text = area(JOURNAL, JOURNAL_TEXT)
        self.check(text_bands(shown, text) >= 2, "the journal's system lines are written dark enough to read on its paper")

        follow = area(JOURNAL, JOURNAL_FOLLOW)
        self.press(centre(area(JOURNAL, JOURNAL_SCROLL_UP)))
        paused = self.wait_for_change("the journal to stop following", shown, follow, 30)
        time.sleep(1)
        paused = self.picture("journal_scrolled")
        self.check(paused.differs(shown, *follow), "the journal's scroll arrow pauses following, its toggle shows it")

        self.press(centre(area(JOURNAL, JOURNAL_MINIMISE)))
        folded = self.wait_for_change("the journal to fold", paused, text, 30)
        time.sleep(1)
        folded = self.picture("journal_minimised")
        self.check(changed_share(paused, folded, text) > 0.5, "the minimise button folds the journal away")
        sheet = area(JOURNAL_FOLDED, (0, MENU_BAR_HEIGHT - JOURNAL_FOLDED[1], JOURNAL_FOLDED_SIZE[0],
                                      JOURNAL_FOLDED[1] + JOURNAL_FOLDED_SIZE[1] - MENU_BAR_HEIGHT))
        self.check(len(folded.colours(*sheet)) >= 3, "the folded journal shows below the menu bar")
        self.press(centre(sheet), repeat=2)
        again = self.wait_for_change("the journal to open again", folded, text, 30)
        time.sleep(1)
        again = self.picture("journal_restored")
        self.check(not again.differs(paused, *text), "a double click on the folded journal opens it as it was")
        again = self.close_the_journal_by_its_box(buttons, JOURNAL_BUTTON)

        self.x.key("alt+c")
        closed = self.wait_for_change("the journal to close", again, text, 30)
        time.sleep(1)
        closed = self.picture("journal_closed")
        self.check(changed_share(again, closed, window) > 0.5, "the close-all key closes the journal")

    def walk_the_skills(self, buttons):
        """The skills window lists the groups by their names, written whole; a right click closes it."""
        before = self.picture()
        lists = self.logged("sent 0x3A")
        self.press(buttons[SKILLS_BUTTON])
        wait_for("the skill list", lambda: self.logged("sent 0x3A") > lists, 60)
        after = wait_for("the skills window", lambda: (lambda now: now if changed_share(
            before, now, (0, 30, 640, 450)) > 0.05 else None)(self.picture()), 60)
        time.sleep(1)
        after = self.picture("skills")
        names = area(SKILLS, SKILLS_NAMES)
        self.check(text_bands(after, names) >= 3, "the skills window writes its three groups' names whole")
        self.press((SKILLS[0] + 150, SKILLS[1] + 200), button=3)
        closed = self.wait_for_change("the skills window to close", after, names, 30)
        self.check(closed is not None, "a right click closes the skills window")
        time.sleep(1)

    def open_the_status_window(self, player, name):
        """A double click on the player opens the paperdoll, whose last button opens the status window
        with the server's answer; the paperdoll's picture and the status window's are returned."""
        asked = self.logged("sent 0x88")
        self.press(player, repeat=2)
        wait_for("the paperdoll", lambda: self.logged("sent 0x88") > asked, 60)
        time.sleep(2)
        doll = self.picture()
        answered = self.logged("sent 0x11")
        self.press(PAPERDOLL_STATUS)
        wait_for("the player's status", lambda: self.logged("sent 0x11") > answered, 60)
        time.sleep(2)
        return doll, self.picture(name)

    def walk_the_status(self, player):
        """The paperdoll's last button opens the player's status window, which shows the name, the
        statistics and the bars the server answers with; a right click closes it."""
        before = self.picture()
        doll, status = self.open_the_status_window(player, "status_window")
        box = changed_box(doll, status, (0, 30, 640, 450))
        self.check(box is not None and box[2] - box[0] >= 300, "the status window opens")
        inside = (box[0] + 30, box[1] + 40, 360, 120)
        self.check(dark_rows(status, inside) >= 30 and len(status.colours(*inside)) >= 4,
                   "the status window writes the player's name and statistics")
        self.press(((box[0] + box[2]) // 2, (box[1] + box[3]) // 2), button=3)
        closed = self.wait_for_change("the status window to close", status, inside, 30)
        self.check(closed is not None, "a right click closes the status window")
        time.sleep(1)
        self.press((500, 200), button=3)
        time.sleep(1)
        del before

    def walk_the_map(self, buttons):
        """The map button opens the radar: the demo's land turned in its diamond, not a plain
        background; a right click closes it."""
        before = self.picture()
        self.press(buttons[MAP_BUTTON])
        radar = wait_for("the radar", lambda: (lambda now: now if changed_share(
            before, now, (0, 30, 200, 190)) > 0.3 else None)(self.picture()), 60)
        time.sleep(1)
        radar = self.picture("map")
        land = (RADAR_CENTRE[0] - 50, RADAR_CENTRE[1] - 50, 100, 100)
        greens = [p for p in radar.region(*land) if p[1] > p[0] + 20 and p[1] > p[2] + 20]
        self.check(len(radar.colours(*land)) >= 4 and len(greens) > 1000,
                   "the map shows the demo's land, grass among roads and buildings")
        self.press(RADAR_CENTRE, button=3)
        closed = self.wait_for_change("the radar to close", radar, land, 30)
        self.check(closed is not None, "a right click closes the map")
        time.sleep(1)

    def walk_the_help(self, buttons):
        """The help button opens the help window with its four buttons labelled whole; Search opens
        the field, where the typed word shows, and a second Search finds the topics; Topics Read
        lists them; a right click closes it."""
        before = self.picture()
        self.press(buttons[CONTEXT_HELP_BUTTON])
        shown = wait_for("the help window", lambda: (lambda now: now if changed_share(
            before, now, HELP_VIEW) > 0.5 else None)(self.picture()), 60)
        time.sleep(1)
        shown = self.picture("help")
        label = HELP_TOPICS_VIEWED
        # The label's last letters lie in the button's right quarter, left of its border.
        self.check(dark_rows(shown, (label[0] + 60, label[1] + 3, 15, 14)) >= 5,
                   "the help window's Topics Read button shows its whole label")

        self.press(HELP_SEARCH)
        field = self.wait_for_change("the search field", shown, HELP_SEARCH_FIELD, 30)
        time.sleep(1)
        field = self.picture("help_search_field")
        self.check(len(field.colours(*HELP_SEARCH_FIELD)) >= 2, "the help window's search field is drawn")
        self.x.type("spell")
        typed = self.wait_for_change("the typed word", field, HELP_SEARCH_FIELD, 30)
        time.sleep(1)
        typed = self.picture("help_search_typed")
        # The field holds only its caret before, the word and the caret after.
        self.check(text_pixels(typed, HELP_SEARCH_FIELD) > text_pixels(field, HELP_SEARCH_FIELD) + 20,
                   "the word typed into the search field shows there")
        self.press(HELP_SEARCH)
        found = self.wait_for_change("the search results", typed, HELP_VIEW, 30)
        time.sleep(1)
        found = self.picture("help_search_results")
        self.check(found.differs(shown, *HELP_VIEW), "a second Search shows the topics found")

        self.press(HELP_FIRST_LINK)
        topic = self.wait_for_change("the topic", found, HELP_VIEW, 30)
        time.sleep(1)
        topic = self.picture("help_topic")
        self.check(len(topic.colours(*HELP_VIEW)) > len(found.colours(*HELP_VIEW)),
                   "the topic found opens its page, its text beside its links")
        self.press(centre(HELP_TOPICS_VIEWED))
        viewed = self.wait_for_change("the topics viewed", topic, HELP_VIEW, 30)
        time.sleep(1)
        viewed = self.picture("help_topics_viewed")
        first_line = (HELP_VIEW[0], HELP_VIEW[1], HELP_VIEW[2] - 20, 16)
        links = [p for p in viewed.region(*first_line) if p[2] > 150 and p[0] < 80 and p[1] < 80]
        self.check(len(links) >= 20, "Topics Read lists the topic just read as a link")

        self.press(centre(HELP_VIEW), button=3)
        closed = self.wait_for_change("the help window to close", viewed, HELP_VIEW, 30)
        self.check(closed is not None, "a right click closes the help window")
        time.sleep(1)

    def walk_the_windows(self, buttons, player):
        self.walk_the_journal(buttons)
        self.walk_the_skills(buttons)
        self.walk_the_status(player)
        self.walk_the_map(buttons)
        self.walk_the_help(buttons)
