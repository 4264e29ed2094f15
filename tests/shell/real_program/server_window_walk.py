"""The demo server's window as a player fills it in, the messenger's picture buttons telling what they
do, the staff queue's line readable over the grass and the pond's shores drawn whole."""

import time

from x_session import changed_share, holds_within

VIEW_MIDDLE = (320, 240)
# The torch stands one cell east and one north of the start: its pole rises from the cell's middle.
TORCH = (VIEW_MIDDLE[0] + 42, VIEW_MIDDLE[1] + 10)
# The server's window opens at (120, 80): its name entry at (110, 140), 182 x 22, on page one, and its
# reply button at (190, 225).
SERVER_WINDOW = (120, 80)
NAME_ENTRY = (SERVER_WINDOW[0] + 110, SERVER_WINDOW[1] + 140, 182, 22)
REPLY_BUTTON = (SERVER_WINDOW[0] + 195, SERVER_WINDOW[1] + 230)
QUIET_SPOT = (320, 470)
TYPED_NAME = "Rowan"
# The message window at (40, 40), 480 x 360: its address book button at the bottom right, the button
# that deletes a greeting card given the third of the six along its bottom.
INBOX_ADDRESSES = (492, 353)
INBOX_CARD = (237, 353)
# The help window the paperdoll's help button opens too stands over the middle of the view; system lines
# show at the bottom left, below it.
BELOW_THE_HELP_WINDOW = (0, 390, 370, 90)
BESIDE_THE_LINES = (500, 450)
# A rim is darker than anything the ground of the world shows there.
RIM_LEVEL = 40
RIMMED_LINE = 100
# The pond lies on the road 28 cells west of the start; 33 steps west the view shows its west and east
# shores. Holding the right button up-left of the player walks west, down-right east.
POND_STEPS = 33
WEST = (VIEW_MIDDLE[0] - 110, VIEW_MIDDLE[1] - 110)
EAST = (VIEW_MIDDLE[0] + 110, VIEW_MIDDLE[1] + 110)
VIEW_BELOW_THE_BAR = (0, 30, 640, 450)
# The weapon ability book opens in the middle of the view, 380 x 240, at (130, 120); on its index the
# icons of the weapon's abilities (40 x 40) stand at the right page's left edge, one above the other.
ABILITY_BOOK = (130, 120, 380, 240)
PRIMARY_ICON = (130 + 218 + 2, 120 + 105 + 2, 36, 36)
SECONDARY_ICON = (130 + 218 + 2, 120 + 150 + 2, 36, 36)
ABOVE_PRIMARY_ICON = (130 + 218 + 4, 120 + 105 - 9, 32, 8)
ABOVE_SECONDARY_ICON = (130 + 218 + 4, 120 + 150 - 4, 32, 3)


def changed_pixels(before, after, area):
    """The share of the area's pixels that differ, every pixel counted: a tooltip is stippled, every
    other pixel of it see-through."""
    pairs = list(zip(before.region(*area), after.region(*area)))
    return sum(1 for old, new in pairs if old != new) / len(pairs)


def light_and_ink(picture, area):
    """How many pixels of the area are light, and how many dark."""
    pixels = picture.region(*area)
    return sum(1 for pixel in pixels if min(pixel) > 150), sum(1 for pixel in pixels if max(pixel) < 70)


class ServerWindowWalk:
    """Mixed into the real-program Run: uses its picture, check, logged and point_at."""

    def fill_in_the_server_window(self):
        """The torch opens the server's window with the caret in its name entry, a light bar beside the
        "Your name" label: the name typed shows there, dark on light, and the reply carries that name
        alone."""
        x = self.x
        self.point_at(QUIET_SPOT, 1)
        before = self.picture()
        opened = self.logged("sent 0xB0")
        x.click(self.window, *TORCH, repeat=2)
        self.check(holds_within(lambda: self.logged("sent 0xB0") > opened, 60) is not None,
                   "a double click on the torch opens the server's window")
        shown = holds_within(lambda: (lambda now: now if changed_share(before, now, NAME_ENTRY) > 0.5 else None)(
            self.picture()), 30)
        empty = self.picture("server_window_for_a_name")
        light, _ = light_and_ink(empty, NAME_ENTRY)
        self.check(shown is not None and light > len(empty.region(*NAME_ENTRY)) // 2,
                   "the server window's name entry is a light bar (%d of %d pixels light)" % (
                       light, len(empty.region(*NAME_ENTRY))))
        x.type(TYPED_NAME)
        typed = holds_within(lambda: (lambda now: now if light_and_ink(now, NAME_ENTRY)[1] >
                                      light_and_ink(empty, NAME_ENTRY)[1] + 20 else None)(self.picture()), 30)
        self.picture("server_window_name_typed")
        self.check(typed is not None, "the name typed shows dark in the server window's light entry bar")
        answered = self.logged("The demo window answered")
        x.click(self.window, *REPLY_BUTTON)
        self.check(holds_within(lambda: self.logged("The demo window answered") > answered, 60) is not None,
                   "the server window's reply button answers the server")
        replies = [line for line in self.server_log().splitlines() if "The demo window answered" in line]
        self.check(replies and replies[-1].endswith('and the entry "%s".' % TYPED_NAME),
                   "the server window's reply carries the name typed and nothing else (%s)" % (
                       replies[-1] if replies else "no reply"))
        time.sleep(1)

    def rest_on_the_picture_buttons(self):
        """On the open message window the pointer rests on the picture of a card, then on that of a
        person: a tooltip tells what each does (deletes the card given, opens the address book)."""
        for name, button in (("greeting card", INBOX_CARD), ("address book", INBOX_ADDRESSES)):
            self.point_at(QUIET_SPOT, 1)
            before = self.picture()
            self.point_at(button, 0.3)
            px, py = button
            # The tooltip opens above the pointer, beside it: clear of the button under the pointer.
            above = (px - 100, py - 30, 200, 18)
            shown = holds_within(lambda: (lambda now: now if changed_pixels(before, now, above) > 0.1 else None)(
                self.picture()), 15)
            self.picture("%s_button_tooltip" % name.replace(" ", "_"))
            self.check(shown is not None, "the message window's %s button shows a tooltip" % name)
        self.point_at(QUIET_SPOT, 1)

    def before_the_queue_line(self):
        """The picture below the help window and the count of queue requests, before the paperdoll's help
        button is pressed."""
        self.point_at(BESIDE_THE_LINES, 1)
        return self.picture(), self.logged("received 0x9B")

    def read_the_queue_line(self, before, asked):
        """The paperdoll's help button, just pressed, also asks the staff's page queue: the count of calls
        comes as a system line over the grass and the road, every letter ringed in a dark rim."""
        self.check(holds_within(lambda: self.logged("received 0x9B") > asked, 30) is not None,
                   "the paperdoll's help button asks for the staff's page queue")

        def rim(now):
            return sum(1 for old, new in zip(before.region(*BELOW_THE_HELP_WINDOW), now.region(*BELOW_THE_HELP_WINDOW))
                       if old != new and max(new) < RIM_LEVEL)
        shown = holds_within(lambda: (lambda now: now if rim(now) >= RIMMED_LINE else None)(self.picture()), 20)
        line = self.picture("queue_line")
        self.check(shown is not None, "the staff queue's line reads over the world, its letters ringed in a dark rim "
                   "(%d rim pixels)" % rim(line))

    def look_at_the_pond(self):
        """Along the road west to the pond: its water meets the grass of both shores, with no black
        wedges of nothing between them. Then back east to where the walk began."""
        x0, _ = self.player_offset()
        self.hold_walk(WEST, lambda at: at[0] <= x0 - POND_STEPS, POND_STEPS)
        self.point_at(QUIET_SPOT, 2)
        pond = self.picture("pond")
        black = round(pond.black_share(*VIEW_BELOW_THE_BAR) * VIEW_BELOW_THE_BAR[2] * VIEW_BELOW_THE_BAR[3])
        self.check(black < 100, "the pond's shores are drawn whole, with no black gaps beside the water "
                   "(%d black pixels, %d steps west)" % (black, x0 - self.player_offset()[0]))
        self.hold_walk(EAST, lambda at: at[0] >= x0, POND_STEPS)
        self.point_at(QUIET_SPOT, 1)

    def open_the_ability_book(self):
        """Alt+B, a macro of the demo installation, opens the weapon ability book on its index: the icons
        of the weapon's two abilities show at the right page's left edge, their words beside them."""
        x = self.x
        self.point_at(QUIET_SPOT, 1)
        before = self.picture()
        x.key("alt+b")
        opened = holds_within(lambda: (lambda now: now if changed_share(before, now, ABILITY_BOOK) > 0.5 else None)(
            self.picture()), 30)
        book = self.picture("ability_book")
        self.check(opened is not None, "Alt+B opens the weapon ability book")
        for name, icon, above in (("primary", PRIMARY_ICON, ABOVE_PRIMARY_ICON),
                                  ("secondary", SECONDARY_ICON, ABOVE_SECONDARY_ICON)):
            pixels = book.region(*icon)
            red = sum(1 for r, g, b in pixels if r > g + 60 and r > b + 60)
            # The words start right of the icon: none of their dark ink lies just above it.
            ink = sum(1 for pixel in book.region(*above) if max(pixel) < 90)
            self.check(red > len(pixels) // 2 and ink == 0, "the ability book shows the %s ability's icon with its "
                       "words beside it (%d of %d pixels of the icon's red, %d of ink above it)" % (
                           name, red, len(pixels), ink))
        self.check(not [line for line in self.missing_resources() if "gump" in line],
                   "the ability book finds every picture it draws")
        x.click(self.window, ABILITY_BOOK[0] + 100, ABILITY_BOOK[1] + 100, button=3)
        holds_within(lambda: (lambda now: now if changed_share(book, now, ABILITY_BOOK) > 0.5 else None)(
            self.picture()), 30)
        time.sleep(1)
