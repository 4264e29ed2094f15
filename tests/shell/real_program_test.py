#!/usr/bin/env python3
"""The real program played as a player plays it.

Writes the demo installation, starts the demo server and the real program on a virtual X server
with SDL's X11 driver, moves the mouse and presses keys through the X server, reads the window's
pixels back from the X server and the demo server's log, and checks what the player sees: the main
menu, the login fields taking the focus when clicked, the world drawn around the player, the vendor's
context menu and shop, the dog's menu, the villager's trade, the book and a spell cast, the mahjong
table shown whole with a tile moved on it, a wall
chosen in the house designer's palette, placed and committed, walking
with the right button held, the paperdoll on a double click, every menu bar window that is built, the mail window, full screen
with Alt+Enter, the logout to the main menu and a clean end when the window closes; a signal ends it
on the main menu and in the world, and so does the loss of its X server. Every click is one click: the
pointer arrives, rests, then the button; nothing is clicked again when the program is slow, a wait
only looks again for its answer. The program reports every resource (art, strings, fonts, hues,
sounds, ...) it asks the installation for and does not get; one fails the run.

Usage: real_program_test.py qx qx-mkdemo qx-testserver [picture-folder]
Every wait polls, with generous limits, so that a loaded machine only makes the run slower.
QX_TEST_KEEP_GOING=1 goes on after a failed check and lists every failed check at the end.
"""

import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "real_program"))
from demo_walk import DemoWalk  # noqa: E402
from installation_copy import copy_installation  # noqa: E402
from create_walk import CreateWalk  # noqa: E402
from x_session import Failure, Hands, XSession, changed_box, changed_share, holds_within, log, wait_for  # noqa: E402
from windows_walk import WindowsWalk, centre  # noqa: E402
from login_walk import LoginWalk  # noqa: E402
from texts_walk import TextsWalk  # noqa: E402
from server_list_walk import ServerListWalk  # noqa: E402
from character_screen_walk import CharacterScreenWalk  # noqa: E402
from looks_walk import LooksWalk  # noqa: E402
from skills_drop_walk import SkillsDropWalk  # noqa: E402
from window_input_walk import WindowInputWalk  # noqa: E402
from options_walk import OptionsWalk  # noqa: E402
from demo_server_walk import DemoServerWalk  # noqa: E402
from world_safety_walk import WorldSafetyWalk  # noqa: E402
from layout_walk import LayoutWalk  # noqa: E402
from little_things_walk import LittleThingsWalk  # noqa: E402
from connect_walk import ConnectWalk  # noqa: E402
from trails_walk import TrailsWalk  # noqa: E402
from window_manager_walk import WindowManagerWalk  # noqa: E402
from keys_walk import KeysWalk  # noqa: E402
from login_road_walk import LoginRoadWalk  # noqa: E402
from leftovers_walk import LeftoversWalk  # noqa: E402
from details_walk import DetailsWalk  # noqa: E402
from house_walk import HouseWalk  # noqa: E402
from keeps_walk import KeepsWalk  # noqa: E402
from first_click_walk import FirstClickWalk  # noqa: E402
from server_window_walk import ServerWindowWalk  # noqa: E402

# Where things are in the 640 x 480 window, as the demo installation lays them out.
# The login fields (210 x 30) are clicked in their middles, as a newcomer clicks them, after the
# pointer rested there long enough for the field's tooltip to show (it shows after a second). Their
# left parts are compared, where the caret and the text show, once the pointer has moved on to a
# quiet place of the screen and the tooltip is gone.
ACCOUNT_FIELD = (433, 358)
PASSWORD_FIELD = (433, 398)
FIELD_SIZE = (90, 24)
TOOLTIP_REST = 1.5
# The caret is a short underline; a typed word adds many more pixels of ink than it.
CARET_PIXELS = 16
QUIET_PLACE = (600, 250)
VIEW_CENTRE = (320, 240)
# The player's paperdoll opens at the right edge below the menu bar, 262 pixels wide; its quit button
# is the third of the column of buttons, and the question's yes button sits right of the middle of
# the view.
PAPERDOLL_AREA = (378, 30, 262, 290)
# The menu bar's chat button, and the conference window it opens at the top left just below the menu
# bar, with its close box in its top right corner.
CHAT_BUTTON = 5
CHAT_WINDOW = (30, 50, 440, 200)
CHAT_CLOSE = (489, 51)
PAPERDOLL_QUIT = (378 + 185 + 30, 27 + 98 + 11)
QUESTION_YES = (350, 270)
# The backpack's and the chest's windows open on arrival at the top left, one over the other.
CONTAINERS_CENTRE = (140, 140)
# The menu bar is 610 pixels wide and 27 high at the top-left corner; right of it the world shows.
MENU_BAR_HEIGHT = 27
RIGHT_OF_MENU_BAR = (610, 0, 30, MENU_BAR_HEIGHT)
# The messenger's message window opens at (40, 40), 480 x 360.
INBOX_AREA = (40, 40, 480, 360)
# The demo server's window at (120, 80): its page button at (20, 225) turns to page two, whose own
# button at the same place turns back.
# Its first page shows an HTML box at (20, 50), 280 x 80, where the second shows other things.
SERVER_WINDOW_PAGE_AREA = (120 + 20, 80 + 50, 280, 80)
SERVER_WINDOW_PAGE_BUTTON = (120 + 24, 80 + 229)
# The demo house's sign stands one cell south-west of the player at the start. The designer window
# opens 640 x 172 at the left edge, 50 pixels down: its walls and commands buttons, the first cell and
# the fifth (the demo's wall) of its palette, and the commit button of its commands page.
HOUSE_SIGN = (276, 230)
DESIGNER_AREA = (0, 50, 640, 172)
DESIGNER_WALLS = (23, 105)
DESIGNER_FIRST_CELL = (152, 110)
DESIGNER_WALL_CELL = (340, 110)
DESIGNER_COMMANDS = (83, 164)
DESIGNER_COMMIT = (435, 110)
BESIDE_THE_PLAYER = (364, 284)
# The demo's mahjong table stands four cells east of where the player arrives. Its window is 670
# pixels square at (5, 32) with the command panel at its right edge, so the main window grows to hold
# it; on the cloth, the player's hand lies along the bottom edge and a corner of the cloth is free.
MAHJONG_TABLE = (VIEW_CENTRE[0] + 88, VIEW_CENTRE[1] + 88)
MAHJONG_WINDOW = (5, 32, 670, 670)
MAHJONG_HAND = (5 + 190, 32 + 635, 260, 30)
MAHJONG_FIRST_TILE = (5 + 200, 32 + 650)
MAHJONG_FREE_CLOTH = (5 + 600, 32 + 90)
MAHJONG_LEAVE = (5 + 215 + 35, 32 + 260 + 115)
# Character creation: the character list's New button, the first profession, and on the appearance
# page the left frame's edge beside and below the side buttons, the four swatch centres (skin, shirt,
# pants, hair), the skin colour button, a cell of the skin panel and the preview.
NEW_CHARACTER = (222, 405)
FIRST_PROFESSION = (220, 184)
FRAME_EDGE_BESIDE_BUTTON = (82, 148, 6, 16)
FRAME_EDGE_BELOW_BUTTONS = (82, 260, 6, 16)
SWATCH_CENTRES = [(550, 166), (550, 211), (550, 256), (550, 301)]
SKIN_COLOUR_BUTTON = (550, 146)
SKIN_PANEL_CELL = (530, 220)
COLOUR_COLUMN = (475, 125, 151, 310)
PREVIEW_AREA = (238, 98, 150, 280)


# The menu bar's eight buttons, at the middle of each: five of 69 pixels and three of 78 after the
# 30-pixel toggle, in the order radar, paperdoll, backpack, journal, skills, chat, help, context help.
def menu_bar_buttons():
    widths = [69, 78, 78, 78, 69, 69, 69, 69]
    left = 30
    centres = []
    for width in widths:
        centres.append((left + width // 2, 10))
        left += width
    return centres


class Run(Hands, LoginWalk, DemoWalk, WindowsWalk, TextsWalk, ServerListWalk, CreateWalk,
          CharacterScreenWalk, LooksWalk, SkillsDropWalk, WindowInputWalk, OptionsWalk, DemoServerWalk, WorldSafetyWalk,
          LayoutWalk, LittleThingsWalk, ConnectWalk, TrailsWalk, WindowManagerWalk, KeysWalk, LoginRoadWalk,
          LeftoversWalk, DetailsWalk, HouseWalk, KeepsWalk, FirstClickWalk, ServerWindowWalk):
    def __init__(self, qx, mkdemo, testserver, pictures):
        self.qx = qx
        self.mkdemo = mkdemo
        self.testserver = testserver
        self.pictures = pictures
        self.folder = tempfile.mkdtemp(prefix="qx-real-program-")
        self.server = None
        self.program = None
        self.x = None
        self.window = None
        self.shots = 0
        self.failed = []
        self.missing_seen = set()
        self.keep_going = os.environ.get("QX_TEST_KEEP_GOING") == "1"

    # What the demo server logged so far.
    def server_log(self):
        with open(os.path.join(self.folder, "server.log"), errors="replace") as log_file:
            return log_file.read()

    def logged(self, text):
        return self.server_log().count(text)

    def program_errors(self):
        with open(os.path.join(self.folder, "qx.err"), errors="replace") as err:
            return err.read()

    def missing_resources(self):
        """Every resource the program reported missing, once each, in the order first reported."""
        lines = [line for line in self.program_errors().splitlines() if line.startswith("missing resource: ")]
        return list(dict.fromkeys(lines))

    def note_missing(self, step):
        """Logs the resources the program missed since the last step, under the step's name; the run
        fails on them at the end, so that one walk lists them all."""
        new = [line for line in self.missing_resources() if line not in self.missing_seen]
        self.missing_seen.update(new)
        for line in new:
            log("%s (during: %s)" % (line, step))

    def preferences(self):
        try:
            with open(os.path.join(self.folder, "demo", "qx.cfg"), errors="replace") as cfg:
                return cfg.read()
        except OSError:
            return ""

    def picture(self, name=None):
        self.shots += 1
        save = None
        if self.pictures and name:
            save = os.path.join(self.pictures, "%02d_%s.ppm" % (self.shots, name))
        return wait_for("a picture of the window", lambda: self.x.picture(self.window, save))

    def start(self):
        demo = os.path.join(self.folder, "demo")
        made = subprocess.run([self.mkdemo, demo], capture_output=True, text=True, check=True)
        self.password = [line.split("password: ", 1)[1] for line in made.stdout.splitlines()
                         if line.startswith("demo account:")][0]
        # The start-up movies have tests of their own; without them the program opens straight on the
        # main menu, whose pictures the checks below compare.
        music = os.path.join(demo, "music")
        for name in os.listdir(music) if os.path.isdir(music) else []:
            if name.lower().endswith(".bik"):
                os.remove(os.path.join(music, name))
        # Ports of this run's own, so that runs side by side do not meet: login, game and messenger.
        for attempt in range(20):
            port = random.randrange(20000, 60000, 3)
            with open(os.path.join(self.folder, "server.log"), "w") as log_file:
                self.server = subprocess.Popen(
                    [self.testserver, demo, "--login-port", str(port), "--game-port", str(port + 1),
                     "--messenger-port", str(port + 2)],
                    stdout=log_file, stderr=subprocess.STDOUT)
            try:
                wait_for("the demo server", lambda: "login server on" in self.server_log()
                         or self.server.poll() is not None, 30)
            except Failure:
                pass
            if self.server.poll() is None and "messenger: cannot listen" not in self.server_log():
                break
            if self.server.poll() is None:
                self.server.terminate()
                self.server.wait(10)
        else:
            raise Failure("the demo server found no free ports")
        self.point_installation_at(demo, port)
        # A display number another X server takes at the same moment makes ours give up: start again.
        for attempt in range(5):
            self.x = XSession(self.folder)
            try:
                wait_for("the X server", lambda: self.x.server.poll() is not None
                         or self.x.tool("getdisplaygeometry") is not None, 30)
            except Failure:
                pass
            if self.x.server.poll() is None and self.x.tool("getdisplaygeometry") is not None:
                break
            self.x.stop()
        else:
            raise Failure("no X server could be started")
        # The later starts (signals, the lost X server) play on copies of the installation as it is
        # now, so that what the walk leaves in it (a remembered account, windows' places) does not
        # meet them.
        copy_installation(demo, os.path.join(self.folder, "pristine"))
        self.launch(demo)

    def point_installation_at(self, installation, port):
        """The installation logs in at a demo server's login port; its messenger settings, which name
        the demo's usual port, name the service beside that server (two ports on)."""
        with open(os.path.join(installation, "login.cfg"), "w") as config:
            config.write("LoginServer=127.0.0.1,%d\r\n" % port)
        with open(os.path.join(installation, "qx.cfg"), errors="replace") as cfg:
            settings = cfg.read()
        with open(os.path.join(installation, "qx.cfg"), "w") as cfg:
            cfg.write(settings.replace("Port=5300", "Port=%d" % (port + 2)))

    def launch(self, demo):
        """Starts the program on an installation; what it writes to its standard error is kept in qx.err
        (a later start's after an earlier one's)."""
        home = os.path.join(self.folder, "home")
        for sub in ("runtime", "config", "cache"):
            os.makedirs(os.path.join(home, sub), mode=0o700, exist_ok=True)
        # The system's message bus library, which SDL's X11 driver starts, keeps a buffer to the end;
        # the sanitizers of a checked build are told that it is not ours.
        suppressions = os.path.join(self.folder, "leaks.supp")
        with open(suppressions, "w") as supp:
            supp.write("leak:libdbus-1.so\n")
        environment = dict(self.x.environment, SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER="dummy",
                           LSAN_OPTIONS="suppressions=" + suppressions,
                           XDG_RUNTIME_DIR=os.path.join(home, "runtime"),
                           XDG_CONFIG_HOME=os.path.join(home, "config"),
                           XDG_CACHE_HOME=os.path.join(home, "cache"), QX_REPORT_MISSING_RESOURCES="1")
        self.program = subprocess.Popen([self.qx, "-r", demo], cwd=home, env=environment,
                                        stdout=open(os.path.join(self.folder, "qx.out"), "a"),
                                        stderr=open(os.path.join(self.folder, "qx.err"), "a"))
        try:
            self.window = wait_for("the program's window", self.x.window, 120)
        except Failure as failure:
            raise Failure("%s: %s" % (failure, self.program_state()))
        # The window opens where the screen centres it, under the pointer the X server starts with in
        # its middle: the pointer first rests at the quiet place, where the walk's pictures expect it.
        self.x.point(self.window, *QUIET_PLACE)

    def program_state(self):
        """What the program was doing: running or ended with its code, the last lines it wrote, and the
        windows the X server holds (with their names)."""
        code = self.program.poll() if self.program else None
        lines = []
        for name in ("qx.err", "qx.out"):
            try:
                with open(os.path.join(self.folder, name), errors="replace") as text:
                    lines += [line.rstrip() for line in text.readlines()[-200:]
                              if not line.startswith("missing resource: ")][-8:]
            except OSError:
                pass
        return "the program %s; its last lines: %s; the X server's windows: %s" % (
            "still runs" if code is None else "ended with code %s" % code, " | ".join(lines) or "none",
            ", ".join(self.x.window_names()) or "none")

    def stop(self):
        """Ends every program and server the walk started, whether it passed or failed."""
        if self.program and self.program.poll() is None:
            self.program.kill()
            self.program.wait()
        for server in (self.server, getattr(self, "quiet_server", None)):
            if server and server.poll() is None:
                server.send_signal(signal.SIGTERM)
                try:
                    server.wait(10)
                except subprocess.TimeoutExpired:
                    server.kill()
                    server.wait()
        if self.x:
            self.x.stop()

    def wait_for_change(self, what, before, area, limit=60.0):
        return wait_for(what, lambda: (lambda now: now if now.differs(before, *area) else None)(self.picture()),
                        limit)

    def changed_within(self, before, area, limit):
        """The first picture that differs from before in the area, or None when none does in time."""
        return holds_within(lambda: (lambda now: now if now.differs(before, *area) else None)(self.picture()), limit)

    # A newcomer points at the field, rests there long enough for its tooltip to show, clicks once and
    # types at once; the text shows in that field and nowhere else. The click is never repeated. The
    # fields' ink (their text and caret, in whatever colour the focus gives them) is counted once the
    # pointer has moved on: the other field (other_area) may lose its caret, gain no text.
    def type_into_field(self, field, area, other_area, text, what):
        self.x.point(self.window, *QUIET_PLACE, rest=TOOLTIP_REST)
        before = self.picture()
        self.x.click(self.window, *field, rest=TOOLTIP_REST)
        self.x.type(text)
        self.x.point(self.window, *QUIET_PLACE, rest=TOOLTIP_REST)
        typed = holds_within(lambda: (lambda now: now if now.ink(*area) > before.ink(*area) + CARET_PIXELS else None)(
            self.picture()), 10)
        if typed is None:
            typed = self.picture("not_typed_into_" + what.replace(" ", "_"))
        self.check(typed.ink(*area) > before.ink(*area) + CARET_PIXELS
                   and typed.ink(*other_area) <= before.ink(*other_area) + CARET_PIXELS,
                   "text typed after one click on the %s shows there and not in the other field" % what)

    # Logs in again from the main menu, opens character creation from the character list and looks
    # at the appearance page as a player does: the side buttons beside its lists, its colour swatches
    # and a colour picked from a panel.
    def create_a_character(self, menu):
        x = self.x
        password_area = (333, PASSWORD_FIELD[1] - 11, *FIELD_SIZE)
        account_area = (333, ACCOUNT_FIELD[1] - 11, *FIELD_SIZE)
        self.type_into_field(PASSWORD_FIELD, password_area, account_area, self.password, "password field")
        servers = self.logged("sent 0xA8")
        characters = self.logged("sent 0xA9")
        x.key("Return")
        wait_for("the server list again", lambda: self.logged("sent 0xA8") > servers, 60)
        time.sleep(1)
        x.key("Return")
        wait_for("the character list again", lambda: self.logged("sent 0xA9") > characters, 60)
        time.sleep(2)
        self.look_at_the_character_screen()
        before = self.picture()
        x.click(self.window, *NEW_CHARACTER)
        self.wait_for_change("the profession page", before, (0, 0, 640, 480))
        time.sleep(1)
        before = self.picture("profession_page")
        x.click(self.window, *FIRST_PROFESSION)
        self.wait_for_change("the appearance page", before, COLOUR_COLUMN)
        time.sleep(1)
        x.tool("mousemove", "--window", self.window, "320", "460")
        time.sleep(2)
        page = self.picture("appearance_page")
        self.check(page.region(*FRAME_EDGE_BESIDE_BUTTON) == page.region(*FRAME_EDGE_BELOW_BUTTONS),
                   "the side buttons leave the appearance page's lists and frame clear")
        swatches = [page.pixel(*centre) for centre in SWATCH_CENTRES]
        self.check(len(set(swatches)) >= 3, "the colour swatches show their colours (%s)" % swatches)

        x.click(self.window, *SKIN_COLOUR_BUTTON)
        self.wait_for_change("the skin panel", page, COLOUR_COLUMN)
        time.sleep(1)
        x.click(self.window, *SKIN_PANEL_CELL)
        time.sleep(1)
        x.tool("mousemove", "--window", self.window, "320", "460")
        picked = wait_for("the panel to step aside", lambda: (lambda p: p if p.pixel(*SWATCH_CENTRES[1]) == swatches[1]
                                                            else None)(self.picture()), 30)
        time.sleep(1)
        picked = self.picture("appearance_picked")
        self.check(picked.pixel(*SWATCH_CENTRES[0]) != swatches[0] and picked.differs(page, *PREVIEW_AREA),
                   "a picked skin colour shows in its swatch and on the preview")

    def check(self, condition, text):
        self.note_missing(text)
        if not condition:
            if not self.keep_going:
                raise Failure(text)
            log("FAILED CHECK: " + text)
            self.failed.append(text)
            return
        log("ok: " + text)

    def design_the_house(self):
        """The house's sign, one cell south-west of the player, begins the design; the wall is chosen in
        the palette, placed beside the player and committed from the commands page."""
        x = self.x
        used = self.logged("received 0x06")
        designs = self.logged("sent 0xD8")
        before = self.picture()
        x.click(self.window, *HOUSE_SIGN, repeat=2)
        wait_for("the sign used", lambda: self.logged("received 0x06") > used, 60)
        wait_for("the design begun", lambda: self.logged("sent 0xD8") > designs, 60)
        time.sleep(3)
        begun = self.picture("design_begun")
        self.check(changed_share(before, begun, DESIGNER_AREA) > 0.3,
                   "the house's sign opens the designer window at the left edge")
        self.look_at_the_designer(begun)
        self.look_through_the_galleries()
        x.click(self.window, *DESIGNER_WALLS)
        time.sleep(2)
        x.click(self.window, *DESIGNER_FIRST_CELL)
        time.sleep(2)
        walls = self.picture("designer_walls")
        x.click(self.window, *DESIGNER_WALL_CELL)
        time.sleep(2)
        placed = self.logged("received 0xD7")
        x.click(self.window, *BESIDE_THE_PLAYER)
        wait_for("the wall placed", lambda: self.logged("received 0xD7") > placed, 60)
        time.sleep(2)
        wall = self.picture("wall_placed")
        below = DESIGNER_AREA[1] + DESIGNER_AREA[3]
        self.check(wall.differs(walls, 0, below, 640, 480 - below), "the wall chosen in the palette shows where it was placed")
        x.click(self.window, *DESIGNER_COMMANDS)
        time.sleep(2)
        committed = self.logged("received 0xD7")
        x.click(self.window, *DESIGNER_COMMIT)
        # The commit, then the closing window's exit.
        wait_for("the commit", lambda: self.logged("received 0xD7") >= committed + 2, 60)
        time.sleep(2)
        closed = self.picture("house_committed")
        self.check(changed_share(begun, closed, DESIGNER_AREA) > 0.3, "the commit closes the designer window")

    def sit_at_the_mahjong_table(self):
        """A double click on the table opens it whole; a tile of the hand dragged onto the cloth is
        sent and a demo player answers with a discard; leaving asks first and tells the server."""
        x = self.x
        used = self.logged("received 0x06")
        updates = self.logged("sent 0xDA")
        x.click(self.window, *MAHJONG_TABLE, repeat=2)
        wait_for("the table used", lambda: self.logged("received 0x06") > used, 60)
        wait_for("the table's deal", lambda: self.logged("sent 0xDA") >= updates + 4, 60)
        wait_for("room for the table", lambda: (lambda size: size if size[0] >= 5 + 670 and size[1] >= 32 + 670
                                                else None)(x.geometry(self.window)), 60)
        time.sleep(2)
        table = self.picture("mahjong_table")
        self.read_the_mahjong_log(table)
        self.check(table.width >= 5 + 670 and table.height >= 32 + 670, "the mahjong table fits in the window")
        left, top, width, height = MAHJONG_WINDOW
        corners = [(left + 5, top + 5), (left + width - 6, top + 5), (left + 5, top + height - 6),
                   (left + width - 6, top + height - 6)]
        self.check(all(max(table.pixel(*corner)) >= 16 for corner in corners),
                   "the cloth's four corners are drawn")
        self.check(len(table.colours(*MAHJONG_HAND)) >= 4, "the player's hand shows along the bottom edge")

        moves = self.logged("received 0xDA")
        x.tool("mousemove", "--window", self.window, *map(str, MAHJONG_FIRST_TILE))
        time.sleep(0.3)
        x.tool("mousedown", "1")
        time.sleep(0.2)
        for step in range(1, 11):
            x.tool("mousemove", "--window", self.window, str(MAHJONG_FIRST_TILE[0] + step * 10),
                   str(MAHJONG_FIRST_TILE[1] - step * 11))
            time.sleep(0.05)
        x.tool("mouseup", "1")
        wait_for("the tile move", lambda: self.logged("received 0xDA") > moves, 60)
        time.sleep(2)
        moved = self.picture("mahjong_tile_moved")
        self.check(moved.differs(table, *MAHJONG_HAND), "a tile dragged out of the hand leaves it")

        self.pull_the_table_up()
        x.click(self.window, *MAHJONG_FREE_CLOTH, button=3)
        time.sleep(1)
        self.picture("mahjong_leave_question")
        leaves = self.logged("received 0xDA")
        x.click(self.window, *MAHJONG_LEAVE)
        wait_for("leaving the table", lambda: self.logged("received 0xDA") > leaves, 60)
        time.sleep(1)
        left = self.picture("mahjong_left")
        self.check(changed_share(moved, left, (MAHJONG_WINDOW[0], MAHJONG_WINDOW[1], 630, 440)) > 0.3,
                   "leaving the mahjong table closes its window")
        self.window_size_comes_back()

    def play(self):
        self.start()
        x = self.x

        # The main menu is drawn: the stone backdrop and the login panel, not a black window.
        menu = wait_for("the main menu", lambda: (lambda p: p if p.black_share(0, 0, 640, 480) < 0.5 else None)(
            self.picture()), 120)
        self.picture("main_menu")
        self.check(len(menu.colours(0, 0, 640, 480)) > 8, "the main menu is drawn")

        # The side buttons, the credits and the introduction, the fields, a wrong password and the
        # second try, the server list and the character screen, as a newcomer meets them.
        self.walk_into_the_world(menu)
        wait_for("the world", lambda: self.logged("enters the demo world"), 60)
        # The screen goes black between the character screen and the world: wait for the world itself.
        entered = holds_within(lambda: (lambda p: p if p.differs(menu, 0, 30, 640, 450) and
                                        p.black_share(0, 30, 640, 450) < 0.5 else None)(self.picture()), 60)
        self.check(entered is not None, "logging in reaches the world, which is drawn")

        self.close_the_tip()
        # The demo server's window opens over the middle of the view; its page button turns to page
        # two and back; a right click closes it.
        wait_for("the welcome window", lambda: self.logged("sent 0xB0"), 60)
        time.sleep(2)
        first_page = self.picture("server_window")
        x.click(self.window, *SERVER_WINDOW_PAGE_BUTTON)
        page_two = self.changed_within(first_page, SERVER_WINDOW_PAGE_AREA, 30)
        self.check(page_two is not None, "the server window's page button turns to page two")
        time.sleep(1)
        self.picture("server_window_page_two")
        x.click(self.window, *SERVER_WINDOW_PAGE_BUTTON)
        try:
            again = wait_for("the first page again", lambda: (lambda p: p if not p.differs(
                first_page, *SERVER_WINDOW_PAGE_AREA) else None)(self.picture()), 30)
        except Failure:
            again = None
        self.check(again is not None, "page two's button turns back to the first page")
        x.click(self.window, 280, 300, button=3)
        time.sleep(1)
        self.fill_in_the_server_window()
        self.split_the_coins()
        # The backpack's and the chest's windows open on arrival, one over the other: both are
        # closed, so that the view shows and the backpack's window shows when the menu bar opens it.
        for _ in range(2):
            x.click(self.window, *CONTAINERS_CENTRE, button=3)
            time.sleep(1)
        self.first_view = view = self.picture("world")
        self.check(view.black_share(0, 30, 640, 450) < 0.05, "the world view is drawn, not black")
        # The player stands in the middle: colours of its own over the land around it.
        land = view.colours(20, 440, 40, 40) | view.colours(580, 440, 40, 40)
        figure = view.colours(VIEW_CENTRE[0] - 10, VIEW_CENTRE[1] - 60, 20, 60) - land
        self.check(len(figure) >= 3, "the player is drawn in the middle of the view")
        self.no_stray_box_at_the_lower_right(view)
        self.click_the_vendor_after_pulling_a_bar()

        self.meet_the_demo_world(view)
        self.meet_the_details()
        self.use_a_skill()
        self.drop_on_the_ground()
        self.sell_the_book()
        self.look_for_leftovers()

        self.join_the_party()
        self.sit_at_the_mahjong_table()
        remembered = self.remember_the_player()
        self.design_the_house()
        self.remember_the_house()
        self.meet_the_player_after_the_design(remembered)
        self.walk_away_and_back()
        self.come_back_to_the_house()
        self.walk_west_under_the_toggle()
        self.look_at_the_pond()
        self.open_the_ability_book()
        self.type_nothing_with_chords()

        # Holding the right button away from the player walks toward the pointer.
        x.tool("mousemove", "--window", self.window, str(VIEW_CENTRE[0] + 160), str(VIEW_CENTRE[1]))
        time.sleep(0.5)
        x.tool("mousedown", "3")
        try:
            wait_for("a walk request", lambda: self.logged("received 0x02") >= 2, 60)
        finally:
            x.tool("mouseup", "3")
        time.sleep(2)
        walked = self.picture("walked")
        self.check(walked.differs(view, 0, 30, 640, 450), "holding the right button walks and the view scrolls")

        # A double click on the player opens its paperdoll.
        before = self.picture()
        asked = self.logged("sent 0x88")
        x.click(self.window, VIEW_CENTRE[0], VIEW_CENTRE[1] - 45, repeat=2)
        wait_for("the paperdoll packet", lambda: self.logged("sent 0x88") > asked, 60)
        self.changed_within(before, PAPERDOLL_AREA, 60)
        time.sleep(1)
        doll = self.picture("paperdoll")
        self.check(changed_share(before, doll, PAPERDOLL_AREA) > 0.3, "a double click on the player opens the paperdoll")
        self.check(not doll.differs(before, *RIGHT_OF_MENU_BAR),
                   "the paperdoll opens below the menu bar, not under it")
        self.look_at_the_paperdoll_buttons(doll)
        self.the_logout_button_tells_what_it_does()
        self.hover_the_paperdoll()
        self.lift_the_trousers()
        self.hover_the_player()
        self.answer_the_staff_page()
        self.press_the_paperdoll_buttons()
        self.read_the_password_labels()
        self.ask_for_a_player_to_ignore()
        self.lock_the_filter()
        self.look_at_the_macro_page()
        self.choose_from_the_command_list()
        self.use_the_other_tabs()
        self.slide_the_picker_shade()
        self.read_the_picker_confirm_button()
        self.write_two_filter_words()
        self.answer_the_paperdoll()
        x.click(self.window, 500, 200, button=3)
        time.sleep(1)
        self.check(changed_share(doll, self.picture(), PAPERDOLL_AREA) > 0.3, "a right click closes the paperdoll")

        # The journal, the skills, the status window, the map and the help, each looked at, used and
        # closed as its player would.
        self.walk_the_windows(menu_bar_buttons(), (VIEW_CENTRE[0], VIEW_CENTRE[1] - 45))
        self.read_the_status_window((VIEW_CENTRE[0], VIEW_CENTRE[1] - 45))

        # The other menu bar buttons open their windows too: the paperdoll and the backpack the demo
        # player wears (the server opens it); the map, the journal, the skills and the context help
        # were walked above.
        checked = {1: "sent 0x88", 2: "sent 0x24"}
        buttons = menu_bar_buttons()
        for index, answered in checked.items():
            before = self.picture()
            count = self.logged(answered) if answered else 0
            x.click(self.window, *buttons[index])
            if answered:
                wait_for("the server's part of button %d" % (index + 1), lambda: self.logged(answered) > count, 60)
            holds_within(lambda: (lambda now: now if changed_share(before, now, (0, 30, 640, 450)) > 0.03 else None)(
                self.picture()), 60)
            time.sleep(1)
            after = self.picture("menu_bar_%d" % (index + 1))
            box = changed_box(before, after, (0, 30, 640, 450))
            self.check(box is not None and changed_share(before, after, (0, 30, 640, 450)) > 0.03,
                       "menu bar button %d opens its window" % (index + 1))
            # Closed again by a right click where it appeared.
            if box:
                x.click(self.window, (box[0] + box[2]) // 2, (box[1] + box[3]) // 2, button=3)
                time.sleep(1)
                area = (box[0], box[1], box[2] - box[0] + 1, box[3] - box[1] + 1)
                self.check(changed_share(after, self.picture("menu_bar_%d_closed" % (index + 1)), area) > 0.3,
                           "a right click closes the window of menu bar button %d" % (index + 1))

        # The chat button opens the conference window, which the demo server fills with its lobby; a right
        # click leaves it open, its close box at the top right shuts it.
        before = self.picture()
        count = self.logged("sent 0xB2")
        x.click(self.window, *buttons[CHAT_BUTTON])
        wait_for("the chat server's answer", lambda: self.logged("sent 0xB2") > count, 60)
        chat = holds_within(lambda: (lambda now: now if changed_share(before, now, CHAT_WINDOW) > 0.5 else None)(
            self.picture()), 30)
        time.sleep(1)
        chat = self.picture("chat_window")
        self.check(changed_share(before, chat, CHAT_WINDOW) > 0.5 and len(chat.colours(*CHAT_WINDOW)) >= 6,
                   "the chat button opens the conference window")
        x.click(self.window, *centre(CHAT_WINDOW), button=3)
        time.sleep(1)
        self.check(changed_share(chat, self.picture("chat_window_right_clicked"), CHAT_WINDOW) < 0.1,
                   "a right click leaves the chat window open")
        self.send_a_private_line(chat)
        x.click(self.window, *CHAT_CLOSE)
        closed = holds_within(lambda: (lambda now: now if changed_share(chat, now, CHAT_WINDOW) > 0.5 else None)(
            self.picture()), 30)
        self.picture("chat_window_closed")
        self.check(closed is not None, "the chat window's close box shuts it")
        self.the_chat_thumb_stays_with_the_text(buttons[CHAT_BUTTON])

        # The menu bar has no mail button: the demo installation's macro, Alt+M, opens the messenger's
        # message window, which asks the demo's messaging service for the mailbox and shows it.
        wait_for("the messenger's connection", lambda: self.logged("messenger: client connected"), 60)
        before = self.picture()
        lists = self.logged("messenger: received /s")
        x.key("alt+m")
        wait_for("the mailbox request", lambda: self.logged("messenger: received /s") > lists, 60)
        inbox = wait_for("the message window", lambda: (
            lambda now: now if changed_share(before, now, INBOX_AREA) > 0.5 else None)(self.picture()), 60)
        time.sleep(2)
        inbox = self.picture("mail_inbox")
        self.check(changed_share(before, inbox, INBOX_AREA) > 0.5, "Alt+M opens the message window")
        # The mailbox's group row shows where the list was empty before the answer came.
        group_row = (INBOX_AREA[0] + 30, INBOX_AREA[1] + 50, 200, 12)
        self.check(len(inbox.colours(*group_row)) >= 2, "the message window lists the demo mailbox")
        self.walk_the_messenger()
        self.rest_on_the_picture_buttons()
        x.click(self.window, INBOX_AREA[0] + INBOX_AREA[2] // 2, INBOX_AREA[1] + 200, button=3)
        told = holds_within(lambda: self.logged("messenger: received /y"), 60)
        time.sleep(1)
        self.check(told and changed_share(inbox, self.picture(), INBOX_AREA) > 0.5,
                   "a right click closes the message window and tells the service")

        # Alt+Enter toggles full screen and back; the program keeps the choice in its preferences.
        x.key("alt+Return")
        self.check(holds_within(lambda: "FullScreen=on" in self.preferences(), 30), "Alt+Enter goes full screen")
        time.sleep(1)
        x.key("alt+Return")
        self.check(holds_within(lambda: "FullScreen=off" in self.preferences(), 30), "Alt+Enter goes back to the window")
        time.sleep(1)
        self.full_screen_without_a_window_manager()
        self.come_back_to_what_was_left(menu)

        # The paperdoll's quit button, then yes: the main menu again.
        before = self.picture()
        asked = self.logged("sent 0x88")
        x.click(self.window, VIEW_CENTRE[0], VIEW_CENTRE[1] - 45, repeat=2)
        wait_for("the paperdoll again", lambda: self.logged("sent 0x88") > asked, 60)
        # It may be open still from the menu bar: then it only comes to the front.
        time.sleep(2)
        self.press_the_last_paperdoll_buttons()
        before = self.picture()
        x.click(self.window, PAPERDOLL_QUIT[0], PAPERDOLL_QUIT[1])
        self.wait_for_change("the quit question", before, (120, 90, 400, 300))
        self.picture("quit_question")
        x.click(self.window, *QUESTION_YES)
        wait_for("the logout", lambda: "[game" in self.server_log() and self.logged("] closed") >= 2, 60)
        menu_again = wait_for("the main menu again", lambda: (lambda p: p if not p.differs(
            menu, 0, 30, 120, 60) else None)(self.picture()), 60)
        self.picture("main_menu_again")
        self.check(menu_again is not None, "the logout returns to the main menu")

        self.create_a_character(menu_again)
        self.create_a_custom_character()
        self.no_tip_after_dont_show_again()
        self.look_at_the_new_character()

        # Closing the window ends the program cleanly.
        x.ask_to_close(self.window)
        ended = holds_within(lambda: self.program.poll() is not None, 60)
        self.check(ended and self.program.returncode == 0, "the program ends with exit code 0 when its window closes")
        self.start_again_and_look_at_the_options()

        self.the_character_played_last_is_chosen()
        self.a_click_on_a_row_then_enter()
        self.walk_the_login_road_again()
        self.delete_a_character()
        self.the_one_left_after_a_delete_is_chosen()
        self.a_tap_on_a_server_row()
        self.the_skill_list_scrolls()
        self.the_city_chosen_stays_over_back()
        self.servers_that_stop_answering()
        self.end_by_signals()
        self.the_window_keeps_its_place()
        self.full_screen_as_the_desktop_allows()
        # Last: the X server goes away.
        self.lose_the_x_server()

        missing = self.missing_resources()
        self.check(not missing, "the installation holds every resource the program asked for (%d missing:\n    %s)" % (
            len(missing), "\n    ".join(line[len("missing resource: "):] for line in missing)))
        if self.failed:
            raise Failure("%d checks failed:\n  %s" % (len(self.failed), "\n  ".join(self.failed)))

    def fresh_start(self, name):
        """The program started again on a fresh copy of the installation, up to its main menu."""
        installation = os.path.join(self.folder, name)
        copy_installation(os.path.join(self.folder, "pristine"), installation)
        self.launch(installation)
        return wait_for("the main menu", lambda: (lambda p: p if p.black_share(0, 0, 640, 480) < 0.5 else None)(
            self.picture()), 120)

    def ends_promptly(self):
        """Whether the program ends within 2 seconds (scaled by QX_TEST_SLOW); one still running then is
        killed, so that the next start finds it gone."""
        ended = holds_within(lambda: self.program.poll() is not None, 2.0) is not None
        if not ended:
            self.program.kill()
        self.program.wait()
        return ended

    def end_by_signals(self):
        """A signal to end (SIGTERM from the system, SIGINT from a terminal's Ctrl+C) ends the program
        at once and cleanly, on the main menu and in the world."""
        self.fresh_start("signal_on_menu")
        self.program.send_signal(signal.SIGTERM)
        ended = self.ends_promptly()
        self.check(ended and self.program.returncode == 0,
                   "SIGTERM on the main menu ends the program within 2 seconds with exit code 0 (%s)" %
                   self.program.returncode)

        self.fresh_start("signal_in_world")
        account_area = (333, ACCOUNT_FIELD[1] - 11, *FIELD_SIZE)
        password_area = (333, PASSWORD_FIELD[1] - 11, *FIELD_SIZE)
        self.type_into_field(ACCOUNT_FIELD, account_area, password_area, "demo", "account field")
        self.type_into_field(PASSWORD_FIELD, password_area, account_area, self.password, "password field")
        entered = self.logged("enters the demo world")
        for reached in ("sent 0xA8", "sent 0xA9", "enters the demo world"):
            count = self.logged(reached)
            self.x.key("Return")
            wait_for(reached, lambda: self.logged(reached) > count, 60)
            time.sleep(1)
        self.check(self.logged("enters the demo world") > entered, "the player is in the world again")
        time.sleep(2)
        self.picture("world_before_sigint")
        self.program.send_signal(signal.SIGINT)
        ended = self.ends_promptly()
        self.check(ended and self.program.returncode == 0,
                   "SIGINT in the world ends the program within 2 seconds with exit code 0 (%s)" %
                   self.program.returncode)

    def lose_the_x_server(self):
        """When its X server goes away the program ends within 2 seconds and says why."""
        errors_before = len(self.program_errors())
        self.fresh_start("lost_display")
        time.sleep(1)
        self.x.server.kill()
        self.x.server.wait()
        ended = self.ends_promptly()
        said = self.program_errors()[errors_before:]
        said = "\n".join(line for line in said.splitlines() if not line.startswith("missing resource: "))
        log("the program said: " + said.strip())
        self.check(ended, "the program ends within 2 seconds when its X server goes away")
        # Ended by itself with a failure code, not by a crash or a signal (a negative code here).
        self.check(ended and self.program.returncode > 0,
                   "the program ends on its own, not by a crash, when its X server goes away (%s)" %
                   self.program.returncode)
        self.check("lost its display" in said, "the program says that it lost its display")


def main():
    if len(sys.argv) < 4:
        print(__doc__)
        return 2
    for tool in ("Xvfb", "xdotool", "import"):
        if shutil.which(tool) is None:
            print("missing tool: " + tool + " (scripts/setup-deps installs it)")
            return 1
    pictures = sys.argv[4] if len(sys.argv) > 4 else os.environ.get("QX_TEST_PICTURES")
    run = Run(*[os.path.abspath(path) for path in sys.argv[1:4]], pictures)
    try:
        run.play()
        log("the real program played as a player plays it")
        return 0
    except (Failure, subprocess.CalledProcessError) as failure:
        log("FAILED: %s" % failure)
        if run.program is not None and run.x is not None and run.x.server.poll() is None:
            log("when the walk gave up: " + run.program_state())
        if run.x is not None and run.x.server.poll() is not None:
            log("the X server had ended, with code %s" % run.x.server.returncode)
        for name in ("server.log", "qx.err", "xvfb.log"):
            path = os.path.join(run.folder, name)
            if os.path.exists(path):
                with open(path, errors="replace") as text:
                    log("--- last lines of %s:\n%s" % (name, "".join(text.readlines()[-80:])))
        return 1
    finally:
        run.stop()
        shutil.rmtree(run.folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
