"""The main window's place and full screen as a desktop treats them: on a bare X server and under a
window manager (openbox) that frames the window, starts after the program or quits while it runs; the
window keeps where it was put, its frame stays on the screen, full screen follows what the screen can
do, and the window manager's close key ends the program as its close button does."""

import ctypes
import os
import subprocess
import time

from character_screen_walk import PASSWORD_FIELD, SCREEN, within
from installation_copy import copy_installation
from window_input_walk import TIP_BESIDE_THE_SERVER_WINDOW, tip_drawn
from x_session import Failure, wait_for

# The main menu's account field (the password field is the character screen walk's) and their size.
ACCOUNT_FIELD = (433, 358)
FIELD_SIZE = (90, 24)
# The menu bar's paperdoll button (the arrival's windows may cover the player), the paperdoll's quit
# button and the quit question's yes.
PAPERDOLL_BUTTON = (30 + 69 + 78 // 2, 10)
PAPERDOLL_QUIT = (378 + 185 + 30, 27 + 98 + 11)
QUESTION_YES = (350, 270)
# The arrival's windows, each closed by a right click: the demo server's window below the tip and the
# backpack's and the chest's windows one over the other.
SERVER_WINDOW = (280, 300)
CONTAINERS = (140, 140)
# Where a 640 x 480 window stands centred on the walk's 1280 x 1024 screen.
MIDDLE_OF_THE_SCREEN = (320, 272)


class WindowTree:
    """Asks the X server where a window and the frame a window manager put around it stand."""

    def __init__(self, x):
        self.x = x
        lib = x.x11
        lib.XDefaultRootWindow.restype = ctypes.c_ulong
        lib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        lib.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                   ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p),
                                   ctypes.POINTER(ctypes.c_uint)]
        lib.XGetGeometry.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                     ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int),
                                     ctypes.POINTER(ctypes.c_uint), ctypes.POINTER(ctypes.c_uint),
                                     ctypes.POINTER(ctypes.c_uint), ctypes.POINTER(ctypes.c_uint)]
        lib.XTranslateCoordinates.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int,
                                              ctypes.c_int, ctypes.POINTER(ctypes.c_int),
                                              ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong)]
        lib.XFree.argtypes = [ctypes.c_void_p]

    def _ask(self, question):
        lib = self.x.x11
        display = lib.XOpenDisplay(self.x.display.encode())
        if not display:
            raise Failure("cannot open the X display")
        try:
            return question(lib, display)
        finally:
            lib.XCloseDisplay(display)

    def places(self, window):
        """The window's client area on the screen (x, y) and its top-level window's rectangle (x, y,
        width, height): the frame under a window manager, the window itself on a bare server. None
        while the window does not exist."""

        def question(lib, display):
            root = lib.XDefaultRootWindow(display)
            top = ctypes.c_ulong(int(window))
            while True:
                found_root, parent = ctypes.c_ulong(), ctypes.c_ulong()
                children, count = ctypes.c_void_p(), ctypes.c_uint()
                if not lib.XQueryTree(display, top, ctypes.byref(found_root), ctypes.byref(parent),
                                      ctypes.byref(children), ctypes.byref(count)):
                    return None
                if children:
                    lib.XFree(children)
                if parent.value == root:
                    break
                top = parent
            found_root, left, top_y = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_int()
            width, height, border, depth = ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint()
            if not lib.XGetGeometry(display, top, ctypes.byref(found_root), ctypes.byref(left), ctypes.byref(top_y),
                                    ctypes.byref(width), ctypes.byref(height), ctypes.byref(border),
                                    ctypes.byref(depth)):
                return None
            client_x, client_y, child = ctypes.c_int(), ctypes.c_int(), ctypes.c_ulong()
            lib.XTranslateCoordinates(display, int(window), root, 0, 0, ctypes.byref(client_x),
                                      ctypes.byref(client_y), ctypes.byref(child))
            return ((client_x.value, client_y.value),
                    (left.value, top_y.value, width.value, height.value), top.value != int(window))

        return self._ask(question)


class Openbox:
    """openbox on the walk's X server, started and stopped by the walk."""

    def __init__(self, x, folder):
        # openbox runs its start-up command once it manages the screen.
        self.ready_mark = os.path.join(folder, "openbox.ready")
        if os.path.exists(self.ready_mark):
            os.remove(self.ready_mark)
        self.process = subprocess.Popen(["openbox", "--sm-disable", "--startup", "touch " + self.ready_mark],
                                        env=x.environment, stdout=subprocess.DEVNULL,
                                        stderr=open(os.path.join(folder, "openbox.log"), "a"))

    def wait_until_ready(self):
        wait_for("openbox to take the screen",
                 lambda: os.path.exists(self.ready_mark) or self.process.poll() is not None, 60)
        if self.process.poll() is not None:
            raise Failure("openbox ended at its start (exit code %s)" % self.process.returncode)

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


class WindowManagerWalk:
    """Mixed into the real-program Run: uses its x session, fresh starts, pictures, the server log and
    check."""

    def window_places(self):
        return WindowTree(self.x).places(self.window)

    def framed(self):
        """The frame's rectangle once a window manager has framed the window, else None."""
        places = self.window_places()
        return places[1] if places and places[2] else None

    def unframed(self):
        places = self.window_places()
        return places if places and not places[2] else None

    def frame_on_screen(self, when):
        frame = wait_for("the window manager's frame around the window", self.framed, 60)
        # A window manager settles the frame in a few steps: judged once it holds still.
        time.sleep(1)
        frame = self.framed() or frame
        self.check(frame[0] >= 0 and frame[1] >= 0 and frame[0] + frame[2] <= SCREEN[0] and
                   frame[1] + frame[3] <= SCREEN[1],
                   "%s the window's frame stays on the screen, its title bar and close box too (frame at %s)" %
                   (when, frame))
        return frame

    def start_openbox(self):
        manager = Openbox(self.x, self.folder)
        try:
            wait_for("openbox to frame the program's window", self.framed, 60)
        except Failure:
            manager.stop()
            raise
        # The window that was there before openbox has no focus yet: the player gives it the focus
        # first, as a click on its title bar does.
        self.x.tool("windowactivate", "--sync", self.window)
        return manager

    def stop_openbox(self, manager):
        manager.stop()
        wait_for("the window to stand alone once openbox has quit", self.unframed, 60)

    def menu_shown(self):
        return wait_for("the main menu", lambda: (lambda p: p if p.black_share(0, 0, 640, 480) < 0.5 else None)(
            self.picture()), 120)

    def log_in_to_the_world(self, with_account):
        account_area = (333, ACCOUNT_FIELD[1] - 11, *FIELD_SIZE)
        password_area = (333, PASSWORD_FIELD[1] - 11, *FIELD_SIZE)
        if with_account:
            self.type_into_field(ACCOUNT_FIELD, account_area, password_area, "demo", "account field")
        self.type_into_field(PASSWORD_FIELD, password_area, account_area, self.password, "password field")
        for reached in ("sent 0xA8", "sent 0xA9", "enters the demo world"):
            count = self.logged(reached)
            self.x.key("Return")
            wait_for(reached, lambda: self.logged(reached) > count, 60)
            time.sleep(1)
        # The world is drawn, and the world's desktop laid out, a moment after the server let us in.
        wait_for("the world drawn", lambda: (lambda p: p if p.black_share(0, 30, 640, 450) < 0.5 else None)(
            self.picture()), 60)
        time.sleep(2)

    def put_away_the_arrival(self):
        """The tip of the day, the demo server's window and the two containers of the first arrival,
        each closed by a right click, so that the menu bar's buttons are taken."""
        wait_for("the tip drawn", lambda: tip_drawn(self.picture()), 60)
        self.x.click(self.window, *TIP_BESIDE_THE_SERVER_WINDOW, button=3)
        wait_for("the tip closed", lambda: not tip_drawn(self.picture()), 30)
        wait_for("the welcome window", lambda: self.logged("sent 0xB0"), 60)
        time.sleep(1)
        self.x.click(self.window, *SERVER_WINDOW, button=3)
        time.sleep(1)
        for _ in range(2):
            self.x.click(self.window, *CONTAINERS, button=3)
            time.sleep(1)
        self.picture("window_manager_world")

    def log_out_to_the_menu(self):
        asked = self.logged("sent 0x88")
        self.x.click(self.window, *PAPERDOLL_BUTTON)
        wait_for("the paperdoll", lambda: self.logged("sent 0x88") > asked, 60)
        time.sleep(2)
        self.x.click(self.window, *PAPERDOLL_QUIT)
        time.sleep(2)
        closed = self.logged("] closed")
        self.x.click(self.window, *QUESTION_YES)
        wait_for("the logout", lambda: self.logged("] closed") > closed, 60)
        self.menu_shown()
        time.sleep(2)

    def the_window_keeps_its_place(self):
        """On a bare X server the window stays where it was put (the middle of the screen) when the
        world is entered. Under openbox, started while the program runs, the frame stays on the screen
        and in its place through a logout and a new entry; Alt+F4 then ends the program as the frame's
        close button does, with exit code 0."""
        self.fresh_start("window_place")
        # Put in the middle of the screen, as a player's tool puts it where no window manager runs.
        start = MIDDLE_OF_THE_SCREEN
        self.x.tool("windowmove", self.window, str(start[0]), str(start[1]))
        wait_for("the window in the middle of the screen", lambda: (self.unframed() or [None])[0] == start, 30)
        self.log_in_to_the_world(with_account=True)
        self.put_away_the_arrival()
        places = self.window_places()
        self.check(places and places[0] == start,
                   "entering the world leaves the window where it was on a bare X server (%s, was %s)" %
                   (places and places[0], start))

        manager = self.start_openbox()
        try:
            frame = self.frame_on_screen("under openbox started after the program,")
            self.log_out_to_the_menu()
            after_logout = self.frame_on_screen("after logging out under openbox")
            self.check(after_logout == frame, "logging out leaves the frame in its place (%s, was %s)" %
                       (after_logout, frame))
            self.log_in_to_the_world(with_account=False)
            in_world = self.frame_on_screen("entering the world under openbox")
            self.check(in_world == frame, "entering the world leaves the frame in its place (%s, was %s)" %
                       (in_world, frame))
            errors_before = len(self.program_errors())
            self.x.key("alt+F4")
            ended = within(lambda: self.program.poll() is not None, 60)
            said = self.program_errors()[errors_before:]
            outcome = "exit code %s" % self.program.returncode if ended else "still running"
            if said.strip():
                outcome += ", said: " + said.strip()
            self.check(ended and self.program.returncode == 0 and "X Error" not in said,
                       "Alt+F4 under openbox ends the program as the close button does, with exit code 0 (%s)" %
                       outcome)
        finally:
            manager.stop()
            if self.program.poll() is None:
                self.program.kill()
                self.program.wait()

    def full_screen_as_the_desktop_allows(self):
        """A fresh start under openbox puts the frame on the screen. When openbox quits while the
        program runs, Alt+Enter still makes the window cover the screen and the preferences say so;
        Alt+Enter again gives the window back. A saved full screen is taken up at the next start on a
        bare X server, and Alt+Enter then leaves it."""
        manager = Openbox(self.x, self.folder)
        try:
            manager.wait_until_ready()
            self.fresh_start("window_manager_start")
            self.frame_on_screen("at a fresh start under openbox")
        except BaseException:
            manager.stop()
            raise
        self.stop_openbox(manager)
        self.x.key("alt+Return")
        covered = within(lambda: self.x.geometry(self.window) == SCREEN, 10)
        self.check(covered and "FullScreen=on" in self.preferences_of("window_manager_start"),
                   "after openbox quit, Alt+Enter makes the window cover the screen and saves FullScreen=on (%s)" %
                   (self.x.geometry(self.window),))
        self.x.key("alt+Return")
        back = within(lambda: self.x.geometry(self.window) == (640, 480), 10)
        self.check(back and "FullScreen=off" in self.preferences_of("window_manager_start"),
                   "Alt+Enter again gives the 640 x 480 window back and saves FullScreen=off (%s)" %
                   (self.x.geometry(self.window),))
        self.close_and_wait()

        installation = os.path.join(self.folder, "saved_full_screen")
        copy_installation(os.path.join(self.folder, "pristine"), installation)
        self.set_preference(installation, "FullScreen", "on")
        self.launch(installation)
        # Judged once the main menu is drawn: the window may cover the screen for a moment before.
        wait_for("the main menu", lambda: (lambda p: p if p.black_share(0, 0, p.width, p.height) < 0.5 else None)(
            self.picture()), 120)
        time.sleep(2)
        self.picture("saved_full_screen")
        size = self.x.geometry(self.window)
        self.check(size == SCREEN and "FullScreen=on" in self.preferences_of("saved_full_screen"),
                   "a saved FullScreen=on covers the bare screen on the main menu and stays saved (%s)" % (size,))
        self.x.key("alt+Return")
        back = within(lambda: self.x.geometry(self.window) == (640, 480), 10)
        self.check(back and "FullScreen=off" in self.preferences_of("saved_full_screen"),
                   "Alt+Enter then gives the 640 x 480 window back and saves FullScreen=off (%s)" %
                   (self.x.geometry(self.window),))
        self.close_and_wait()

    def preferences_of(self, installation):
        try:
            with open(os.path.join(self.folder, installation, "qx.cfg"), errors="replace") as cfg:
                return cfg.read()
        except OSError:
            return ""

    @staticmethod
    def set_preference(installation, key, value):
        path = os.path.join(installation, "qx.cfg")
        with open(path, errors="replace") as cfg:
            lines = [line for line in cfg.read().splitlines() if not line.startswith(key + "=")]
        with open(path, "w") as cfg:
            cfg.write("\r\n".join(lines + ["%s=%s" % (key, value)]) + "\r\n")

    def close_and_wait(self):
        self.x.ask_to_close(self.window)
        ended = within(lambda: self.program.poll() is not None, 60)
        if not ended:
            self.program.kill()
        self.program.wait()
