#!/usr/bin/env python3
"""What the real program costs while nothing happens, under a virtual X server.

Starts the demo server and the real program as the real-program test does, measures the CPU time
the program's process takes over a span of real time on the main menu, then logs in, closes the
welcome window and measures the same span standing still in the demo world. Prints both as a share
of one core beside the goal.

Usage: idle_real_program.py qx qx-mkdemo qx-testserver [seconds]
(bench/idle_real_program.sh builds the release programs and runs this on them.)
"""

import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "shell"))
import real_program_test as play  # noqa: E402

GOAL_PERCENT = 2.0


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    # utime and stime, the 14th and 15th fields of the line, in clock ticks.
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def idle_share(pid, seconds):
    start_cpu, start = cpu_seconds(pid), time.monotonic()
    time.sleep(seconds)
    return 100.0 * (cpu_seconds(pid) - start_cpu) / (time.monotonic() - start)


def main():
    if len(sys.argv) < 4:
        print(__doc__)
        return 2
    seconds = float(sys.argv[4]) if len(sys.argv) > 4 else 20.0
    run = play.Run(*[os.path.abspath(path) for path in sys.argv[1:4]], None)
    try:
        run.start()
        x = run.x
        play.wait_for("the main menu", lambda: (lambda p: p if p.black_share(0, 0, 640, 480) < 0.5 else None)(
            run.picture()), 120)
        # The pointer rests outside the window, as a player's hand leaves the mouse.
        x.tool("mousemove", "1200", "1000")
        time.sleep(2)
        menu = idle_share(run.program.pid, seconds)
        x.click(run.window, *play.ACCOUNT_FIELD)
        time.sleep(1)
        x.type("demo")
        x.click(run.window, *play.PASSWORD_FIELD)
        time.sleep(1)
        x.type(run.password)
        x.key("Return")
        play.wait_for("the server list", lambda: run.logged("sent 0xA8"), 60)
        time.sleep(1)
        x.key("Return")
        play.wait_for("the character list", lambda: run.logged("sent 0xA9"), 60)
        time.sleep(1)
        x.key("Return")
        play.wait_for("the welcome window", lambda: run.logged("sent 0xB0"), 60)
        time.sleep(2)
        x.click(run.window, 280, 300, button=3)
        x.tool("mousemove", "1200", "1000")
        time.sleep(3)
        world = idle_share(run.program.pid, seconds)
        print("idle CPU over %.0f s, share of one core (goal under %.1f%%):" % (seconds, GOAL_PERCENT))
        print("  main menu:     %5.1f%%" % menu)
        print("  demo world:    %5.1f%%" % world)
        return 0
    except play.Failure as failure:
        print("idle bench: %s" % failure)
        return 1
    finally:
        run.stop()
        play.shutil.rmtree(run.folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
