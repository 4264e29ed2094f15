"""How the windows take the mouse as a player meets them: a right click reaches the window under it, the
tip of the day turns with its arrows and stays away once told to, the staff page's menu lies on the
screen and goes when the player clicks elsewhere, and the journal closes by its own close box."""

import os
import time

from x_session import changed_box, changed_share, holds_within, wait_for

# The tip of the day opens at (200, 100), 304 x 300, over the middle of the view: its text
# between two rules, its arrows 18 pixels square near its bottom corners, and its "Don't show again"
# box, 14 pixels square, between them.
TIP_AREA = (200, 100, 304, 300)
TIP_TEXT = (200 + 38, 100 + 68, 200, 100)
TIP_RIGHT_ARROW = (200 + 251 + 9, 100 + 262 + 9)
TIP_LEFT_ARROW = (200 + 35 + 9, 100 + 262 + 9)
TIP_DONT_SHOW = (200 + 96 + 7, 100 + 259 + 7)
# The tip's paper right of the server's window, which opens at (120, 80), 320 x 260.
TIP_BESIDE_THE_SERVER_WINDOW = (470, 250)
# The backpack opened from the menu bar at (65, 65), 228 x 198.
BACKPACK = (65, 65, 228, 198)
# The staff page at the top left below the menu bar, 300 x 170, dragged this far down; the paperdoll at
# the right edge, blank paper below its column of buttons.
STAFF_PAGE = (10, 27, 300, 170)
STAFF_PAGE_DRAG = 180
MENU_BAR_HEIGHT = 27
MENU_BAR_WIDTH = 600
ARRIVAL_WATCH_SECONDS = 8
PAPERDOLL_LEFT = 378
ON_THE_PAPERDOLL = (600, 320)
# The journal at the left edge below the menu bar: its close box at the top right of its paper.
JOURNAL = (0, 27)
JOURNAL_CLOSE = (249 + 7, 14 + 12 + 7)
JOURNAL_SIZE = (304, 300)
JOURNAL_TEXT = (38, 68, 212, 155)
# The journal's scroll track at its right between the arrows, where the thumb moves on the paper.
JOURNAL_TRACK = (258, 72, 10, 300 - 14 - 56 - 72)


def thumb_rows(picture, track):
    """The rows of the track that the thumb covers: darker than the paper."""
    left, top, width, height = track
    return [y for y in range(top, top + height)
            if any(sum(picture.pixel(x, y)) < 560 for x in range(left, left + width))]


def inside(origin, point):
    return origin[0] + point[0], origin[1] + point[1]


ARROW_SIZE = 18
# A line of text or a label over part of an arrow in one picture leaves the arrow where it was: it
# stands in place while at least half of it agrees there and no place a step or two beside agrees more.
ARROW_AGREEMENT = 0.5
ARROW_STEPS = [(dx, dy) for dy in range(-2, 3) for dx in range(-2, 3) if (dx, dy) != (0, 0)]


def arrow_agreement(now, reference, point, shift=(0, 0)):
    """The share of the arrow's square at the point in the reference picture that the same square,
    shifted, shows in the picture now."""
    left, top = point[0] - ARROW_SIZE // 2, point[1] - ARROW_SIZE // 2
    same = sum(1 for y in range(top, top + ARROW_SIZE) for x in range(left, left + ARROW_SIZE)
               if now.pixel(x + shift[0], y + shift[1]) == reference.pixel(x, y))
    return same / (ARROW_SIZE * ARROW_SIZE)


def arrow_in_place(now, reference, point):
    here = arrow_agreement(now, reference, point)
    return here >= ARROW_AGREEMENT and all(arrow_agreement(now, reference, point, step) <= here
                                           for step in ARROW_STEPS)


def where_the_arrow_went(now, reference, point, reach=12):
    """For a failed check: how much of the arrow agrees in place, where nearby it agrees best, and the
    part of the tip's area that changed."""
    shifts = [(dx, dy) for dy in range(-reach, reach + 1) for dx in range(-reach, reach + 1)]
    best = max(shifts, key=lambda shift: arrow_agreement(now, reference, point, shift))
    return "the arrow agrees %d%% in place, %d%% at its best, shifted by %+d,%+d; the tip changed within %s" % (
        100 * arrow_agreement(now, reference, point), 100 * arrow_agreement(now, reference, point, best),
        best[0], best[1], changed_box(reference, now, TIP_AREA))


def tip_drawn(picture):
    """Whether the tip's window shows: its text lies on one light paper, where the world has many
    colours."""
    pixels = picture.region(*TIP_TEXT)
    paper = max(set(pixels), key=pixels.count)
    return sum(paper) > 450 and pixels.count(paper) > len(pixels) * 0.6


class WindowInputWalk:
    """Mixed into the real-program Run: uses its picture, check, logged, wait_for_change, x and window."""

    def character_preferences(self):
        """The preferences the program keeps for the characters played (in the world, a choice like
        "Don't show again" is kept per character)."""
        texts = []
        for folder, _, names in os.walk(os.path.join(self.folder, "demo", "Desktop")):
            for name in names:
                if name.lower() == "qx.cfg":
                    with open(os.path.join(folder, name), errors="replace") as cfg:
                        texts.append(cfg.read())
        return "\n".join(texts)

    def close_the_tip(self):
        """The tip of the day, asked for after the login, shows over the middle of the view, over the
        server's window that came before it; its right arrow turns to the next tip and its left arrow
        back; ticked "Don't show again", a right click closes it."""
        wait_for("the tip", lambda: self.logged("sent 0xA6"), 60)
        # Sent is not yet drawn: a busy machine shows the tip a while after it arrived.
        wait_for("the tip drawn", lambda: (lambda now: now if tip_drawn(now) else None)(self.picture()), 60)
        first = self.picture("tip_of_the_day")
        # The overhead texts and effects of the arrival run out in these seconds, each closing its own
        # window as it draws: the windows above them stay on the screen in every frame.
        frames = 0
        gone = 0
        watched_until = time.time() + ARRIVAL_WATCH_SECONDS
        while time.time() < watched_until:
            now = self.picture()
            frames += 1
            if not tip_drawn(now) or now.differs(first, 0, 0, MENU_BAR_WIDTH, MENU_BAR_HEIGHT):
                gone += 1
        self.check(tip_drawn(first) and gone == 0,
                   "the tip and the menu bar stay on the screen while the arrival's overhead texts and effects "
                   "run out (gone in %d of %d frames)" % (gone, frames))
        self.check(self.logged("received 0xA7") >= 1, "the program asks for the tip of the day after its login")
        for arrow, other, name, expected in ((TIP_RIGHT_ARROW, TIP_LEFT_ARROW, "right", None),
                                             (TIP_LEFT_ARROW, TIP_RIGHT_ARROW, "left", first)):
            asked = self.logged("received 0xA7")
            shown = self.logged("sent 0xA6")
            before = self.picture()
            self.x.click(self.window, *arrow)

            def parts_of(now, before=before, other=other, expected=expected):
                """What the picture shows of a turned tip: its paper, the other arrow (away from the
                pointer) where it was, and a text other than before (or the expected one)."""
                text = now.differs(before, *TIP_TEXT) if expected is None else not now.differs(expected, *TIP_TEXT)
                return {"tip drawn": tip_drawn(now),
                        "other arrow in place": arrow_in_place(now, first, other),
                        "text turned": text}

            # The old tip closes and the answer opens in its place: wait for that whole picture, since a
            # busy machine shows the steps between it one by one.
            turned = holds_within(lambda: (lambda now: now if all(parts_of(now).values()) else None)(self.picture()), 30)
            time.sleep(1)
            last = self.picture("tip_%s_arrow" % name)
            parts = parts_of(turned or last)
            missing = [part for part, seen in parts.items() if not seen]
            if not parts["other arrow in place"]:
                missing.append(where_the_arrow_went(turned or last, first, other))
            self.check(self.logged("received 0xA7") > asked and self.logged("sent 0xA6") > shown and not missing,
                       "the tip's %s arrow turns to the %s tip%s" % (name, "next" if expected is None else "previous",
                                                                      " (missing: %s)" % ", ".join(missing) if missing else ""))
            if not parts["other arrow in place"]:
                # The arrow closed the tip: the clicks meant for it would land on the world and walk.
                self.tips_asked, self.tips_sent = self.logged("received 0xA7"), self.logged("sent 0xA6")
                return
        before = self.picture()
        self.x.click(self.window, *TIP_DONT_SHOW)
        ticked = self.changed_within(before, (TIP_DONT_SHOW[0] - 8, TIP_DONT_SHOW[1] - 8, 16, 16), 10)
        time.sleep(0.5)
        self.picture("tip_dont_show_ticked")
        self.x.click(self.window, *TIP_BESIDE_THE_SERVER_WINDOW, button=3)
        self.changed_within(before, TIP_TEXT, 10)
        time.sleep(1)
        closed = self.picture("tip_closed")
        self.check(ticked is not None and changed_share(before, closed, TIP_AREA) > 0.5 and
                   "ShowTips=no" in self.character_preferences(),
                   "ticked \"Don't show again\", the tip closes by a right click and remembers it")
        self.tips_asked, self.tips_sent = self.logged("received 0xA7"), self.logged("sent 0xA6")

    def no_tip_after_dont_show_again(self):
        """At the next login, "Don't show again" holds: no tip is asked for, none comes."""
        time.sleep(3)
        self.picture("world_without_tip")
        self.check(self.logged("received 0xA7") == self.tips_asked and self.logged("sent 0xA6") == self.tips_sent,
                   "after \"Don't show again\" the next login asks for no tip and none comes")

    def right_click_beside_the_minimised_spellbook(self):
        """The spellbook minimised to its icon by the cast does not take the next right click: one on the
        backpack closes the backpack (and with it the book that lies in it)."""
        x = self.x
        before = self.picture("spell_cast_backpack_open")
        backpack = self.in_pack(BACKPACK)
        x.click(self.window, backpack[0] + 120, backpack[1] + 170, button=3)
        self.changed_within(before, backpack, 10)
        time.sleep(1)
        after = self.picture("backpack_right_clicked")
        self.check(changed_share(before, after, backpack) > 0.3,
                   "a right click on the backpack beside the minimised spellbook closes the backpack")

    def look_at_the_staff_menu(self):
        """The staff page dragged down the screen, its menu opened low on it: the "Done" submenu lies
        wholly in the window; a click on another window closes the menu, which leaves nothing behind.
        The page goes back where it was."""
        x = self.x
        grip = (STAFF_PAGE[0] + 150, STAFF_PAGE[1] + 40)
        self.drag(grip, (grip[0], grip[1] + STAFF_PAGE_DRAG))
        page = self.picture("staff_page_dragged")
        at = (STAFF_PAGE[0] + 150, STAFF_PAGE[1] + STAFF_PAGE_DRAG + STAFF_PAGE[3] - 6)
        x.click(self.window, *at, button=3)
        time.sleep(1)
        menu = self.picture("staff_menu_low")
        x.key("d")
        time.sleep(1)
        done = self.picture("staff_menu_low_done")
        # The submenu's frame is a light edge round it: its bottom edge shows above the window's bottom
        # row, where the submenu does not run off it. Looked at in a band of the submenu's columns.
        band = (at[0] + 100, MENU_BAR_HEIGHT, 130, done.height - MENU_BAR_HEIGHT)
        box = changed_box(menu, done, band)
        bottom_edge = []
        if box:
            bottom_edge = [done.pixel(px, box[3]) for px in range(box[0] + 2, box[2] - 2)]
        self.check(bool(bottom_edge) and len(set(bottom_edge)) == 1 and min(bottom_edge[0]) > 150,
                   "the staff menu's Done submenu lies wholly in the window (bottom row %s)" %
                   (box[3] if box else None))
        x.click(self.window, *ON_THE_PAPERDOLL)
        time.sleep(1)
        after = self.picture("staff_menu_clicked_elsewhere")
        menu_area = (at[0], at[1] - 260, PAPERDOLL_LEFT - at[0], done.height - (at[1] - 260))
        self.check(changed_share(page, after, menu_area) < 0.05, "a click on another window closes the staff menu")
        self.drag((grip[0], grip[1] + STAFF_PAGE_DRAG), grip)

    def close_the_journal_by_its_box(self, buttons, journal_button):
        """The journal keeps out of the way of right clicks; its close box closes it, and opened again
        its thumb stands down its track, where the view is: at the newest line."""
        x = self.x
        window = (*JOURNAL, *JOURNAL_SIZE)
        text = (JOURNAL[0] + JOURNAL_TEXT[0], JOURNAL[1] + JOURNAL_TEXT[1], JOURNAL_TEXT[2], JOURNAL_TEXT[3])
        shown = self.picture()
        x.click(self.window, JOURNAL[0] + 150, JOURNAL[1] + 150, button=3)
        time.sleep(1)
        self.check(changed_share(shown, self.picture(), window) < 0.05, "a right click leaves the journal open")
        x.click(self.window, *inside(JOURNAL, JOURNAL_CLOSE))
        self.changed_within(shown, text, 10)
        time.sleep(1)
        closed = self.picture("journal_close_box")
        self.check(changed_share(shown, closed, window) > 0.5, "the journal's close box closes it")
        x.click(self.window, *buttons[journal_button])
        self.changed_within(closed, text, 30)
        time.sleep(1)
        again = self.picture("journal_again")
        track = (JOURNAL[0] + JOURNAL_TRACK[0], JOURNAL[1] + JOURNAL_TRACK[1], *JOURNAL_TRACK[2:])
        rows = thumb_rows(again, track)
        # The thumb's place is that of the view's top line in the whole journal: well down the track,
        # not at its top.
        self.check(bool(rows) and rows[0] > track[1] + track[3] // 4,
                   "opened at its newest line, the journal's thumb stands down its track (rows %s)" %
                   (rows[:1] + rows[-1:]))
        return again

