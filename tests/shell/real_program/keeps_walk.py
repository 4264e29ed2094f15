"""What the player did in the demo world is still there when he comes back: the backpack as he left it
after buying, selling and trading, and the house as he designed it."""

import time

from x_session import changed_share, wait_for

VIEW_CENTRE = (320, 240)
# The player's paperdoll: its quit button, and the question's yes button right of the view's middle.
PAPERDOLL_QUIT = (378 + 185 + 30, 27 + 98 + 11)
QUESTION_YES = (350, 270)
# The login panel's fields, and where their text shows.
ACCOUNT_FIELD, PASSWORD_FIELD = (433, 358), (433, 398)
ACCOUNT_AREA, PASSWORD_AREA = (333, 347, 90, 24), (333, 387, 90, 24)
# The house's sign beside the start; the designer it opens at the left edge below the menu bar; the
# wall the walk built two cells east of where the designer puts the player, drawn up from its cell.
HOUSE_SIGN = (276, 230)
DESIGNER_AREA = (0, 50, 640, 172)
DESIGNER_COMMANDS = (83, 164)
DESIGNER_COMMIT = (435, 110)
BUILT_WALL = (346, 225, 38, 75)
QUIET_SPOT = (320, 470)


class KeepsWalk:
    def remember_the_house(self):
        """The house just committed, the player standing in it where the designer put him."""
        self.point_at(QUIET_SPOT, 1)
        self.house_as_built = self.picture("house_as_built")

    def come_back_to_what_was_left(self, menu):
        """Logged out and in again, the player finds his backpack as he left it, and his house's sign
        takes him into the house he built; committed again, it stands as it stood."""
        pack = self.open_the_backpack_here("backpack_before_leaving")
        left = self.in_pack((65, 65, 228, 198))
        self.press(self.in_pack((65 + 120, 65 + 170)), button=3)
        time.sleep(1)

        self.log_out_from_the_paperdoll(menu)
        self.log_in_again(menu)

        again = self.open_the_backpack_here("backpack_after_coming_back")
        found = self.in_pack((65, 65, 228, 198))
        # The window may open elsewhere than before: its insides are compared wherever each shows.
        differing = sum(1 for a, b in zip(pack.region(*left), again.region(*found)) if a != b)
        # One potion more or less in a pile changes a hundred pixels or so; nothing else moves there.
        self.check(differing <= 10, "after logging out and in the backpack holds what it held (%d pixels changed)"
                   % differing)
        self.press(self.in_pack((65 + 120, 65 + 170)), button=3)
        time.sleep(1)

        before = self.picture()
        used = self.logged("received 0x06")
        designs = self.logged("sent 0xD8")
        self.press(HOUSE_SIGN, repeat=2)
        wait_for("the sign used", lambda: self.logged("received 0x06") > used, 60)
        wait_for("the house's design", lambda: self.logged("sent 0xD8") > designs, 60)
        designer = self.wait_for_change("the designer", before, DESIGNER_AREA, 60)
        # The design committed again as it stands puts the designer away, as after the building.
        self.press(DESIGNER_COMMANDS)
        commands = self.wait_for_change("the designer's commands", designer, DESIGNER_AREA, 60)
        commits = self.logged("received 0xD7")
        self.press(DESIGNER_COMMIT)
        wait_for("the commit", lambda: self.logged("received 0xD7") >= commits + 2, 60)
        self.wait_for_change("the designer put away", commands, DESIGNER_AREA, 60)
        self.point_at(QUIET_SPOT, 2)
        house = self.picture("house_after_coming_back")
        share = changed_share(self.house_as_built, house, BUILT_WALL)
        self.check(share < 0.1, "after logging out and in the house stands as designed, its wall where it was "
                   "built (%.3f changed)" % share)

    def log_out_from_the_paperdoll(self, menu):
        asked = self.logged("sent 0x88")
        self.press((VIEW_CENTRE[0], VIEW_CENTRE[1] - 45), repeat=2)
        wait_for("the paperdoll", lambda: self.logged("sent 0x88") > asked, 60)
        time.sleep(2)
        before = self.picture()
        self.press(PAPERDOLL_QUIT)
        self.wait_for_change("the quit question", before, (120, 90, 400, 300))
        closed = self.logged("] closed")
        self.press(QUESTION_YES)
        wait_for("the logout", lambda: self.logged("] closed") > closed, 60)
        wait_for("the main menu", lambda: (lambda p: p if not p.differs(menu, 0, 30, 120, 60) else None)(
            self.picture()), 60)

    def log_in_again(self, menu):
        """The password (and the account, if the panel does not show it), then Enter on the server list
        and on the character screen; the windows that open on arrival are closed with the close-all
        key."""
        time.sleep(1)
        if self.picture().ink(*ACCOUNT_AREA) <= 16:
            self.type_into_field(ACCOUNT_FIELD, ACCOUNT_AREA, PASSWORD_AREA, "demo", "account field")
        self.type_into_field(PASSWORD_FIELD, PASSWORD_AREA, ACCOUNT_AREA, self.password, "password field")
        entered = self.logged("enters the demo world")
        for reached in ("sent 0xA8", "sent 0xA9"):
            count = self.logged(reached)
            self.x.key("Return")
            wait_for(reached, lambda: self.logged(reached) > count, 60)
            time.sleep(1)
        windows, containers = self.logged("sent 0xB0"), self.logged("sent 0x24")
        self.x.key("Return")
        wait_for("the world again", lambda: self.logged("enters the demo world") > entered, 60)
        wait_for("the welcome window", lambda: self.logged("sent 0xB0") > windows, 60)
        wait_for("the backpack and the chest", lambda: self.logged("sent 0x24") >= containers + 2, 60)
        time.sleep(3)
        self.x.key("alt+c")
        time.sleep(1)
        self.picture("world_after_coming_back")
