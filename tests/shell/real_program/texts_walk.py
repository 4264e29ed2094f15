"""The walk's steps through what a player reads: the names of worn items and of the player, the staff
page's menu, a party's invitation and its party line, and the messenger's mail windows."""

import time

from x_session import wait_for

# The player's paperdoll stands at the right edge below the menu bar. On it: the shirt on the chest,
# the trousers on a leg, the backpack right of the figure, the head where nothing is worn, and the
# help button of the column of buttons.
DOLL_LEFT, DOLL_TOP = 378, 27
DOLL_SHIRT = (DOLL_LEFT + 8 + 80, DOLL_TOP + 19 + 80)
DOLL_TROUSERS = (DOLL_LEFT + 8 + 68, DOLL_TOP + 19 + 180)
DOLL_BACKPACK = (DOLL_LEFT + 3 + 135, DOLL_TOP + 19 + 80)
DOLL_HEAD = (DOLL_LEFT + 8 + 80, DOLL_TOP + 19 + 30)
DOLL_AREA = (DOLL_LEFT, DOLL_TOP, 262, 324)
DOLL_HELP = (DOLL_LEFT + 185 + 30, DOLL_TOP + 44 + 11)
# The player in the middle of the view, and the staff page's view at the top left.
PLAYER = (320, 200)
STAFF_PAGE = (10, 10, 300, 170)
# The help window that the help request opens as well, over the middle of the view.
HELP_WINDOW_AREA = (125, 95, 390, 290)
HELP_WINDOW_TITLE = (250, 110)
# System lines and the party line are written at the bottom left of the view.
SYSTEM_LINES = (0, 330, 400, 150)
# The messenger's message window at (40, 40), 480 x 360: the row of its mailbox's group, the row where
# a fifth message lands once the group is open, and its address book button at the bottom right. The
# address book opens over it at (120, 90): the player's own card is its second row and the write
# button sits at its bottom left. A compose window opens at (5, 5) with the size of the window that
# opened it: its subject beside the SUBJECT row, its body below, its send button at the bottom left
# (a reply's further right, beside the check box). The read window opens at the top left, its reply
# button at its bottom left.
INBOX_GROUP_ROW = (120, 115)
INBOX_FIFTH_ROW = (150, 187)
INBOX_ADDRESSES = (492, 353)
ADDRESS_BOOK_OWN_CARD = (200, 165)
ADDRESS_BOOK_WRITE = (146, 443)
ADDRESS_BOOK_INSIDE = (300, 300)
COMPOSE_SUBJECT = (280, 126)
COMPOSE_BODY = (200, 250)
COMPOSE_BODY_AREA = (20, 150, 400, 220)
COMPOSE_SEND = (31, 380)
READ_REPLY = (27, 341)
READ_INSIDE = (240, 250)
REPLY_BELOW_THE_QUOTE = (200, 290)
REPLY_FIRST_LINE = (18, 150, 200, 16)
REPLY_LABEL = (42, 336, 150, 14)
REPLY_SEND = (315, 341)


def bright_new_pixels(before, after, area):
    """The pixels of the area that changed to a bright, coloured ink: label and line texts."""
    left, top, width, height = area
    count = 0
    for y in range(max(top, 0), min(top + height, after.height)):
        for x in range(max(left, 0), min(left + width, after.width)):
            pixel = after.pixel(x, y)
            if pixel != before.pixel(x, y) and max(pixel) > 180 and min(pixel) < 100:
                count += 1
    return count


class TextsWalk:
    def missing_strings(self):
        return [line for line in self.program_errors().splitlines() if "missing localised string" in line]

    def rest_on(self, what, point, before):
        """Rests the pointer on a point until the label of what lies there shows below and left of the
        pointer, as the labels that follow the mouse do; gives the picture with the label."""
        self.point_at(point)
        label_band = (point[0] - 160, point[1] + 10, 150, 22)
        wait_for(what + "'s label", lambda: bright_new_pixels(before, self.picture(), label_band) >= 20, 30)
        time.sleep(0.5)
        return self.picture(), label_band

    def hover_the_paperdoll(self):
        """The pointer resting on the shirt, the trousers and the backpack shows each one's name, no
        localised string is missing for them, and no tooltip joins the label while the pointer rests."""
        for name, point in (("shirt", DOLL_SHIRT), ("trousers", DOLL_TROUSERS), ("backpack", DOLL_BACKPACK)):
            missing = len(self.missing_strings())
            self.point_at(DOLL_HEAD)
            time.sleep(1)
            before = self.picture()
            shown, band = self.rest_on("the " + name, point, before)
            self.picture("paperdoll_" + name)
            # Past the tooltip delay of a second, the window shows just the same.
            time.sleep(2.5)
            later = self.picture()
            self.check(not later.differs(shown, *DOLL_AREA) and not later.differs(shown, *band),
                       "the %s's label shows alone, without a tooltip" % name)
            self.check(len(self.missing_strings()) == missing, "the %s is named from the installation's strings"
                       % name)
        # The head, where nothing is worn, shows neither a label nor a tooltip.
        self.point_at(DOLL_HEAD)
        time.sleep(1)
        resting = self.picture()
        time.sleep(2.5)
        self.check(not self.picture("paperdoll_head").differs(resting, *DOLL_AREA),
                   "the paperdoll itself has no tooltip")

    def hover_the_player(self):
        """The pointer resting on the player shows a label with the character's name."""
        self.point_at((PLAYER[0] + 120, PLAYER[1] + 120))
        time.sleep(1)
        before = self.picture()
        shown, band = self.rest_on("the player", PLAYER, before)
        self.picture("player_label")
        self.check(bright_new_pixels(before, shown, band) >= 20, "the player's label shows its name")
        self.point_at((PLAYER[0] + 120, PLAYER[1] + 120))
        time.sleep(1)

    def answer_the_staff_page(self):
        """The paperdoll's help button brings the staff page; its menu's "Stuck In Map" closes the call
        with a staff command that the server carries out and nobody says aloud."""
        x = self.x
        pages = self.logged("sent 0xC3")
        before, asked = self.before_the_queue_line()
        x.click(self.window, *DOLL_HELP)
        self.read_the_queue_line(before, asked)
        wait_for("the staff page", lambda: self.logged("sent 0xC3") > pages, 60)
        time.sleep(2)
        page = self.picture("staff_page")
        self.check(len(page.colours(*STAFF_PAGE)) >= 3, "the staff page shows its text")
        self.look_at_the_staff_menu()
        commands = self.logged("received 0x12")
        x.click(self.window, STAFF_PAGE[0] + 150, STAFF_PAGE[1] + 100, button=3)
        time.sleep(1)
        self.picture("staff_menu")
        x.key("d")
        time.sleep(1)
        self.picture("staff_menu_done")
        x.key("s")
        wait_for("the call closed", lambda: self.logged("received 0x12") >= commands + 2, 60)
        wait_for("the staff command", lambda: self.logged("staff command =fl #"), 30)
        time.sleep(2)
        closed = self.picture("staff_page_closed")
        self.check(closed.differs(page, *STAFF_PAGE), "the staff page closes with the call")
        self.check(closed.differs(page, *SYSTEM_LINES), "the server's answers show as system lines")
        # The help request also opened the help window over the middle; a right click closes it.
        x.click(self.window, *HELP_WINDOW_TITLE, button=3)
        self.wait_for_change("the help window to close", closed, HELP_WINDOW_AREA)
        time.sleep(1)

    def join_the_party(self):
        """The villager's invitation came with the world: /accept joins her party and her greeting on
        the party line names her; /quit leaves it, and the guard's invitation that follows is told."""
        x = self.x
        before = self.picture()
        answers = self.logged("sent 0xBF")
        x.type("/accept")
        x.key("Return")
        wait_for("the party's answer", lambda: self.logged("sent 0xBF") >= answers + 2, 60)
        time.sleep(1)
        joined = self.picture("party_joined")
        self.check(joined.differs(before, *SYSTEM_LINES), "the party line shows the greeting")
        before = joined
        answers = self.logged("sent 0xBF")
        x.type("/quit")
        x.key("Return")
        wait_for("the guard's invitation", lambda: self.logged("sent 0xBF") >= answers + 2, 60)
        time.sleep(1)
        invited = self.picture("party_invitation")
        self.check(invited.differs(before, *SYSTEM_LINES), "the guard's invitation is told")

    def walk_the_messenger(self):
        """From the open message window: the address book writes to the player's own card; the mail is
        sent and arrives. Read, it is answered: the reply goes back to the player's card, and what is
        typed after a click below the placeholder line shows. Each window closes again."""
        x = self.x
        x.click(self.window, *INBOX_GROUP_ROW)
        time.sleep(1)
        before = self.picture()
        x.click(self.window, *INBOX_ADDRESSES)
        book = self.wait_for_change("the address book", before, (120, 90, 400, 390))
        time.sleep(1)
        self.picture("mail_addresses")
        x.click(self.window, *ADDRESS_BOOK_OWN_CARD)
        time.sleep(1)
        self.edit_the_card_description()
        x.click(self.window, *ADDRESS_BOOK_WRITE)
        compose = self.wait_for_change("the compose window", book, COMPOSE_BODY_AREA)
        time.sleep(1)
        compose = self.picture("mail_compose")
        x.click(self.window, *COMPOSE_SUBJECT)
        time.sleep(0.5)
        x.type("Note to self")
        x.click(self.window, *COMPOSE_BODY)
        time.sleep(0.5)
        x.type("Feed the dog.")
        time.sleep(1)
        typed = self.picture("mail_compose_typed")
        body = typed.region(*COMPOSE_BODY_AREA)
        light = sum(1 for pixel in body if min(pixel) > 150)
        ink = sum(1 for pixel in body if max(pixel) < 60)
        self.check(light > len(body) // 2 and ink >= 20 and typed.differs(compose, *COMPOSE_BODY_AREA),
                   "the body typed into the compose window shows, dark on a light ground")
        sent = self.logged("messenger: received /x")
        lists = self.logged("messenger: received /s")
        x.click(self.window, *COMPOSE_SEND)
        wait_for("the mail sent", lambda: self.logged("messenger: received /x") > sent, 60)
        wait_for("the mailbox again", lambda: self.logged("messenger: received /s") > lists, 60)
        time.sleep(2)
        x.click(self.window, *ADDRESS_BOOK_INSIDE, button=3)
        time.sleep(1)
        self.read_the_message_columns(self.picture("mail_arrived"))

        # The note to self, the fifth row of the open group, is read with two clicks.
        x.click(self.window, *INBOX_FIFTH_ROW)
        time.sleep(1.5)
        bodies = self.logged("messenger: received /r")
        x.click(self.window, *INBOX_FIFTH_ROW)
        wait_for("the note's body", lambda: self.logged("messenger: received /r") > bodies, 60)
        time.sleep(2)
        read = self.picture("mail_read")
        x.click(self.window, *READ_REPLY)
        reply = self.wait_for_change("the reply window", read, (5, 40, 470, 300))
        time.sleep(1)
        reply = self.picture("mail_reply")
        label = reply.region(*REPLY_LABEL)
        self.check(sum(1 for pixel in label if max(pixel) < 60) >= 20,
                   "the reply's check box shows its label whole")
        x.click(self.window, *REPLY_BELOW_THE_QUOTE)
        time.sleep(0.5)
        x.type("Fed.")
        time.sleep(1)
        answered = self.picture("mail_reply_typed")
        self.check(answered.differs(reply, *REPLY_FIRST_LINE), "what is typed into the reply shows")
        sent = self.logged("messenger: received /x")
        x.click(self.window, *REPLY_SEND)
        wait_for("the reply sent to the player's own card",
                 lambda: self.logged("messenger: received /x") > sent, 60)
        time.sleep(2)
        x.click(self.window, *READ_INSIDE, button=3)
        time.sleep(1)
        self.picture("mail_read_closed")
