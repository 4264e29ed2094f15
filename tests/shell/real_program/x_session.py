"""The X server, the window's pixels and the waits that the real-program walk is built from."""

import ctypes
import os
import subprocess
import time

SLOW = 1.0 if not os.environ.get("QX_TEST_SLOW") else float(os.environ["QX_TEST_SLOW"])


class Failure(Exception):
    pass


def log(text):
    print(text, flush=True)


def wait_for(what, condition, limit=60.0):
    """Polls the condition until it holds; fails after the limit (seconds, scaled by QX_TEST_SLOW)."""
    deadline = time.monotonic() + limit * SLOW
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure("timed out waiting for " + what)
        time.sleep(0.1)


def holds_within(condition, limit):
    """Polls the condition (never repeating any input) and returns its first true value, or None when
    it does not hold within the limit, for a check to judge."""
    try:
        return wait_for("a condition", condition, limit)
    except Failure:
        return None


class Picture:
    """A window's pixels as the X server holds them, read with ImageMagick's import."""

    def __init__(self, width, height, data):
        self.width = width
        self.height = height
        self.data = data

    def pixel(self, x, y):
        offset = (y * self.width + x) * 3
        return tuple(self.data[offset:offset + 3])

    def region(self, left, top, width, height):
        return [self.pixel(x, y) for y in range(top, top + height) for x in range(left, left + width)]

    def black_share(self, left, top, width, height):
        pixels = self.region(left, top, width, height)
        return sum(1 for p in pixels if max(p) < 16) / len(pixels)

    def colours(self, left, top, width, height):
        return set(self.region(left, top, width, height))

    def differs(self, other, left, top, width, height):
        return self.region(left, top, width, height) != other.region(left, top, width, height)

    def ink(self, left, top, width, height):
        """How many pixels of the area are not its ground (its most common colour): text and lines,
        whatever colour they are drawn in."""
        pixels = self.region(left, top, width, height)
        ground = max(set(pixels), key=pixels.count)
        return sum(1 for p in pixels if p != ground)


class XSession:
    """Xvfb on a display it picks itself, and the input and picture tools pointed at it."""

    def __init__(self, folder):
        read_end, write_end = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=open(os.path.join(folder, "xvfb.log"), "w"))
        os.close(write_end)
        number = b""
        with os.fdopen(read_end, "rb") as reader:
            while not number.endswith(b"\n"):
                chunk = reader.read(1)
                if not chunk:
                    raise Failure("Xvfb did not start")
                number += chunk
        self.display = ":" + number.decode().strip()
        self.environment = dict(os.environ, DISPLAY=self.display)
        self.x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XInternAtom.restype = ctypes.c_ulong
        self.x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        self.x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                        ctypes.c_void_p]
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

    def stop(self):
        self.server.terminate()
        try:
            self.server.wait(10)
        except subprocess.TimeoutExpired:
            self.server.kill()

    def tool(self, *arguments):
        result = subprocess.run(["xdotool", *arguments], env=self.environment, capture_output=True, text=True)
        return result.stdout.strip() if result.returncode == 0 else None

    def window(self):
        found = self.tool("search", "--name", "^Tolvar Online")
        return found.split()[0] if found else None

    def window_names(self):
        """Every named window the X server holds, as "id 'name'"."""
        found = self.tool("search", "--name", ".") or ""
        return ["%s '%s'" % (window, self.tool("getwindowname", window) or "") for window in found.split()]

    def geometry(self, window):
        text = self.tool("getwindowgeometry", "--shell", window) or ""
        values = dict(line.split("=", 1) for line in text.splitlines() if "=" in line)
        return int(values.get("WIDTH", 0)), int(values.get("HEIGHT", 0))

    def picture(self, window, save=None):
        shot = subprocess.run(["import", "-silent", "-window", window, "-depth", "8", "ppm:-"], env=self.environment,
                              capture_output=True)
        if shot.returncode != 0:
            return None
        data = shot.stdout
        # P6 <width> <height> <maximum> and one whitespace byte, then the RGB bytes.
        fields = []
        position = 0
        while len(fields) < 4:
            while data[position:position + 1].isspace():
                position += 1
            end = position
            while not data[end:end + 1].isspace():
                end += 1
            fields.append(data[position:end])
            position = end
        position += 1
        width, height = int(fields[1]), int(fields[2])
        if int(fields[3]) != 255:
            raise Failure("the picture is not 8 bits a channel")
        if save:
            with open(save, "wb") as out:
                out.write(data)
        return Picture(width, height, data[position:position + width * height * 3])

    def point(self, window, x, y, rest=0.3):
        """The pointer arrives and rests there a moment, as a person's hand does before a click."""
        if self.tool("mousemove", "--window", window, str(x), str(y)) is None:
            raise Failure("the pointer could not be moved to (%d, %d)" % (x, y))
        time.sleep(rest * SLOW)

    def click(self, window, x, y, button=1, repeat=1, rest=0.3):
        """One click as a person makes it: the pointer arrives, rests, then the button goes down and up
        once (twice for a double click, repeat=2). Never repeated to make sure it was taken."""
        self.point(window, x, y, rest)
        if self.tool("click", "--repeat", str(repeat), "--delay", "120", str(button)) is None:
            raise Failure("the button could not be pressed at (%d, %d)" % (x, y))

    def key(self, *keys):
        self.tool("key", "--delay", "60", *keys)

    def type(self, text):
        self.tool("type", "--delay", "60", text)

    def ask_to_close(self, window):
        """Sends the window manager's close request (WM_DELETE_WINDOW), as a desktop's close box does."""
        display = self.x11.XOpenDisplay(self.display.encode())
        if not display:
            raise Failure("cannot open the X display")
        protocols = self.x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
        delete = self.x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)

        class ClientMessage(ctypes.Structure):
            _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                        ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                        ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                        ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 12)]

        event = ClientMessage()
        event.type = 33  # ClientMessage
        event.window = int(window)
        event.message_type = protocols
        event.format = 32
        event.data[0] = delete
        event.data[1] = 0  # CurrentTime
        self.x11.XSendEvent(display, int(window), 0, 0, ctypes.byref(event))
        self.x11.XFlush(display)
        self.x11.XCloseDisplay(display)


def changed_share(before, after, area):
    left, top, width, height = area
    samples = [(x, y) for y in range(top, top + height, 4) for x in range(left, left + width, 4)]
    return sum(1 for x, y in samples if before.pixel(x, y) != after.pixel(x, y)) / len(samples)


def changed_box(before, after, area):
    left, top, width, height = area
    xs, ys = [], []
    for y in range(top, top + height, 4):
        for x in range(left, left + width, 4):
            if before.pixel(x, y) != after.pixel(x, y):
                xs.append(x)
                ys.append(y)
    if not xs:
        return None
    return min(xs), min(ys), max(xs), max(ys)


class Hands:
    """The player's hand as every part of the walk uses it: the pointer arrives and rests, then the
    button goes once (twice for a double click)."""

    def point_at(self, point, rest=0.5):
        self.x.point(self.window, point[0], point[1], rest)

    def press(self, point, button=1, repeat=1, rest=0.5):
        self.x.click(self.window, point[0], point[1], button=button, repeat=repeat, rest=rest)

    def drag(self, start, end):
        """The button goes down on start, the pointer moves to end in ten steps, rests, and the button
        goes up there."""
        x = self.x
        x.tool("mousemove", "--window", self.window, str(start[0]), str(start[1]))
        time.sleep(0.3)
        x.tool("mousedown", "1")
        time.sleep(0.2)
        for step in range(1, 11):
            x.tool("mousemove", "--window", self.window, str(start[0] + (end[0] - start[0]) * step // 10),
                   str(start[1] + (end[1] - start[1]) * step // 10))
            time.sleep(0.05)
        time.sleep(0.3)
        x.tool("mouseup", "1")
