"""The walk's steps through what crowds or hides a window's text: the mahjong table's log and the
table dragged toward the menu bar; the trade window's names, the bill's row buttons, the spellbook's
headings, the message list's columns and the address book's description editor."""

import time

# The mahjong table at (5, 32), its log at (170, 170) inside it, 336 x 330. The log's paging track
# begins 48 pixels from its right edge; the right side's score plates stand at x 497 to 517 of the
# table, the inner edge of them beside the log's last columns.
TABLE_LEFT, TABLE_TOP = 5, 32
LOG_LEFT, LOG_TOP = TABLE_LEFT + 170, TABLE_TOP + 170
LOG_TRACK_COLUMN = (LOG_LEFT + 336 - 48, LOG_TOP + 15, 10, 300)
RIGHT_PLATES_INNER = (TABLE_LEFT + 499, TABLE_TOP + 330)
RIGHT_PLATES_OUTER = (TABLE_LEFT + 514, TABLE_TOP + 330)
# A place of bare cloth to take the table by, and how far up it is pulled: past the menu bar, which
# is 27 pixels high, so the table could stop only 5 pixels up.
TABLE_CLOTH_GRIP = (TABLE_LEFT + 600, TABLE_TOP + 90)
TABLE_PULL = 40
MENU_BAR_BOTTOM = 27
# Where the table's picture is compared before and after the pull.
TABLE_SAMPLE = (TABLE_LEFT + 20, MENU_BAR_BOTTOM + 20, 630, 560)

# The trade window opens below the menu bar at the top left; the player's name is written from x 84
# on the row of the own accept box, 40 pixels down.
TRADE_OWN_NAME = (84, 27 + 36, 110, 22)
# A bill row's minus button stands at x 221 of the bill and the list's thumb at x 236, the first row's
# buttons from y 76 down, 16 high; above them, at y 70, lies the list's bare ground.
BILL_BETWEEN_MINUS_AND_THUMB = (235, 76, 1, 16)
BILL_GROUND_ABOVE = (235, 70)
# The spellbook's left page: "Reagents:" under the spell's icon, in the headings' font, below its rule.
SPELL_REAGENTS_HEADING = (184, 207, 60, 16)
# The message window's list: its column titles along y 93 to 101, "Date" the one right of x 330; the
# rows of the open group below the selected first message lie from y 144 on.
MESSAGE_TITLES = (330, 93, 160, 9)
MESSAGE_ROWS_BELOW_THE_FIRST = (144, 50)

# The address book at (120, 90), 400 x 400: its EDIT button at the bottom right opens the description
# editor, 250 x 150, centred in it. The editor's field is framed down to 97 pixels from its top; its OK
# button stands at the bottom left, 17 pixels in, and Cancel at the bottom right. Between the field's
# frame and the buttons the editor's paper shows, as it does below the buttons.
ADDRESS_BOOK_EDIT = (475, 447)
EDITOR_LEFT, EDITOR_TOP = 120 + 200 - 125, 90 + 200 - 75
EDITOR_AREA = (EDITOR_LEFT, EDITOR_TOP, 250, 150)
EDITOR_OK_EDGE_X = EDITOR_LEFT + 17 + 5
EDITOR_BELOW_THE_FIELD = (98, 99)
EDITOR_PAPER_BELOW_THE_BUTTONS = 130
EDITOR_CANCEL = (EDITOR_LEFT + 250 - 12 - 5 - 28, EDITOR_TOP + 150 - 36 - 5)


def dark_rows(picture, area):
    """How many rows of the area hold a dark pixel: a shadowed text's height."""
    left, top, width, height = area
    return sum(1 for y in range(top, top + height)
               if any(max(picture.pixel(x, y)) < 90 for x in range(left, left + width)))


def shifted_share(before, after, area, shift):
    """The share of sampled pixels of the area that show what stood `shift` pixels lower before."""
    left, top, width, height = area
    same = total = 0
    for y in range(top, top + height, 3):
        for x in range(left, left + width, 3):
            total += 1
            same += after.pixel(x, y) == before.pixel(x, y + shift)
    return same / total if total else 0.0


class LayoutWalk:
    def read_the_mahjong_log(self, table):
        """The log shows its lines short of its scroll bar, and the table's score plates beside it."""
        column = table.colours(*LOG_TRACK_COLUMN)
        self.check(len(column) == 1, "the mahjong log's lines end before its scroll bar (%d colours in the "
                   "track's column)" % len(column))
        self.check(table.pixel(*RIGHT_PLATES_INNER) == table.pixel(*RIGHT_PLATES_OUTER),
                   "the right side's score plates show whole beside the mahjong log")

    def pull_the_table_up(self):
        """Dragged upward by its cloth, the table stops just below the menu bar; a drag down puts it
        back where it was."""
        x = self.x
        before = self.picture()
        self.drag(TABLE_CLOTH_GRIP, (TABLE_CLOTH_GRIP[0], TABLE_CLOTH_GRIP[1] - TABLE_PULL))
        time.sleep(1)
        pulled = self.picture("mahjong_table_pulled_up")
        stop = TABLE_TOP - MENU_BAR_BOTTOM
        self.check(shifted_share(before, pulled, TABLE_SAMPLE, stop) > 0.8,
                   "the table dragged up stops just below the menu bar")
        grip = (TABLE_CLOTH_GRIP[0], TABLE_CLOTH_GRIP[1] - stop)
        self.drag(grip, (grip[0], grip[1] + stop))
        time.sleep(1)
        back = self.picture("mahjong_table_back")
        self.check(shifted_share(before, back, TABLE_SAMPLE, 0) > 0.8, "a drag down puts the table back")
        x.tool("mousemove", "--window", self.window, "10", "300")

    def read_the_trade_names(self, trade):
        """The trade window names the player beside the own accept box, as it names the partner."""
        self.check(trade.ink(*TRADE_OWN_NAME) >= 20, "the trade window names the player")

    def look_at_the_bill_row(self, billed, bill):
        """The bill row's minus button ends before the list's thumb."""
        ground = billed.pixel(bill[0] + BILL_GROUND_ABOVE[0], bill[1] + BILL_GROUND_ABOVE[1])
        left, top, width, height = BILL_BETWEEN_MINUS_AND_THUMB
        column = billed.colours(bill[0] + left, bill[1] + top, width, height)
        self.check(column == {ground}, "the bill's minus button and its thumb stand apart")

    def read_the_spell_headings(self, spread):
        """The "Reagents:" heading keeps the tail of its g: its shadow reaches one row below the pen."""
        rows = dark_rows(spread, SPELL_REAGENTS_HEADING)
        self.check(rows >= 8, "the spellbook's heading keeps its descenders (%d rows)" % rows)

    def read_the_message_columns(self, listed):
        """A long subject in the message list ends short of the date column, found by its title."""
        left, top, width, height = MESSAGE_TITLES
        title = [x for x in range(left, left + width) for y in range(top, top + height)
                 if max(listed.pixel(x, y)) < 150]
        rows_top, rows_height = MESSAGE_ROWS_BELOW_THE_FIRST
        gap = listed.colours(min(title) - 8, rows_top, 5, rows_height) if title else set()
        self.check(len(gap) == 1, "the message list's subjects end before the dates (%d colours)" % len(gap))

    def edit_the_card_description(self):
        """The selected card's EDIT opens the description editor, whose OK and Cancel buttons stand
        below its field; Cancel closes it."""
        x = self.x
        before = self.picture()
        x.click(self.window, *ADDRESS_BOOK_EDIT)
        self.wait_for_change("the description editor", before, EDITOR_AREA)
        time.sleep(1)
        editor = self.picture("mail_description_editor")
        paper = editor.pixel(EDITOR_OK_EDGE_X, EDITOR_TOP + EDITOR_PAPER_BELOW_THE_BUTTONS)
        first, last = EDITOR_BELOW_THE_FIELD
        covered = [y - EDITOR_TOP for y in range(EDITOR_TOP + first, EDITOR_TOP + last + 1)
                   if editor.pixel(EDITOR_OK_EDGE_X, y) != paper]
        self.check(not covered, "the description editor's buttons stand below its field (covered rows %s)" % covered)
        x.click(self.window, *EDITOR_CANCEL)
        time.sleep(1)
        self.check(self.picture().differs(editor, *EDITOR_AREA), "Cancel closes the description editor")
