"""What a window leaves behind when the player is done with it: the label of a worn item once its
paperdoll closes, a context menu that Escape dismisses, the marks the address book's rows put over
its names, and the chat's thumb left at the top when the window grows."""

import time

from demo_walk import VENDOR
from texts_walk import DOLL_AREA, DOLL_SHIRT, bright_new_pixels
from x_session import changed_share, holds_within, wait_for

# Grass left of the player with nothing on it: the pointer rests there while nothing is hovered.
QUIET_GRASS = (150, 420)
# A double click here, on the player in the middle of the view, opens the paperdoll.
PLAYER_BODY = (320, 195)
# The address book opens at (120, 90) over the message window; its rows are 18 pixels high, the first
# starting at (134, 139), each name written 5 pixels below its row's top.
INBOX_ADDRESSES = (492, 353)
ADDRESS_BOOK = (120, 90, 400, 390)
ADDRESS_ROWS = (134, 139)
ADDRESS_ROW_HEIGHT = 18
ADDRESS_ROW_COUNT = 4
ADDRESS_ROW_WIDTH = 200
ADDRESS_BOOK_INSIDE = (300, 300)
INBOX_INSIDE = (280, 240)


# The conference window at (30, 50): its input line below the text, its resize grip at the bottom
# right, its close box at the top right. The text's scroll track runs down column 32 from row 78,
# below the up arrow; the thumb is the only thing on it in the frame's tan.
CHAT_WINDOW = (30, 50, 440, 200)
CHAT_INPUT = (150, 300)
CHAT_GRIP = (490, 350)
CHAT_GROWTH = (50, 70)
CHAT_CLOSE = (489, 51)
CHAT_TRACK_COLUMN = 32
CHAT_TRACK_TOP = 78
CHAT_BELOW = (30, 360, 520, 60)
CHAT_LINES = 8
CHAT_FRAME = (197, 164, 82)
CHAT_EDGE_ROW = 150


def dark(pixel):
    return sum(pixel) < 150


def chat_right_edge(picture):
    """The last column of the conference window's frame, in the frame's tan, along a row of its text."""
    columns = [x for x in range(picture.width) if picture.pixel(x, CHAT_EDGE_ROW) == CHAT_FRAME]
    return columns[-1] if columns else 0


def chat_thumb_top(picture):
    """The first row of the chat text's thumb on its track, or 0 when none shows."""
    for y in range(CHAT_TRACK_TOP, picture.height):
        red, _, blue = picture.pixel(CHAT_TRACK_COLUMN, y)
        if red > 150 and red > blue + 60:
            return y
    return 0


class LeftoversWalk:
    """Mixed into the real-program Run: uses its picture, check, logged, x, window and the demo walk's
    context menu."""

    def look_for_leftovers(self):
        self.the_shirt_label_goes_with_the_paperdoll()
        self.escape_dismisses_the_context_menu()
        self.the_address_rows_are_written_clean()

    def the_shirt_label_goes_with_the_paperdoll(self):
        """The pointer resting on the paperdoll's shirt shows "Shirt"; a right click there closes the
        paperdoll, and the label goes with it: it does not stay over the world as the pointer moves on."""
        self.point_at(QUIET_GRASS, 1)
        world = self.picture()
        asked = self.logged("sent 0x88")
        self.x.click(self.window, *PLAYER_BODY, repeat=2)
        wait_for("the paperdoll packet", lambda: self.logged("sent 0x88") > asked, 60)
        doll = wait_for("the paperdoll", lambda: (lambda now: now if changed_share(world, now, DOLL_AREA) > 0.3
                                                  else None)(self.picture()), 60)
        self.point_at(QUIET_GRASS, 1)
        doll = self.picture("leftover_paperdoll")
        shown, band = self.rest_on("the shirt", DOLL_SHIRT, doll)
        self.picture("leftover_shirt_label")
        self.press(DOLL_SHIRT, button=3)
        closed = holds_within(lambda: (lambda now: now if changed_share(shown, now, DOLL_AREA) > 0.3 else None)(
            self.picture()), 30)
        self.check(closed is not None, "a right click on the shirt closes the paperdoll")
        self.point_at(QUIET_GRASS)
        # The label stood left of and below the pointer on the shirt; the world there is as it was.
        gone = holds_within(lambda: (lambda now: now if bright_new_pixels(world, now, band) < 10 else None)(
            self.picture()), 15)
        after = self.picture("leftover_shirt_label_gone")
        self.check(gone is not None,
                   "the shirt's label goes with the paperdoll (%d bright label pixels still where it stood, "
                   "the pointer resting on the grass)" % bright_new_pixels(world, after, band))

    def escape_dismisses_the_context_menu(self):
        """Escape takes the vendor's open menu away, as a click beside it does."""
        menu = self.open_context_menu(VENDOR, "leftover_vendor_menu")
        area = self.menu_area(VENDOR)
        self.x.key("Escape")
        gone = holds_within(lambda: (lambda now: now if changed_share(menu, now, area) > 0.5 else None)(
            self.picture()), 15)
        after = self.picture("leftover_vendor_menu_escaped")
        self.check(gone is not None, "Escape closes the vendor's context menu (%.2f of its place changed)" %
                   changed_share(menu, after, area))
        if gone is None:
            self.press(QUIET_GRASS)

    def the_address_rows_are_written_clean(self):
        """The message window's address book lists the demo's addresses with nothing drawn over their
        first letters: each row's top, above its name, is the book's paper."""
        wait_for("the messenger's connection", lambda: self.logged("messenger: client connected"), 60)
        before = self.picture()
        lists = self.logged("messenger: received /s")
        self.x.key("alt+m")
        wait_for("the mailbox request", lambda: self.logged("messenger: received /s") > lists, 60)
        inbox = wait_for("the message window", lambda: (
            lambda now: now if changed_share(before, now, (40, 40, 480, 360)) > 0.5 else None)(self.picture()), 60)
        self.press(INBOX_ADDRESSES)
        book = wait_for("the address book", lambda: (lambda now: now if changed_share(inbox, now, ADDRESS_BOOK) > 0.3
                                                      else None)(self.picture()), 60)
        # Rows are made as the book is drawn: the names show at once or within a frame or two.
        first_name = (ADDRESS_ROWS[0], ADDRESS_ROWS[1] + 5, ADDRESS_ROW_WIDTH, 12)
        book = wait_for("the address book's names", lambda: (
            lambda now: now if any(dark(p) for p in now.region(*first_name)) else None)(self.picture()), 30)
        book = self.picture("leftover_address_book")
        marked = []
        for row in range(ADDRESS_ROW_COUNT):
            top = ADDRESS_ROWS[1] + row * ADDRESS_ROW_HEIGHT
            inked = sum(1 for p in book.region(ADDRESS_ROWS[0], top, ADDRESS_ROW_WIDTH, 1) if dark(p))
            if inked:
                marked.append((row, inked))
        self.check(not marked, "the address book's rows carry no mark over their names (row, dark pixels: %s)" %
                   marked)
        # Both windows close by right clicks, the book first.
        self.press(ADDRESS_BOOK_INSIDE, button=3)
        time.sleep(1)
        told = self.logged("messenger: received /y")
        self.press(INBOX_INSIDE, button=3)
        holds_within(lambda: self.logged("messenger: received /y") > told, 30)

    def the_chat_thumb_stays_with_the_text(self, chat_button):
        """Lines enough to scroll fill the conference text and its thumb goes down with them; the
        window made larger by its grip lays its parts out again, and the thumb still stands down its
        track, where the text does, not back at the top."""
        before = self.picture()
        answered = self.logged("sent 0xB2")
        self.press(chat_button)
        wait_for("the chat server's answer", lambda: self.logged("sent 0xB2") > answered, 60)
        wait_for("the conference window", lambda: (lambda now: now if changed_share(before, now, CHAT_WINDOW) > 0.5
                                                     else None)(self.picture()), 30)
        self.press(CHAT_INPUT)
        for line in range(CHAT_LINES):
            self.x.type("line %d for the thumb" % line)
            self.x.key("Return")
            time.sleep(0.3)
        filled = holds_within(lambda: (lambda now: now if chat_thumb_top(now) > CHAT_TRACK_TOP + 40 else None)(
            self.picture()), 30)
        self.check(filled is not None, "the conference text scrolls and its thumb goes down with it")
        if filled is None:
            return
        filled = self.picture("leftover_chat_filled")
        grown = (CHAT_GRIP[0] + CHAT_GROWTH[0], CHAT_GRIP[1] + CHAT_GROWTH[1])
        self.press(CHAT_GRIP)
        self.point_at(grown)
        self.press(grown)
        larger = holds_within(lambda: (lambda now: now if changed_share(filled, now, CHAT_BELOW) > 0.3 else None)(
            self.picture()), 30)
        self.check(larger is not None, "the conference window grows by its grip")
        after = self.picture("leftover_chat_grown")
        self.check(chat_thumb_top(after) >= chat_thumb_top(filled),
                   "the grown conference window's thumb stays down with the text (row %d, before row %d)" %
                   (chat_thumb_top(after), chat_thumb_top(filled)))
        # Shut by its close box, which went right with the window's right edge; the size is not kept.
        edge = chat_right_edge(after)
        self.press((CHAT_CLOSE[0] + edge - chat_right_edge(filled), CHAT_CLOSE[1]))
        closed = holds_within(lambda: (lambda now: now if changed_share(after, now, CHAT_WINDOW) > 0.5 else None)(
            self.picture()), 30)
        self.check(closed is not None, "the grown conference window closes by its close box")
