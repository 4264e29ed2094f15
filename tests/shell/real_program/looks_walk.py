"""What a player sees of the house designer and the status window: the designer's tools named, its
counters on its own paper and the player whole and in his own colours after the commit; the status
window's figures named."""

import time

from x_session import changed_share, wait_for

# The player stands in the middle of the view: his head, his chest (the demo's shirt) and the land
# beside him.
VIEW_CENTRE = (320, 240)
PLAYER_HEAD = (VIEW_CENTRE[0] - 6, VIEW_CENTRE[1] - 58, 12, 10)
PLAYER_CHEST = (VIEW_CENTRE[0] - 8, VIEW_CENTRE[1] - 44, 16, 16)
BESIDE_THE_PLAYER = [(VIEW_CENTRE[0] - 60, VIEW_CENTRE[1] - 50, 20, 40),
                     (VIEW_CENTRE[0] + 40, VIEW_CENTRE[1] - 50, 20, 40)]
# The designer window stands at the left edge 50 pixels down. Its tool buttons, three rows of three,
# 30 x 28 from (9, 41); the counters at the foot of its side panels.
DESIGNER = (0, 50)
DESIGNER_TOOLS = [(9, 41), (39, 40), (70, 40), (9, 72), (39, 72), (69, 72), (9, 100), (39, 100), (69, 100)]
DESIGNER_TOOL_SIZE = (28, 26)
DESIGNER_COUNTERS = [(60, 150, 50, 16), (524, 150, 36, 16)]
# The full status window, 424 x 180, opens centred on the pointer that pressed the paperdoll's status
# button, as far as the view lets it: at (214, 181). In it the places of the strength, dexterity and
# intelligence labels left of their figures.
STATUS_WINDOW = (214, 181)
STATUS_LABELS = [(56, 78, 26, 10), (56, 106, 26, 10), (56, 134, 26, 10)]


def light_pixels(picture, box):
    """Pixels near the demo's parchment: words written light on a button."""
    return sum(1 for p in picture.region(*box) if min(p) >= 140 and p[0] >= p[2] + 30)


def dark_pixels(picture, box):
    return sum(1 for p in picture.region(*box) if sum(p) < 150)


def own_colours(picture, box):
    """The colours of the box that the land beside the player does not have."""
    land = set()
    for beside in BESIDE_THE_PLAYER:
        land |= picture.colours(*beside)
    return picture.colours(*box) - land


class LooksWalk:
    """Mixed into the real-program Run: uses its picture, check, logged, press, x and window."""

    def remember_the_player(self):
        """The player's head and chest as the world first shows them, to be met again later."""
        time.sleep(1)
        seen = self.picture("player_before_the_design")
        return own_colours(seen, PLAYER_HEAD), own_colours(seen, PLAYER_CHEST)

    def look_at_the_designer(self, begun):
        """The designer just opened: each tool says what it is, and the counters stand on paper of the
        window's own, dark figures on it."""
        unnamed = [tool for tool in DESIGNER_TOOLS if light_pixels(
            begun, (DESIGNER[0] + tool[0] + 1, DESIGNER[1] + tool[1] + 1, *DESIGNER_TOOL_SIZE)) < 20]
        self.check(not unnamed, "the designer's tool buttons carry their words (unnamed at %s)" % unnamed)
        for counter in DESIGNER_COUNTERS:
            box = (DESIGNER[0] + counter[0], DESIGNER[1] + counter[1], counter[2], counter[3])
            paper = sum(1 for p in begun.region(*box) if min(p) >= 140)
            self.check(paper > len(begun.region(*box)) // 2 and dark_pixels(begun, box) >= 10,
                       "the designer's counter at %s is written dark on the window's paper" % (box,))

    def meet_the_player_after_the_design(self, remembered):
        """After the commit the player stands whole where he was taken, in his own skin."""
        head, chest = remembered
        time.sleep(1)
        seen = self.picture("player_after_the_design")
        # Under a roof his head and chest would take the colours all around him.
        self.check(own_colours(seen, PLAYER_HEAD) and chest & seen.colours(*PLAYER_CHEST),
                   "after the commit the player shows whole, his head and chest under no roof")
        self.check(head and head & seen.colours(*PLAYER_HEAD),
                   "after the commit the player's head keeps the skin it had before the design")
        # He walks a few steps west, away from the wall he built beside him.
        steps = self.logged("received 0x02")
        self.x.tool("mousemove", "--window", self.window, str(VIEW_CENTRE[0] - 160), str(VIEW_CENTRE[1]))
        time.sleep(0.5)
        self.x.tool("mousedown", "3")
        try:
            wait_for("steps west", lambda: self.logged("received 0x02") >= steps + 3, 60)
        finally:
            self.x.tool("mouseup", "3")
        time.sleep(2)
        self.picture("player_walked_west")

    def read_the_status_window(self, player):
        """The paperdoll's status button opens the full status window, whose art names its figures;
        right clicks close it and the paperdoll."""
        doll, status = self.open_the_status_window(player, "status_window_named")
        left, top = STATUS_WINDOW
        self.check(changed_share(doll, status, (left, top, 420, 180)) > 0.5, "the status window opens again")
        # The labels' brown ink, well darker than the window's light ground.
        unnamed = [label for label in STATUS_LABELS if sum(1 for p in status.region(
            left + label[0], top + label[1], label[2], label[3]) if sum(p) < 300) < 12]
        self.check(not unnamed,
                   "the status window names strength, dexterity and intelligence (unnamed at %s)" % unnamed)
        self.press((left + 210, top + 90), button=3)
        time.sleep(1)
        self.press((500, 200), button=3)
        time.sleep(1)
