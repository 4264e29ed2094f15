"""The land after a walk to the west: nothing a window drew is carried across it as the view scrolls."""

import time

VIEW_MIDDLE = (320, 240)
# Holding the right button down-left of the player walks south, up-left west, down-right east and
# up-right north.
SOUTH = (VIEW_MIDDLE[0] - 110, VIEW_MIDDLE[1] + 110)
WEST = (VIEW_MIDDLE[0] - 110, VIEW_MIDDLE[1] - 110)
EAST = (VIEW_MIDDLE[0] + 110, VIEW_MIDDLE[1] + 110)
NORTH = (VIEW_MIDDLE[0] + 110, VIEW_MIDDLE[1] - 110)
# Off the road, six cells south of the start, where five steps west meet nobody and nothing.
SOUTH_OF_THE_START = 6
STEPS_WEST = 5
# The menu bar's collapse toggle stands out two rows below the bar at its left end, its lower edge
# drawn in the light face colour of its art. A walk west scrolls the view down and to the right, past
# the corner under it: the land below and right of it is where a copy of that edge would trail.
TOGGLE_EDGE = (0xD5, 0xC5, 0xA4)
BELOW_THE_TOGGLE = (0, 30, 220, 220)
QUIET_SPOT = (320, 470)


class TrailsWalk:
    """Mixed into the real-program Run: uses its picture, check, hold_walk, player_offset and
    point_at."""

    def toggle_edge_pixels(self, picture):
        return sum(1 for pixel in picture.region(*BELOW_THE_TOGGLE) if pixel == TOGGLE_EDGE)

    def walk_west_under_the_toggle(self):
        """Five steps west off the road: the land under the menu bar's left end stays land, with no
        line of beige dashes drawn down across it. Then back to where the walk began."""
        x0, y0 = self.player_offset()
        self.hold_walk(SOUTH, lambda at: at[1] >= SOUTH_OF_THE_START, SOUTH_OF_THE_START - y0)
        self.point_at(QUIET_SPOT, 2)
        before = self.picture("before_walking_west")
        x1, _ = self.player_offset()
        asked = self.logged("received 0x02")
        self.hold_walk(WEST, lambda at: at[0] <= x1 - STEPS_WEST, STEPS_WEST)
        self.point_at(QUIET_SPOT, 2)
        after = self.picture("walked_west")
        # Each step asked for, the first perhaps only turning the player.
        walked = self.logged("received 0x02") - asked
        trail = self.toggle_edge_pixels(after) - self.toggle_edge_pixels(before)
        self.check(walked >= STEPS_WEST and trail <= 8,
                   "after %d steps west no line of the menu bar's toggle trails across the land "
                   "(%d pixels of its edge there)" % (walked, trail))
        self.hold_walk(EAST, lambda at: at[0] >= x0, walked)
        self.hold_walk(NORTH, lambda at: at[1] <= y0, SOUTH_OF_THE_START - y0)
        time.sleep(1)
