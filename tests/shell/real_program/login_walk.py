"""The main menu and the login screens walked as a newcomer walks them: the side buttons and their
tooltips, the credits and the introduction, a click on each field, a wrong password and the second
try, the server list and the character screen with their tooltips."""

import os
import shutil
import subprocess
import tempfile
import time

from x_session import changed_share, wait_for

# Where things are on the 640 x 480 main menu of the demo installation.
ACCOUNT_MIDDLE = (433, 358)
PASSWORD_MIDDLE = (433, 398)
# The first letters typed into the account field, left of where the caret blinks; the empty part of
# the field between the caret and the pointer; a strip above the field, where its tooltip opens.
ACCOUNT_LETTERS = (331, 347, 16, 14)
ACCOUNT_FIELD_BEYOND_THE_TEXT = (372, 345, 56, 26)
ABOVE_THE_ACCOUNT_FIELD = (250, 300, 300, 43)
# The side buttons at their middles, with the tooltip each shows.
SIDE_BUTTONS = [("account_page", (44, 156)), ("registration_page", (44, 215)),
                ("introduction", (44, 316)), ("credits", (44, 340)), ("support_page", (44, 364)),
                ("quit", (595, 16))]
INTRODUCTION = (44, 316)
CREDITS = (44, 340)
# The introduction plays in a band across the middle of the window.
MOVIE_BAND = (0, 54, 640, 320)
# Message boxes open in the middle of the login screens.
BOX_AREA = (150, 140, 340, 200)
BOX_MIDDLE = (250, 200, 140, 60)
BOX_TEXT = (170, 205, 300, 45)
# The server list's choose button and both screens' next and back buttons; the character screen's
# first row and its new button.
CHOOSE_SERVER = (190, 411)
NEXT_BUTTON = (623, 458)
BACK_BUTTON = (596, 458)
FIRST_CHARACTER_ROW = (330, 165)
NEW_CHARACTER_BUTTON = (222, 405)


def luminance(colour):
    def channel(value):
        value /= 255.0
        return value / 12.92 if value <= 0.03928 else ((value + 0.055) / 1.055) ** 2.4
    red, green, blue = (channel(value) for value in colour)
    return 0.2126 * red + 0.7152 * green + 0.0722 * blue


def contrast(first, second):
    lighter, darker = sorted((luminance(first), luminance(second)), reverse=True)
    return (lighter + 0.05) / (darker + 0.05)


# Tooltips write in white; the pointer's image, which is white too, lies in this box from the pointer.
POINTER_IMAGE = (-2, -2, 22, 28)


def tooltip_letters(picture, point):
    """The white pixels within 160 pixels across and 60 up or down of the pointer, outside its image."""
    left, top = max(point[0] - 160, 0), max(point[1] - 60, 0)
    right, bottom = min(point[0] + 160, picture.width), min(point[1] + 60, picture.height)
    image_left, image_top = point[0] + POINTER_IMAGE[0], point[1] + POINTER_IMAGE[1]
    count = 0
    for y in range(top, bottom):
        for x in range(left, right):
            if image_left <= x < image_left + POINTER_IMAGE[2] and image_top <= y < image_top + POINTER_IMAGE[3]:
                continue
            if min(picture.pixel(x, y)) >= 250:
                count += 1
    return count


class LoginWalk:
    def keep(self, picture, name):
        """Saves a picture a wait caught, for what shows only a moment (a short movie)."""
        self.shots += 1
        if self.pictures:
            with open(os.path.join(self.pictures, "%02d_%s.ppm" % (self.shots, name)), "wb") as out:
                out.write(b"P6 %d %d 255\n" % (picture.width, picture.height) + picture.data)

    def tooltip_at(self, point, name):
        """Rests the pointer on a control until its tooltip shows beside the pointer: white letters near
        the pointer, apart from the pointer's own image."""
        self.point_at(point, 0.3)
        shown = wait_for("the tooltip of " + name, lambda: (
            lambda now: now if tooltip_letters(now, point) >= 8 else None)(self.picture()), 20)
        self.picture("tooltip_" + name)
        self.check(tooltip_letters(shown, point) >= 8, "the pointer resting on " + name + " shows its tooltip")

    def visit_the_side_buttons(self):
        for name, point in SIDE_BUTTONS:
            self.tooltip_at(point, name)

    def play_the_credits_and_the_introduction(self, menu):
        """The credits run to their end; then the introduction plays and the menu answers again. The
        start of the run took the movies away, so that the program opened on the menu: the demo's
        introduction is put back from a second demo installation."""
        spare = tempfile.mkdtemp(prefix="qx-spare-demo-")
        try:
            subprocess.run([self.mkdemo, spare], capture_output=True, check=True)
            shutil.copy(os.path.join(spare, "music", "intro.bik"), os.path.join(self.folder, "demo", "music"))
        finally:
            shutil.rmtree(spare, ignore_errors=True)
        self.press(CREDITS)
        credits = wait_for("the credits", lambda: (
            lambda now: now if changed_share(menu, now, (0, 0, 640, 480)) > 0.5 else None)(self.picture()), 30)
        self.keep(credits, "credits")
        self.check(changed_share(menu, credits, (0, 0, 640, 480)) > 0.5, "the credits button shows the credits")
        back = wait_for("the credits to end", lambda: (
            lambda now: now if not now.differs(menu, *BOX_MIDDLE) else None)(self.picture()), 180)
        self.picture("after_the_credits")
        self.check(not back.differs(menu, *BOX_MIDDLE), "the credits run to their end and the menu shows again")
        self.press(INTRODUCTION)
        movie = wait_for("the introduction", lambda: (
            lambda now: now if changed_share(menu, now, MOVIE_BAND) > 0.5 else None)(self.picture()), 30)
        self.keep(movie, "introduction")
        self.check(changed_share(menu, movie, MOVIE_BAND) > 0.5, "the introduction plays after the credits")
        again = wait_for("the menu after the introduction", lambda: (
            lambda now: now if not now.differs(menu, *BOX_MIDDLE) else None)(self.picture()), 120)
        self.picture("after_the_introduction")
        self.check(not again.differs(menu, *BOX_MIDDLE), "the menu shows again once the introduction has played")

    def type_into_the_account_field(self):
        """One click on the middle of the account field and the letters typed land there; its tooltip,
        once it shows, covers neither the click nor the letters; the letters read well on the field."""
        before = self.picture()
        self.press(ACCOUNT_MIDDLE)
        self.x.type("demo")
        typed = wait_for("the account name in its field", lambda: (
            lambda now: now if now.differs(before, *ACCOUNT_LETTERS) else None)(self.picture()), 30)
        password_area = (333, PASSWORD_MIDDLE[1] - 10, 90, 24)
        self.check(not typed.differs(before, *password_area), "a single click on the account field takes the typing")
        time.sleep(2)
        rested = self.picture("account_typed")
        self.check(not rested.differs(before, *ACCOUNT_FIELD_BEYOND_THE_TEXT)
                   and rested.differs(before, *ABOVE_THE_ACCOUNT_FIELD),
                   "the account field's tooltip opens above the field, clear of the typed name")
        letters = rested.region(*ACCOUNT_LETTERS)
        paper = max(set(letters), key=letters.count)
        ink = max(set(letters), key=lambda colour: contrast(colour, paper))
        self.check(contrast(ink, paper) >= 3.0,
                   "the typed name reads well on its field (%s on %s)" % (ink, paper))

    def refused_then_let_in(self, menu):
        """A wrong password shows the refusal whole in its box; Enter closes it and the second try
        with the right password gets in."""
        self.press(PASSWORD_MIDDLE)
        self.x.type("wrong")
        time.sleep(0.5)
        refusals = self.logged("refused")
        self.x.key("Return")
        wait_for("the refusal", lambda: self.logged("refused") > refusals, 60)
        box = wait_for("the refusal's box", lambda: (
            lambda now: now if changed_share(menu, now, BOX_AREA) > 0.3 else None)(self.picture()), 30)
        time.sleep(0.5)
        box = self.picture("login_refused")
        # The text lines of a box in the middle of the screen: a small box would wrap them at 115
        # pixels and cut them off after three lines.
        left, top, width, height = BOX_TEXT
        pixels = box.region(*BOX_TEXT)
        paper = max(set(pixels), key=pixels.count)
        inked = [(index % width, index // width) for index, colour in enumerate(pixels)
                 if contrast(colour, paper) >= 3.0]
        columns = [x for x, _ in inked]
        rows = sorted(set(y for _, y in inked))
        self.check(inked and max(columns) - min(columns) >= 200 and rows[-1] - rows[0] >= 10,
                   "the refusal's box holds its text in long, readable lines")
        self.x.key("Return")
        wait_for("the menu after the refusal", lambda: (
            lambda now: now if not now.differs(menu, *BOX_MIDDLE) else None)(self.picture()), 60)
        self.picture("after_the_refusal")
        self.press(PASSWORD_MIDDLE)
        self.x.type(self.password)
        time.sleep(0.5)
        servers = self.logged("sent 0xA8")
        self.x.key("Return")
        wait_for("the server list", lambda: self.logged("sent 0xA8") > servers, 60)
        self.check(self.logged("sent 0xA8") > servers, "the second try with the right password gets in")

    def visit_the_server_list(self):
        time.sleep(1)
        self.picture("server_list")
        self.tooltip_at(CHOOSE_SERVER, "choose_server")
        self.tooltip_at(NEXT_BUTTON, "server_list_next")
        characters = self.logged("sent 0xA9")
        self.read_the_hovered_server()
        # Its sort buttons reorder the shards; its arrow goes on to the character screen.
        self.sort_the_servers()
        wait_for("the character list", lambda: self.logged("sent 0xA9") > characters, 60)

    def visit_the_character_screen(self):
        time.sleep(1)
        self.picture("character_screen")
        self.tooltip_at(FIRST_CHARACTER_ROW, "character_row")
        self.tooltip_at(NEW_CHARACTER_BUTTON, "new_character")
        self.tooltip_at(NEXT_BUTTON, "play_character")
        self.point_at((320, 460))
        self.x.key("Return")

    def walk_into_the_world(self, menu):
        self.visit_the_side_buttons()
        self.play_the_credits_and_the_introduction(menu)
        self.type_into_the_account_field()
        self.refused_then_let_in(menu)
        self.visit_the_server_list()
        self.visit_the_character_screen()
