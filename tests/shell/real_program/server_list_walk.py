"""The server list's sort buttons, as a player uses them before choosing a shard."""

import time

from x_session import wait_for

# The list of shards stands at (150, 90), 400 x 316; its rows begin 10 pixels down and 74 in, and its
# three sort buttons (by time zone, by load, by ping) stand along its foot, 108 pixels apart.
SERVER_ROWS = (150 + 74, 90 + 10, 176, 40)
SORT_BUTTON_SIZE = (100, 22)
SORT_BUTTONS = [(150 + 80 + 108 * n, 90 + 276) for n in range(3)]
SORT_CAPTION = (150, 90 + 276, 78, 22)
# The arrow at the bottom right goes on with the shard chosen when the list opened.
SERVER_LIST_NEXT = (610 + 13, 445 + 13)


class ServerListWalk:
    def sort_the_servers(self):
        """The list opens sorted by time zone, with its sort buttons drawn under it; the load button
        brings the quietest shard to the top; the arrow goes on with the shard chosen at the start."""
        x = self.x
        time.sleep(1)
        listed = self.picture("server_list")
        for n, (left, top) in enumerate(SORT_BUTTONS):
            self.check(len(listed.colours(left, top, *SORT_BUTTON_SIZE)) >= 3,
                       "sort button %d is drawn with its caption" % (n + 1))
        self.check(len(listed.colours(*SORT_CAPTION)) >= 2, "the caption before the sort buttons is drawn")
        self.check(len(listed.colours(*SERVER_ROWS)) >= 2, "the shards are listed")

        by_load = SORT_BUTTONS[1]
        x.click(self.window, by_load[0] + SORT_BUTTON_SIZE[0] // 2, by_load[1] + SORT_BUTTON_SIZE[1] // 2)
        sorted_list = wait_for("the rows in the order of load", lambda: (
            lambda now: now if now.differs(listed, *SERVER_ROWS) else None)(self.picture()), 30)
        time.sleep(1)
        sorted_list = self.picture("server_list_by_load")
        self.check(sorted_list.differs(listed, *SERVER_ROWS), "the load button reorders the shards")

        x.click(self.window, *SERVER_LIST_NEXT)
