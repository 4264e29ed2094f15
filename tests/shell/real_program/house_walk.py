"""The player's own house as he meets it: its galleries and help in the designer, the words on the
designer's tools, and the house standing at its place again after a walk far away and back."""

import time

from demo_server_walk import NORTH_POINTER, QUIET_SPOT, SOUTH_POINTER
from x_session import changed_box, wait_for

VIEW_MIDDLE = (320, 240)
# The house's foundation, by its cells from the start: 8 x 8 cells round its centre 6 east and 17
# south of it.
HOUSE_CELLS = [(x, y) for y in range(14, 22) for x in range(3, 11)]
# Near enough to see the house's northern half, and how far beyond it a walk goes: farther than the
# range in which the program keeps what the server told it of (18 cells and the house's own size).
NEAR_THE_HOUSE = 10
FAR_BEYOND = 40
# The part of the view where cells are compared: clear of the menu bar, the player's own figure and
# the window's lower edge.
VIEW_PART = (0, 40, 640, 420)
PLAYER_BOX = (VIEW_MIDDLE[0] - 24, VIEW_MIDDLE[1] - 70, 48, 80)
CELL_BOX = (24, 10)

# The designer window at (0, 50): its stairs, roofs and misc buttons, its help button, its palette's
# cells (eight columns 47 wide from x 132, rows at y 36 and 97, 60 high; tall cells 120 high) and the
# three rows of tool buttons, 30 pixels apart.
DESIGNER = (0, 50)
STAIRS_BUTTON = (9 + 13, 50 + 72 + 14)
ROOFS_BUTTON = (39 + 13, 50 + 72 + 14)
MISC_BUTTON = (69 + 13, 50 + 72 + 14)
HELP_BUTTON = (460 + 10, 50 + 18 + 10)
# The help window, 400 x 300, opens in the middle of the view; its page's text begins 20 pixels in
# and 42 down (the upper part of the page, clear of its scroll bar).
HELP_WINDOW = (120, 90, 400, 300)
HELP_TEXT = (120 + 24, 90 + 46, 330, 100)
# A piece drawn in a cell: the demo's torch, the smallest of them, covers some 60 pixels.
DRAWN = 40
TOOL_ROWS = [(50 + 41, 28), (50 + 72, 28), (50 + 100, 28)]
TOOLS_SPAN = (9, 100)


def cell_box(cell, top=36, height=60):
    return DESIGNER[0] + 132 + 47 * cell, DESIGNER[1] + top, 47, height


def cell_centre(cell):
    left, top, width, height = cell_box(cell)
    return left + width // 2, top + height // 2


def floor_pixels(picture, box):
    """Pixels of the light grey cobblestones the house's floor is laid with: not the green grass nor
    the brown road."""
    return sum(1 for p in picture.region(*box) if min(p) >= 100 and p[0] >= p[2] + 20 and p[1] >= p[2])


def written_runs(picture, top, height):
    """The runs of columns of the tool row that hold light writing, joined across gaps narrower than
    five columns (the gaps inside a word)."""
    runs = []
    for x in range(TOOLS_SPAN[0], TOOLS_SPAN[1]):
        if any(min(picture.pixel(x, y)) >= 140 and picture.pixel(x, y)[0] >= picture.pixel(x, y)[2] + 30
               for y in range(top, top + height)):
            if runs and x - runs[-1][1] <= 5:
                runs[-1][1] = x
            else:
                runs.append([x, x])
    return runs


class HouseWalk:
    """Mixed into the real-program Run: uses its picture, check, logged, x, window and the demo
    server walk's player_offset and hold_walk."""

    # ---- the designer's galleries, help and tools ----------------------------------------------------

    def drawn_in_cell(self, picture, box, ground):
        """The pixels of the cell in colours that the palette's bare ground does not have."""
        return sum(1 for p in picture.region(*box) if p not in ground)

    def look_through_the_galleries(self):
        """With the designer open: the tool words stand apart; the roofs and misc galleries show their
        category, which opens onto its pieces; the stairs gallery shows stair blocks; the help button
        opens a page that says something. Leaves the designer open, the help closed."""
        begun = self.picture("designer_tools")
        runs = {top: written_runs(begun, top, height) for top, height in TOOL_ROWS}
        self.check(all(len(found) == 3 for found in runs.values()),
                   "the designer's tool words stand apart, three to a row (runs of writing: %s)" % runs)
        # The last cell of the first row is empty in every gallery of the demo: its colours are the
        # palette's ground.
        ground = begun.colours(*cell_box(7))
        for name, button, piece_cell in (("roofs", ROOFS_BUTTON, 4), ("misc", MISC_BUTTON, 4)):
            self.press(button)
            # The pointer leaves the button, and its tooltip the palette.
            self.point_at(QUIET_SPOT, 2)
            page = self.picture("designer_%s_categories" % name)
            shown = self.drawn_in_cell(page, cell_box(0), ground)
            self.check(shown >= DRAWN, "the %s gallery shows its category in its first cell (%d pixels drawn)"
                       % (name, shown))
            self.press(cell_centre(0))
            self.point_at(QUIET_SPOT, 2)
            pieces = self.picture("designer_%s_pieces" % name)
            tall = name == "misc"
            box = cell_box(piece_cell, height=120 if tall else 60)
            shown = self.drawn_in_cell(pieces, box, ground)
            self.check(shown >= DRAWN, "the %s category opens onto its pieces (%d pixels drawn in cell %d)"
                       % (name, shown, piece_cell))
        self.press(STAIRS_BUTTON)
        self.point_at(QUIET_SPOT, 2)
        stairs = self.picture("designer_stairs")
        blocks = [cell for cell in range(4, 8) if self.drawn_in_cell(stairs, cell_box(cell), ground) >= DRAWN]
        self.check(len(blocks) == 4, "the stairs gallery shows its four stair blocks (drawn in cells %s)" % blocks)

        before = self.picture()
        self.press(HELP_BUTTON)
        wait_for("the help window", lambda: changed_box(before, self.picture(), HELP_WINDOW), 30)
        self.point_at(QUIET_SPOT, 1)
        opened = self.picture("designer_help")
        written = opened.ink(*HELP_TEXT)
        self.check(written >= 150, "the designer's help button opens a page with words on it (%d pixels of ink)"
                   % written)
        self.press((HELP_WINDOW[0] + 200, HELP_WINDOW[1] + 150), button=3)
        page = opened.region(*HELP_TEXT)
        paper = max(set(page), key=page.count)
        wait_for("the help window closed by a right click",
                 lambda: self.picture().region(*HELP_TEXT).count(paper) < len(page) // 2, 30)

    # ---- the house after a long walk ---------------------------------------------------------------

    def house_floor_seen_from(self, picture, at):
        """The cobblestone pixels of the house's cells that show in the view with the player at the
        offset, and how many cells were looked at."""
        px, py = at
        total, cells = 0, 0
        for cx, cy in HOUSE_CELLS:
            dx, dy = cx - px, cy - py
            x = VIEW_MIDDLE[0] + (dx - dy) * 22 - CELL_BOX[0] // 2
            y = VIEW_MIDDLE[1] + (dx + dy) * 22 - CELL_BOX[1] // 2
            box = (x, y, *CELL_BOX)
            inside = (box[0] >= VIEW_PART[0] and box[1] >= VIEW_PART[1] and box[0] + box[2] <= VIEW_PART[2]
                      and box[1] + box[3] <= VIEW_PART[1] + VIEW_PART[3])
            on_player = (box[0] < PLAYER_BOX[0] + PLAYER_BOX[2] and box[0] + box[2] > PLAYER_BOX[0]
                         and box[1] < PLAYER_BOX[1] + PLAYER_BOX[3] and box[1] + box[3] > PLAYER_BOX[1])
            if inside and not on_player:
                cells += 1
                total += floor_pixels(picture, box)
        return total, cells

    def come_back_to_the_house(self):
        """From beside the house, 40 steps south and back: the house stands at its place again, its
        floor where it lay before the walk. Then back to where the walk began."""
        self.point_at(QUIET_SPOT, 1)
        began = self.player_offset()
        if began[1] < NEAR_THE_HOUSE:
            self.hold_walk(SOUTH_POINTER, lambda at: at[1] >= NEAR_THE_HOUSE, NEAR_THE_HOUSE)
        self.point_at(QUIET_SPOT, 2)
        near = self.player_offset()
        before = self.picture("beside_the_house")
        floor_before, cells_before = self.house_floor_seen_from(before, near)
        self.check(cells_before >= 8 and floor_before >= 10 * cells_before,
                   "the house's floor shows beside the player at %d,%d before the walk (%d floor pixels in %d cells)"
                   % (near + (floor_before, cells_before)))
        self.hold_walk(SOUTH_POINTER, lambda at: at[1] >= near[1] + FAR_BEYOND, FAR_BEYOND)
        self.point_at(QUIET_SPOT, 2)
        far = self.player_offset()
        self.picture("far_beyond_the_house")
        self.hold_walk(NORTH_POINTER, lambda at: at[1] <= near[1], far[1] - near[1])
        self.point_at(QUIET_SPOT, 3)
        back = self.player_offset()
        after = self.picture("back_beside_the_house")
        floor_after, cells_after = self.house_floor_seen_from(after, back)
        self.check(cells_after >= 8 and floor_after * cells_before * 2 >= floor_before * cells_after,
                   "after %d steps south to %d,%d and back to %d,%d the house stands at its place again "
                   "(%d floor pixels in %d cells; %d in %d before)"
                   % (far[1] - near[1], far[0], far[1], back[0], back[1], floor_after, cells_after,
                      floor_before, cells_before))
        if back[1] > began[1]:
            self.hold_walk(NORTH_POINTER, lambda at: at[1] <= began[1], back[1] - began[1])
