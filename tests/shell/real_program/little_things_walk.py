"""Small things a player meets along the way: the name typed on the appearance page read on what lies
behind it, the colour picker's shade slider dragged by its thumb, two words typed into the speech
filter's word list with Enter between them, and a private line in the conference chat."""

import time

from create_walk import OPTIONS_CANCEL, OPTIONS_TAB_CENTRES
from options_walk import READABLE, ink_columns, on_screen, text_contrast
from x_session import changed_share, wait_for

# The appearance page writes the typed name from (257, 65); the rows of its letters above the bar
# that its art lays along y 73.
TYPED_NAME = (257, 67, 150, 6)
# The options window's Reputation tab lists two colours; the first one's swatch. The picker it opens
# lies at (100, 100), 270 x 170: its shade thumb (10 x 14) on a track from (38, 142) in it to x 186,
# a quarter along (at 72) for the shade it opens with and drawn one pixel right of there, pressed on
# the last column that shows it; its grid of colours at (34, 34), 160 x 80.
REPUTATION_TAB = 6
FIRST_SWATCH = (78, 139)
PICKER = (100, 100, 270, 170)
PICKER_TOP_EDGE = (100, 100, 270, 6)
SHADE_THUMB = (100 + 72 + 10, 100 + 142 + 7)
SHADE_TRACK = (100 + 38, 100 + 142, 150, 14)
PICKER_GRID = (100 + 34, 100 + 34, 160, 80)
# The filter page: the area that opens the word list, and its rows (29 pixels apart from y 7 in the
# list at (122, 141)), where words are written from x 10.
WORD_LIST_OPENER = (122, 141, 88, 70)
WORD_ROWS = [(122 + 10, 141 + 7 + 29 * row, 130, 22) for row in range(3)]
# The conference window's pane of chat lines, above its input line, where a click gives the typing.
CHAT_LINES = (40, 62, 250, 176)
CHAT_INPUT = (160, 300)


class LittleThingsWalk:
    """Mixed into the real-program Run: uses its picture, check, press, point_at, wait_for_picture, the
    options window's opening and closing and the filter's unlocking."""

    def read_the_typed_name(self, before):
        """The name just typed on the appearance page reads on what lies behind it."""
        picture = self.picture("appearance_name_read")
        ratio, ground, ink = text_contrast(picture, TYPED_NAME, before)
        self.check(ratio >= READABLE, "the name typed on the appearance page reads on what is behind it "
                                      "(%s on %s: %.1f to 1)" % (ink, ground, ratio))

    def slide_the_picker_shade(self):
        """The Reputation tab's first colour opens the colour picker; its shade thumb, held and drawn
        to the right, follows the pointer along its track and the grid turns to other shades, while
        the picker stays where it is. A right click closes it, Cancel the options window."""
        options = self.open_the_options("picker_options")
        self.press(OPTIONS_TAB_CENTRES[REPUTATION_TAB])
        self.point_at((320, 440))
        tab = self.wait_for_picture("the Reputation tab", lambda p: p.differs(options, 60, 37, 520, 30))
        time.sleep(0.5)
        tab = self.picture("picker_tab")
        self.press(FIRST_SWATCH)
        self.point_at((600, 440))
        self.wait_for_picture("the colour picker", lambda p: changed_share(tab, p, PICKER) > 0.5)
        time.sleep(0.5)
        picker = self.picture("picker_open")
        x = self.x
        self.point_at(SHADE_THUMB)
        x.tool("mousedown", "1")
        for step in range(1, 6):
            x.tool("mousemove", "--window", self.window, str(SHADE_THUMB[0] + 25 * step), str(SHADE_THUMB[1]))
            time.sleep(0.2)
        x.tool("mouseup", "1")
        self.point_at((600, 440), 1)
        slid = self.picture("picker_slid")
        self.check(not slid.differs(picker, *PICKER_TOP_EDGE) and slid.differs(picker, *SHADE_TRACK)
                   and slid.differs(picker, *PICKER_GRID),
                   "the picker's shade thumb follows the pointer along its track and turns the shades, "
                   "the picker staying where it is")
        self.press((PICKER[0] + 140, PICKER[1] + 20), button=3)
        self.wait_for_picture("the picker to close", lambda p: changed_share(slid, p, PICKER) > 0.3)
        time.sleep(0.5)
        self.close_the_options(OPTIONS_CANCEL, self.picture(), "Cancel closes the options window")

    def write_two_filter_words(self):
        """On the filter's word list a word, Enter and another word: each word has a row of its own.
        Cancel then leaves the list as it was."""
        self.unlock_the_filter("words_prompt")
        page = self.picture()
        self.press(on_screen(WORD_LIST_OPENER)[:2])
        self.point_at((320, 440))
        listed = self.wait_for_picture("the word list", lambda p: p.differs(page, *on_screen(WORD_LIST_OPENER)))
        time.sleep(0.5)
        listed = self.picture("word_list")
        first = on_screen(WORD_ROWS[0])
        self.press((first[0] + 40, first[1] + 11))
        self.x.type("darn")
        self.x.key("Return")
        self.x.type("heck")
        self.point_at((320, 440), 1)
        typed = self.picture("word_list_typed")
        rows = [ink_columns(typed, on_screen(row)) for row in WORD_ROWS[:2]]
        self.check(all(rows) and typed.differs(listed, *on_screen(WORD_ROWS[1])),
                   "a word, Enter and another word: each word has a row of the filter's list to itself")
        self.close_the_options(OPTIONS_CANCEL, typed, "Cancel closes the options window")

    def send_a_private_line(self, chat):
        """A private line to one of the conference's speakers comes back in the chat as what was told."""
        received = self.logged("received 0xB3")
        self.press(CHAT_INPUT)
        self.x.type("/msg Tobin psst, over here")
        self.x.key("Return")
        wait_for("the private line at the server", lambda: self.logged("received 0xB3") > received, 30)
        self.changed_within(chat, CHAT_LINES, 10)
        time.sleep(1)
        told = self.picture("chat_private_line")
        self.check(told.differs(chat, *CHAT_LINES), "a private line comes back in the chat as what was told")
        return told
