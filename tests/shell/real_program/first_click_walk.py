"""A click in the world after a status bar was pulled out of it: the bar took that press's release, and
the next click on someone still asks for his menu the first time."""

import time

from x_session import changed_share, holds_within, wait_for

VIEW_MIDDLE = (320, 240)


def on_cell(dx, dy, above_feet):
    return VIEW_MIDDLE[0] + (dx - dy) * 22, VIEW_MIDDLE[1] + (dx + dy) * 22 - above_feet


# The horse stands still four cells west of the start; the vendor three cells north. A context menu
# opens at the click.
HORSE = on_cell(-4, 1, 30)
VENDOR = on_cell(0, -3, 39)
BAR_DROP = (HORSE[0] + 40, HORSE[1] + 150)
MENU_AREA = (0, 0, 40, 50)


class FirstClickWalk:
    def click_the_vendor_after_pulling_a_bar(self):
        """The horse dragged out of the view pulls its status bar off under the pointer, where it stays;
        a right click closes it. Then one click on the vendor opens his menu."""
        requests = self.logged("received 0x34")
        self.drag(HORSE, BAR_DROP)
        wait_for("the horse's status asked for", lambda: self.logged("received 0x34") > requests, 30)
        time.sleep(1)
        pulled = self.picture("horse_bar_pulled")
        self.press(BAR_DROP, button=3)
        self.wait_for_change("the bar closed", pulled, (BAR_DROP[0] - 20, BAR_DROP[1] - 10, 40, 20), 30)
        self.point_at((320, 470), 1)

        before = self.picture()
        asked = self.logged("received 0xBF, 9 bytes")
        self.press(VENDOR)
        menu_area = (VENDOR[0] + MENU_AREA[0], VENDOR[1] + MENU_AREA[1], MENU_AREA[2], MENU_AREA[3])
        shown = holds_within(lambda: (lambda now: now if self.logged("received 0xBF, 9 bytes") > asked and
                                      changed_share(before, now, menu_area) > 0.5 else None)(self.picture()), 30)
        self.picture("vendor_menu_at_the_first_click")
        self.check(shown is not None, "after a status bar was pulled out of the view, the first click on the vendor "
                   "opens his menu (%d menu requests)" % (self.logged("received 0xBF, 9 bytes") - asked))
        if shown is not None:
            self.press((menu_area[0] + 20, menu_area[1] + 20), button=3)
            self.wait_for_change("the menu closed", shown, menu_area, 30)
