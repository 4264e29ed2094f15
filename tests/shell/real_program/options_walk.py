"""The options window's pages as a player uses them: the speech filter's lock and its password page,
the macro page, the text time slider, the journal box and the full screen box, and
what of them is kept when the program starts again; and the texts of character creation and of the
lists, read on what lies behind them."""

import os
import time

from login_walk import contrast
from create_walk import OPTIONS_APPLY, OPTIONS_OK, OPTIONS_TAB_CENTRES, in_options, paperdoll_button, transitions
from x_session import changed_share, wait_for

# The filter page: the lock's box and the small button beside it that opens the password page; the
# password page's two entries and its two buttons; the prompt of a locked page and its button.
FILTER_LOCK = (128, 242, 16, 16)
FILTER_SET_PASSWORD = (300, 242, 24, 20)
NEW_PASSWORD = (213, 145, 120, 22)
REPEAT_PASSWORD = (212, 193, 120, 22)
PASSWORD_BACK = (234, 227, 50, 20)
PASSWORD_CONFIRM = (305, 226, 50, 20)
PROMPT = (210, 171, 120, 22)
PROMPT_ACCEPT = (272, 203, 50, 20)
FILTER_PASSWORD = "Wren4"
# The macro page: its four buttons along the top; the Shift, Alt and Ctrl boxes under one another,
# each with its word to the right.
MACRO_BUTTONS = {"new": (162, 111), "delete": (215, 111), "previous": (283, 111), "next": (367, 111)}
MACRO_BUTTON_SIZE = (50, 20)
MACRO_BOXES = {"Shift": (258, 130), "Alt": (258, 158), "Ctrl": (258, 186)}
MACRO_LABEL_LEFT = 294
# An item's band starts at y 104; a check box's art is 16 pixels square at x 70. The Speech tab's only
# item is the Text time slider: its one line of label, then its track (102 pixels from x 70) and its
# thumb, which is 14 pixels high where the track is 10.
FIRST_ITEM = (70, 104, 16, 16)
SLIDER_ROW = (70, 104 + 18, 102, 21)
# The custom profession's page: its stat names (from x 160) and numbers (at 285) on rows 80 pixels
# apart, each skill's number 30 pixels below them at 495.
ADVANCED_ROWS = (181 - 12, 261 - 12, 341 - 12)
ADVANCED_STAT_LEFT, ADVANCED_STAT_WIDTH = 160, 150
ADVANCED_SKILL_NUMBER_LEFT = 495
ADVANCED_ROW_HEIGHT = 16
# The server list's first row (the list at (150, 90), its rows 74 pixels in and 10 down).
SERVER_FIRST_ROW = (150 + 74, 90 + 10, 176, 16)
# Where the pointer rests out of the way while the options window is looked at.
RESTING = (320, 440)
# Texts must stand out from what is behind them this much.
READABLE = 4.5


def text_contrast(picture, area, before=None):
    """The contrast of a text's letters with the ground behind them: the ground is the area's most
    common colour, the letters its pixels that changed since before (all others without a before),
    in their most common colour. 0 when there are no letters."""
    left, top, width, height = area
    pixels = picture.region(*area)
    ground = max(set(pixels), key=pixels.count)
    earlier = before.region(*area) if before else [None] * len(pixels)
    letters = [p for p, was in zip(pixels, earlier) if p != ground and p != was]
    if not letters:
        return 0, ground, None
    ink = max(set(letters), key=letters.count)
    return contrast(ink, ground), ground, ink


def on_screen(box):
    left, top = in_options(box[0], box[1])
    return left, top, box[2], box[3]


def centre_of(box):
    return in_options(box[0] + box[2] // 2, box[1] + box[3] // 2)


def ink_columns(picture, box):
    """The columns of the box that hold a pixel unlike the box's most common colour."""
    left, top, width, height = box
    pixels = picture.region(*box)
    ground = max(set(pixels), key=pixels.count)
    return [x for x in range(left, left + width)
            if any(picture.pixel(x, y) != ground for y in range(top, top + height))]


class OptionsWalk:
    """Mixed into the real-program Run: uses its picture, check, press, point_at, wait_for_picture and
    the options window's opening and closing from CreateWalk."""

    def rest(self, seconds=0.5):
        self.point_at(in_options(*RESTING), seconds)

    def turn_to_tab(self, tab, shown, name):
        self.press(OPTIONS_TAB_CENTRES[tab])
        self.rest()
        self.wait_for_picture("tab %d" % tab, lambda p: p.differs(shown, 60, 27 + 10, 520, 30))
        time.sleep(0.5)
        return self.picture(name)

    def press_in_options(self, box):
        self.press(centre_of(box))

    def change_in(self, before, box, what, limit=10):
        try:
            return self.wait_for_picture(what, lambda p: p.differs(before, *on_screen(box)), limit)
        except Exception:
            return None

    # ---- the speech filter's lock ---------------------------------------------------------------------

    def lock_the_filter(self):
        """Ticking the lock without a password opens the password page; OK then keeps the lock off, so
        the page opens at once next time. The password page's buttons carry their words. A password
        typed twice and confirmed, then the lock ticked and OK: the next window asks for it, and it
        opens the page."""
        options = self.open_the_options("filter_options")
        page = self.turn_to_tab(9, options, "filter_page")
        self.press_in_options(FILTER_LOCK)
        self.rest()
        asked = self.change_in(page, NEW_PASSWORD, "the password page")
        time.sleep(0.5)
        self.check(asked is not None and self.picture("filter_lock_ticked").differs(page, *on_screen(NEW_PASSWORD)),
                   "ticking the lock without a password opens the password page")
        self.close_the_options(OPTIONS_OK, self.picture(), "OK closes the options window")

        options = self.open_the_options("filter_options_again")
        page = self.turn_to_tab(9, options, "filter_page_again")
        self.press_in_options(FILTER_SET_PASSWORD)
        self.rest()
        passwords = self.change_in(page, NEW_PASSWORD, "the password page")
        time.sleep(0.5)
        passwords = self.picture("filter_password_page")
        self.check(passwords.differs(page, *on_screen(NEW_PASSWORD)),
                   "a lock OK'd without a password stays off: the page opens at once and its button opens "
                   "the password page")
        for name, box in (("Back", PASSWORD_BACK), ("Okay", PASSWORD_CONFIRM)):
            self.check(transitions(passwords, on_screen(box)) >= 30,
                       "the password page's %s button shows its word" % name)
        for box in (NEW_PASSWORD, REPEAT_PASSWORD):
            self.press_in_options(box)
            self.x.type(FILTER_PASSWORD)
            time.sleep(0.5)
        self.press_in_options(PASSWORD_CONFIRM)
        self.rest()
        back = self.change_in(passwords, NEW_PASSWORD, "the filter page after the password")
        time.sleep(0.5)
        back = self.picture("filter_password_set")
        self.press_in_options(FILTER_LOCK)
        self.rest()
        self.change_in(back, FILTER_LOCK, "the lock ticked")
        time.sleep(0.5)
        ticked = self.picture("filter_locked")
        self.check(ticked.differs(back, *on_screen(FILTER_LOCK)) and
                   not ticked.differs(back, *on_screen(NEW_PASSWORD)),
                   "with a password set, a click on the lock ticks it")
        self.close_the_options(OPTIONS_OK, ticked, "OK applies the lock and closes the window")
        self.filter_ticked = ticked
        self.unlock_the_filter("filter_prompt")
        self.close_the_options(OPTIONS_OK, self.picture(), "OK closes the options window")

    def unlock_the_filter(self, name):
        """The locked page asks for the password; the password opens it with its lock ticked."""
        options = self.open_the_options(name + "_options")
        prompt = self.turn_to_tab(9, options, name)
        ticked = self.filter_ticked
        self.check(prompt.differs(ticked, *on_screen(FILTER_LOCK)) and prompt.differs(ticked, *on_screen(PROMPT)),
                   "the locked filter page asks for its password (%s)" % name)
        self.press_in_options(PROMPT)
        self.x.type(FILTER_PASSWORD)
        time.sleep(0.5)
        self.press_in_options(PROMPT_ACCEPT)
        self.rest()
        self.change_in(prompt, FILTER_LOCK, "the unlocked page")
        time.sleep(0.5)
        opened = self.picture(name + "_opened")
        self.check(not opened.differs(ticked, *on_screen(FILTER_LOCK)),
                   "the password typed twice opens the locked page, its lock ticked (%s)" % name)
        return opened

    # ---- the macro page -------------------------------------------------------------------------------

    def look_at_the_macro_page(self):
        """The demo's first macro is Alt+M: its Alt box is ticked beside the word Alt, and Shift and Ctrl
        each have a box; the four buttons at the top carry their words and tell what they do."""
        options = self.open_the_options("macro_options")
        macros = self.turn_to_tab(4, options, "macro_page")
        widths = {}
        ticked = []
        for name, (x, y) in MACRO_BOXES.items():
            columns = ink_columns(macros, on_screen((MACRO_LABEL_LEFT, y, 60, 16)))
            widths[name] = max(columns) - min(columns) + 1 if columns else 0
            # A ticked box has a dark mark in its middle where a clear one shows its face.
            middle = macros.pixel(*in_options(x + 8, y + 8))
            face = macros.pixel(*in_options(x + 2, y + 2))
            if sum(middle) < sum(face) - 60:
                ticked.append(name)
        # The three words differ in length: Alt is the shortest and Shift the longest.
        self.check(ticked == ["Alt"] and 0 < widths["Alt"] < widths["Ctrl"] < widths["Shift"],
                   "Alt+M shows its Alt box ticked beside the word Alt, Shift and Ctrl beside theirs "
                   "(ticked %s, word widths %s)" % (ticked, widths))
        for name, (x, y) in MACRO_BUTTONS.items():
            self.check(transitions(macros, on_screen((x + 2, y + 2, MACRO_BUTTON_SIZE[0] - 4, 16))) >= 30,
                       "the macro page's %s button shows its word" % name)
        new = MACRO_BUTTONS["new"]
        button = on_screen((new[0], new[1], *MACRO_BUTTON_SIZE))
        # Pictured as soon as the pointer arrives: the tooltip waits a second, a busy machine's picture
        # may not.
        self.point_at(centre_of((new[0], new[1], *MACRO_BUTTON_SIZE)), 0.05)
        resting = self.picture()
        # The tooltip opens right of the pointer's image, below the button's row.
        outside = (button[0] + button[2] + 2, button[1] + button[3] + 2, 150, 40)
        try:
            tip = self.wait_for_picture("the new button's tooltip", lambda p: p.differs(resting, *outside), 5)
        except Exception:
            tip = None
        time.sleep(0.5)
        self.picture("macro_new_tooltip")
        self.check(tip is not None, "the new macro button tells what it does when the pointer rests on it")
        self.rest()
        self.x.click(self.window, *in_options(320, 300), button=3)
        self.wait_for_picture("the options window to close", lambda p: changed_share(macros, p, (0, 0, 640, 480)) > 0.5)
        time.sleep(1)

    # ---- the other tabs -------------------------------------------------------------------------------

    def slider_thumb_columns(self, picture):
        """The columns of the slider's row where the thumb reaches below the track."""
        left, top, width, height = on_screen(SLIDER_ROW)
        ground = picture.pixel(left - 8, top + 12)
        return [x for x in range(left, left + width) if picture.pixel(x, top + 12) != ground]

    def use_the_other_tabs(self):
        """The Text time slider shows its value on its track; Save the journal ticked; the Full screen box
        ticked and applied, then Alt+Enter back to the window clears it in the open window, and OK leaves
        the window as it is."""
        options = self.open_the_options("other_options")
        speech = self.turn_to_tab(8, options, "options_text_time")
        thumb = self.slider_thumb_columns(speech)
        track_end = on_screen(SLIDER_ROW)[0] + SLIDER_ROW[2]
        self.check(thumb and max(thumb) < track_end - 2,
                   "the Text time slider's thumb stands on its track at its value, not pinned to its end (%s)" %
                   (thumb[:1] + thumb[-1:] if thumb else "no thumb"))

        misc = self.turn_to_tab(7, speech, "options_misc")
        self.press(in_options(*FIRST_ITEM[:2]))
        self.rest()
        self.change_in(misc, FIRST_ITEM, "Save the journal ticked")
        self.journal_ticked = self.picture("options_journal_ticked")
        self.check(self.journal_ticked.differs(misc, *on_screen(FIRST_ITEM)), "a click ticks Save the journal")

        display = self.turn_to_tab(5, self.journal_ticked, "options_display")
        self.press(in_options(*FIRST_ITEM[:2]))
        self.rest()
        self.change_in(display, FIRST_ITEM, "Full screen ticked")
        full = self.picture("options_full_screen_ticked")
        self.x.click(self.window, *OPTIONS_APPLY)
        self.check(wait_for("full screen", lambda: "FullScreen=on" in self.preferences(), 30) is not None,
                   "Apply with Full screen ticked goes full screen")
        time.sleep(1)
        self.x.key("alt+Return")
        self.check(wait_for("the window again", lambda: "FullScreen=off" in self.preferences(), 30) is not None,
                   "Alt+Enter goes back to the window")
        self.rest(1.5)
        windowed = self.picture("options_after_alt_enter")
        self.check(not windowed.differs(display, *on_screen(FIRST_ITEM)) and windowed.differs(full, *on_screen(FIRST_ITEM)),
                   "after Alt+Enter back to the window the Full screen box shows clear")
        self.close_the_options(OPTIONS_OK, windowed, "OK closes the options window")
        time.sleep(1)
        self.check("FullScreen=off" in self.preferences(), "OK after Alt+Enter leaves the program in its window")

    # ---- the texts of character creation and of lists -------------------------------------------------

    def read_on_its_ground(self, what, area, before=None, name=None):
        """The text in the area (its letters those pixels that changed since before, when given) stands
        out from what is behind it."""
        picture = self.picture(name)
        ratio, ground, ink = text_contrast(picture, area, before)
        self.check(ratio >= READABLE, "%s reads on what is behind it (%s on %s: %.1f to 1)" % (what, ink, ground, ratio))

    def read_the_advanced_page(self):
        """The custom profession's stat names, their numbers and the skills' numbers."""
        for row, y in enumerate(ADVANCED_ROWS):
            self.read_on_its_ground("the Advanced page's stat name and number on row %d" % (row + 1),
                                   (ADVANCED_STAT_LEFT, y, ADVANCED_STAT_WIDTH, ADVANCED_ROW_HEIGHT),
                                   name="advanced_page_row_%d" % (row + 1))
            self.read_on_its_ground("the Advanced page's skill number on row %d" % (row + 1),
                                   (ADVANCED_SKILL_NUMBER_LEFT, y + 30, 30, ADVANCED_ROW_HEIGHT))

    def read_the_hovered_server(self):
        """The server list's first row under the pointer."""
        self.point_at((SERVER_FIRST_ROW[0] + 150, 470), 1)
        before = self.picture()
        self.point_at((SERVER_FIRST_ROW[0] + 30, SERVER_FIRST_ROW[1] + SERVER_FIRST_ROW[3] // 2), 1)
        self.read_on_its_ground("the server list's row under the pointer", SERVER_FIRST_ROW, before,
                                "server_list_hovered")
        self.point_at((600, 250), 1.5)

    def read_the_hovered_row(self, before, area, what, name):
        """The row under the pointer, written in the hover colour, reads on the list."""
        self.read_on_its_ground(what, area, before, name)

    # ---- a second start ---------------------------------------------------------------------------------

    def start_again_and_look_at_the_options(self):
        """The program started again on the same installation: the journal box is still ticked and the
        filter page still locked behind the password, which opens it."""
        demo = os.path.join(self.folder, "demo")
        self.launch(demo)
        menu = wait_for("the main menu", lambda: (lambda p: p if p.black_share(0, 0, 640, 480) < 0.5 else None)(
            self.picture()), 120)
        self.picture("main_menu_second_start")
        self.enter_the_world_again(menu)
        options = self.open_the_options("second_start_options")
        misc = self.turn_to_tab(7, options, "second_start_misc")
        self.check(not misc.differs(self.journal_ticked, *on_screen(FIRST_ITEM)),
                   "Save the journal is shown ticked after the program starts again")
        self.close_the_options(OPTIONS_OK, misc, "OK closes the options window")
        self.unlock_the_filter("second_start_filter")
        self.close_the_options(OPTIONS_OK, self.picture(), "OK closes the options window")
        self.x.ask_to_close(self.window)
        wait_for("the program to end", lambda: self.program.poll() is not None, 60)

    def enter_the_world_again(self, menu):
        """From the main menu of a second start: the password (the account is remembered, else typed
        too), then Enter on the server list and on the character screen; the windows that open on
        entering are closed with the close-all key."""
        account, password = (433, 358), (433, 398)
        account_area, password_area = (333, 347, 90, 24), (333, 387, 90, 24)
        if menu.ink(*account_area) <= 16:
            self.type_into_field(account, account_area, password_area, "demo", "account field")
        self.type_into_field(password, password_area, account_area, self.password, "password field")
        entered = self.logged("enters the demo world")
        for reached in ("sent 0xA8", "sent 0xA9"):
            count = self.logged(reached)
            self.x.key("Return")
            wait_for(reached, lambda: self.logged(reached) > count, 60)
            time.sleep(1)
        windows = self.logged("sent 0xB0")
        self.x.key("Return")
        wait_for("the world", lambda: self.logged("enters the demo world") > entered, 60)
        wait_for("the welcome window", lambda: self.logged("sent 0xB0") > windows, 60)
        time.sleep(3)
        self.x.key("alt+c")
        time.sleep(1)
        self.picture("world_second_start")
        asked = self.logged("sent 0x88")
        self.press((320, 240 - 45), repeat=2)
        wait_for("the paperdoll", lambda: self.logged("sent 0x88") > asked, 60)
        time.sleep(2)
