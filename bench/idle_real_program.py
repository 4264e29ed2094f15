#!/usr/bin/env python3
"""What the real program costs while nothing happens, under a virtual X server.

Starts the demo server and the real program as the real-program test does, and beside it on the same
X server a bare window of the same size that wakes as often and presents nothing (the reference).
Measures the CPU time each process takes over the same span of real time, with the program on the
main menu, then logs in, closes the welcome window and measures again standing still in the demo
world. Prints each as a share of one core beside the goal.

Usage: idle_real_program.py qx qx-mkdemo qx-testserver bare-window [seconds]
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


def idle_shares(pids, seconds):
    """The share of one core each process took over the same span."""
    start_cpu, start = [cpu_seconds(pid) for pid in pids], time.monotonic()
    time.sleep(seconds)
    span = time.monotonic() - start
    return [100.0 * (cpu_seconds(pid) - before) / span for pid, before in zip(pids, start_cpu)]


def start_reference(bare_window, run):
    reference = play.subprocess.Popen([bare_window], env=dict(run.x.environment, SDL_VIDEODRIVER="x11"),
                                      stdout=play.subprocess.DEVNULL, stderr=play.subprocess.DEVNULL)
    play.wait_for("the bare window", lambda: run.x.tool("search", "--name", "^Bare window$"), 60)
    return reference


def main():
    if len(sys.argv) < 5:
        print(__doc__)
        return 2
    seconds = float(sys.argv[5]) if len(sys.argv) > 5 else 20.0
    run = play.Run(*[os.path.abspath(path) for path in sys.argv[1:4]], None)
    reference = None
    try:
        run.start()
        reference = start_reference(os.path.abspath(sys.argv[4]), run)
        x = run.x
        play.wait_for("the main menu", lambda: (lambda p: p if p.black_share(0, 0, 640, 480) < 0.5 else None)(
            run.picture()), 120)
        # The pointer rests outside the window, as a player's hand leaves the mouse.
        x.tool("mousemove", "1200", "1000")
        time.sleep(2)
        menu, menu_reference = idle_shares([run.program.pid, reference.pid], seconds)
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
        world, world_reference = idle_shares([run.program.pid, reference.pid], seconds)
        print("idle CPU over %.0f s, share of one core (goal under %.1f%%):" % (seconds, GOAL_PERCENT))
        print("                 program   bare window")
        print("  main menu:     %5.1f%%    %5.1f%%" % (menu, menu_reference))
        print("  demo world:    %5.1f%%    %5.1f%%" % (world, world_reference))
        return 0
    except play.Failure as failure:
        print("idle bench: %s" % failure)
        return 1
    finally:
        if reference is not None and reference.poll() is None:
            reference.kill()
            reference.wait()
        run.stop()
        play.shutil.rmtree(run.folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
