"""The walk's steps through what crowds or hides a window's text: the mahjong table's log and the
table dragged toward the menu bar."""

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

