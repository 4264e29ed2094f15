"""A server that stops answering after the shard is chosen, played against demo servers of their own:
the waiting box stays up with its cancel, the window keeps drawing, the cancel goes back to the login
panel, and the time-out brings the panel back with a message."""

import os
import random
import subprocess
import time

from installation_copy import copy_installation
from x_session import Failure, wait_for

# Where things are on the 640 x 480 login screens of the demo installation.
ACCOUNT_MIDDLE = (433, 358)
PASSWORD_MIDDLE = (433, 398)
PASSWORD_FIELD = (340, 388, 180, 22)
# The large message box of the login flow, its text and its button.
BOX_AREA = (150, 140, 340, 200)
BOX_TEXT = (190, 182, 270, 40)
BOX_BUTTON = (320, 310)
BOX_BUTTON_AREA = (296, 296, 48, 28)
# Two places away from the box and the panel where the pointer's own image shows when it is drawn.
POINTER_PLACES = [(60, 440), (110, 440)]
POINTER_STRIP = (40, 420, 110, 50)
# A resting place for the pointer while pictures of the box and the panel are compared.
QUIET_PLACE = (600, 300)


class ConnectWalk:
    def start_beside_a_quiet_server(self, name, switch):
        """A demo server of its own, told by its switch to stop answering, and the program on a fresh copy
        of the installation that logs in there, up to its main menu."""
        installation = os.path.join(self.folder, name)
        copy_installation(os.path.join(self.folder, "pristine"), installation)
        log_path = os.path.join(self.folder, name + "-server.log")
        for attempt in range(20):
            port = random.randrange(20000, 60000, 3)
            with open(log_path, "w") as log_file:
                server = subprocess.Popen(
                    [self.testserver, installation, "--login-port", str(port), "--game-port", str(port + 1),
                     "--messenger-port", str(port + 2), switch], stdout=log_file, stderr=subprocess.STDOUT)
            try:
                wait_for("the quiet demo server", lambda: "login server on" in open(log_path).read()
                         or server.poll() is not None, 30)
            except Failure:
                pass
            if server.poll() is None:
                break
        else:
            raise Failure("the quiet demo server found no free ports")
        self.quiet_server = server
        self.quiet_log = log_path
        self.point_installation_at(installation, port)
        self.launch(installation)
        return wait_for("the main menu", lambda: (lambda p: p if p.black_share(0, 0, 640, 480) < 0.5 else None)(
            self.picture()), 120)

    def stop_the_quiet_server(self):
        if self.program and self.program.poll() is None:
            self.program.kill()
            self.program.wait()
        self.quiet_server.terminate()
        try:
            self.quiet_server.wait(10)
        except subprocess.TimeoutExpired:
            self.quiet_server.kill()

    def quiet_logged(self, text):
        with open(self.quiet_log, errors="replace") as log_file:
            return log_file.read().count(text)

    def choose_the_shard(self, typed_account):
        """Logs in from the panel and presses Enter on the server list, each input once."""
        if not typed_account:
            self.x.click(self.window, *ACCOUNT_MIDDLE)
            self.x.type("demo")
        self.x.click(self.window, *PASSWORD_MIDDLE)
        self.x.type(self.password)
        lists = self.quiet_logged("sent 0xA8")
        self.x.key("Return")
        wait_for("the server list", lambda: self.quiet_logged("sent 0xA8") > lists, 60)
        time.sleep(1)
        choices = self.quiet_logged("received 0xA0")
        self.x.key("Return")
        wait_for("the shard choice at the server", lambda: self.quiet_logged("received 0xA0") > choices, 30)

    def box_with_its_button(self, menu):
        """The picture once a waiting box with its button stands over the main menu, or None."""
        def shown():
            self.x.point(self.window, *QUIET_PLACE, rest=0.1)
            now = self.picture()
            boxed = now.differs(menu, *BOX_TEXT) and len(now.colours(*BOX_BUTTON_AREA)) >= 4 and \
                now.differs(menu, *BOX_BUTTON_AREA)
            return now if boxed else None
        try:
            return wait_for("a waiting box with its button", shown, 5)
        except Failure:
            return None

    def keeps_drawing(self):
        """Whether the pointer's image follows the pointer: the window is drawn again as it moves."""
        pictures = []
        for place in POINTER_PLACES:
            self.x.point(self.window, *place, rest=0.5)
            pictures.append(self.picture())
        return pictures[0].differs(pictures[1], *POINTER_STRIP)

    def panel_back(self, menu):
        """The picture once the box is gone and the login panel shows with an empty password field."""
        def back():
            self.x.point(self.window, *QUIET_PLACE, rest=0.1)
            now = self.picture()
            gone = not now.differs(menu, *BOX_AREA)
            panel = not now.differs(menu, *PASSWORD_FIELD)
            return now if gone and panel else None
        try:
            return wait_for("the login panel", back, 10)
        except Failure:
            return None

    def stop_answering(self, name, switch, time_out_text, time_limit):
        """One quiet server: the box and its cancel while waiting, then the time-out and its message."""
        menu = self.start_beside_a_quiet_server(name, switch)
        try:
            self.wait_on_the_quiet_server(name, menu, time_out_text, time_limit)
        finally:
            self.stop_the_quiet_server()

    def wait_on_the_quiet_server(self, name, menu, time_out_text, time_limit):
        self.choose_the_shard(typed_account=False)
        waiting = self.box_with_its_button(menu)
        self.check(waiting is not None, "%s: a waiting box with its cancel stands after the shard choice" % name)
        if waiting is None:
            return
        self.keep(waiting, name + "_waiting")
        self.check(self.keeps_drawing(), "%s: the window keeps drawing while it waits" % name)
        self.x.click(self.window, *BOX_BUTTON)
        back = self.panel_back(menu)
        self.check(back is not None, "%s: the cancel brings the login panel back" % name)
        if back is None:
            return
        self.keep(back, name + "_cancelled")

        # The account stays in its field; the password is typed again and the shard chosen again. Enter
        # cancels the box as its button does.
        self.choose_the_shard(typed_account=True)
        waiting = self.box_with_its_button(menu)
        self.check(waiting is not None, "%s: the waiting box stands again after the second choice" % name)
        if waiting is None:
            return
        self.x.key("Return")
        back = self.panel_back(menu)
        self.check(back is not None, "%s: Enter on the waiting box brings the login panel back" % name)
        if back is None:
            return

        self.choose_the_shard(typed_account=True)
        waiting = self.box_with_its_button(menu)
        self.check(waiting is not None, "%s: the waiting box stands again after the third choice" % name)
        if waiting is None:
            return

        def message():
            self.x.point(self.window, *QUIET_PLACE, rest=0.1)
            now = self.picture()
            return now if now.differs(waiting, *BOX_TEXT) and now.differs(menu, *BOX_TEXT) else None
        try:
            told = wait_for(time_out_text, message, time_limit + 15)
        except Failure:
            told = None
        self.check(told is not None, "%s: the time-out says %s" % (name, time_out_text))
        if told is not None:
            self.keep(told, name + "_timed_out")
            self.check(self.keeps_drawing(), "%s: the window keeps drawing after the time-out" % name)
            self.x.click(self.window, *BOX_BUTTON)
            back = self.panel_back(menu)
            self.check(back is not None, "%s: the message's button brings the login panel back" % name)
            if back is not None:
                self.keep(back, name + "_panel_again")

    def servers_that_stop_answering(self):
        self.stop_answering("silent_shard", "--silent-after-shard-choice", "couldn't connect", 30)
        self.stop_answering("unanswered_relay", "--relay-to-unanswering-port", "the client could not attach", 15)
