"""How the windows take the mouse as a player meets them: a right click reaches the window under it."""

import time

from x_session import changed_share

# The backpack opened from the menu bar at (65, 65), 228 x 198, and the spellbook minimised to its icon
# in the first icon place at the top left, under the menu bar's edge.
BACKPACK = (65, 65, 228, 198)
MINIMISED_SPELLBOOK = (35, 45)
MINIMISED_SPELLBOOK_AREA = (20, 30, 30, 20)


class WindowInputWalk:
    """Mixed into the real-program Run: uses its picture, check, logged, wait_for_change, x and window."""

    def right_click_beside_the_minimised_spellbook(self):
        """The spellbook minimised to its icon by the cast does not take the next right click: one on the
        backpack closes the backpack and leaves the icon; one on the icon then closes the book."""
        x = self.x
        before = self.picture("spell_cast_backpack_open")
        x.click(self.window, BACKPACK[0] + 120, BACKPACK[1] + 170, button=3)
        self.changed_within(before, BACKPACK, 10)
        time.sleep(1)
        after = self.picture("backpack_right_clicked")
        self.check(changed_share(before, after, BACKPACK) > 0.3 and
                   not after.differs(before, *MINIMISED_SPELLBOOK_AREA),
                   "a right click on the backpack closes the backpack, not the minimised spellbook")
        x.click(self.window, *MINIMISED_SPELLBOOK, button=3)
        self.changed_within(after, MINIMISED_SPELLBOOK_AREA, 10)
        time.sleep(1)
        closed = self.picture("spellbook_closed")
        self.check(closed.differs(after, *MINIMISED_SPELLBOOK_AREA), "a right click on its icon closes the spellbook")
