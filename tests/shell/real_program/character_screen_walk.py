"""Full screen on an X server without a window manager, and the login road played again after the
first walk: the character chosen last, a click on a row then Enter, a tap on a server row, the skill
list of a custom profession and the starting city kept over Back, each as a player meets them."""

import time

from x_session import Failure, changed_share, wait_for

# The X server of the walk is 1280 x 1024; the 640 x 480 frame scaled to it keeps its proportions:
# twice its size, 32 rows of black above and below.
SCREEN = (1280, 1024)
SCALED_TOP = 32
REST = (320, 460)


def within(condition, limit):
    """Whether the condition holds within the limit; it is only looked at again, no input repeated."""
    try:
        return bool(wait_for("a condition", condition, limit))
    except Failure:
        return False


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

