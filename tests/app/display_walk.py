#!/usr/bin/env python3
"""The instrument on a real display, worked from outside with real pointer events.

The program itself (the ZEV binary with its demo settings) runs under Xvfb on
the xcb platform, with the simulated data box and control box on a
pseudo-terminal, and xdotool touches its keys: start screen, networking,
detection, the set-up wizard with values typed on the keypads, start, pause,
continue, a forced record, the tables and curves, the next stage (forced
once the window allows it, five minutes after it was built, and followed to
the next stage's hold on the simulated box), finish, leave, and the test
file opened again for viewing. The screen is the instrument's 800x600, or the
size ZEV_WALK_SCREEN names (800x480 runs as a test of its own).

Touches come as a user in a hurry makes them too: two touches 50, 150 and
300 ms apart on 下一步 of every page of the set-up wizard, on 结束试验, 下一级
and 返回, and 返回 with the place of its question's OK touched at once. The
second touch must press nothing the user had not seen: no page is skipped, no
key of the next page pressed, no question or notice answered. And 500 ms
after 确定 in the start options a touch lands on the greyed 恢复试验 of the
main window's old row, while the channel configuration's exchange holds the
GUI thread (the simulated box answers it late, as the instrument's box
does): once the row has changed, that touch must have paused nothing and
asked nothing. Every other touch waits until the page it lands on has been
on the screen for the program's touch guard (CTouchCatcher), as a person who
reads it does.

The gaps are press to press, each touch's down and up a command of its own
in one run of xdotool; before the program starts, the walk measures them on
a window of xev as the display counts them.

The program writes where its keys are (ZEV_WIDGET_MAP); every wait ends on
what that file or the test's files show, with real-time limits far above
need. After each step no hidden window may be modal and every shown window
and every key shown must lie on the screen. Screenshots land in the artefacts folder.

    display_walk.py BUILD_DIR ARTEFACTS_DIR

Exit 0 passed, 1 failed, 77 skipped (no Xvfb or xdotool).
"""
import os
import re
import shutil
import signal
import subprocess
import sys
import time

SKIP = 77
# The instrument's own screen; ZEV_WALK_SCREEN=WxH chooses another.
SCREEN_W, SCREEN_H = (int(v) for v in os.environ.get("ZEV_WALK_SCREEN", "800x600").split("x"))
# Limits far above what a step needs, so that a loaded machine passes.
STEP_LIMIT = 90.0
# A touch is the finger down, held this long, and up again: shorter than the
# quickest double touch, so that each gap is counted press to press.
HOLD_MS = 20
# A gap between two touches, measured on the display, may exceed what was
# asked by xdotool's own work between its commands, not by a wait of its own.
GAP_SLACK_MS = 15


class Fail(Exception):
    pass


def flat(text):
    return text.replace("\\n", "\n")


class Map:
    """One reading of the program's widget map."""

    def __init__(self, text):
        self.seq = -1
        self.modal = None  # (class, shown)
        self.windows, self.keys, self.tabs, self.edits, self.labels = [], [], [], [], []
        self.pages = {}  # class: (its page's number in the program, ms of its touch guard left)
        for line in text.splitlines():
            f = line.split("\t")
            kind = f[0]
            try:
                if kind == "seq":
                    self.seq = int(f[1])
                elif kind == "modal":
                    self.modal = None if f[1] == "none" else (f[1], f[2] == "1")
                elif kind == "window":
                    self.windows.append(dict(cls=f[1], name=f[2], x=int(f[3]), y=int(f[4]), w=int(f[5]),
                                             h=int(f[6]), active=f[7] == "1", title=flat(f[8]) if len(f) > 8 else ""))
                elif kind == "key":
                    self.keys.append(dict(win=f[1], name=f[2], x=int(f[3]), y=int(f[4]), w=int(f[5]),
                                          h=int(f[6]), enabled=f[7] == "1", down=f[8] == "1",
                                          text=flat(f[9]) if len(f) > 9 else "",
                                          guard=int(f[10]) if len(f) > 10 and f[10] else 0))
                elif kind == "tab":
                    self.tabs.append(dict(win=f[1], name=f[2], index=int(f[3]), x=int(f[4]), y=int(f[5]),
                                          w=int(f[6]), h=int(f[7]), current=f[8] == "1",
                                          text=flat(f[9]) if len(f) > 9 else ""))
                elif kind == "edit":
                    self.edits.append(dict(win=f[1], name=f[2], x=int(f[3]), y=int(f[4]), w=int(f[5]),
                                           h=int(f[6]), text=flat(f[7]) if len(f) > 7 else ""))
                elif kind == "label":
                    self.labels.append(dict(win=f[1], name=f[2], text=flat(f[3]) if len(f) > 3 else ""))
                elif kind == "page":
                    self.pages[f[1]] = (int(f[2]), int(f[3]))
            except (IndexError, ValueError):
                continue

    def window(self, cls):
        for w in self.windows:
            if w["cls"] == cls:
                return w
        return None

    def top(self):
        """The window that takes touches now: the modal one, else the active one."""
        if self.modal and self.modal[1]:
            return self.window(self.modal[0])
        for w in self.windows:
            if w["active"]:
                return w
        return self.windows[-1] if self.windows else None

    def key(self, win, name=None, text=None):
        for k in self.keys:
            if k["win"] != win:
                continue
            if name is not None and k["name"] != name:
                continue
            if text is not None and k["text"].replace("\n", "").replace(" ", "") != text:
                continue
            return k
        return None

    def label(self, win, name):
        for l in self.labels:
            if l["win"] == win and l["name"] == name:
                return l["text"]
        return None


def key_look(k):
    return k["win"], k["name"], k["x"], k["y"], k["w"], k["h"], k["enabled"], k["text"]


class Walk:
    def __init__(self, build, artefacts):
        self.build = build
        self.art = artefacts
        self.dir = os.path.join(build, "display-walk-%dx%d" % (SCREEN_W, SCREEN_H))
        self.root = os.path.join(self.dir, "root")
        self.app = os.path.join(self.root, "opt")
        self.map_path = os.path.join(self.dir, "widgets.map")
        self.procs = []
        self.shots = 0
        self.notes = []
        self.log = open(os.path.join(self.art, "walk.txt"), "w")
        self.last = Map("")
        self.pointer = None
        self.on_notice = None
        self.main_seen = None
        self.page_ready = {}  # (class, page): when its touch guard has passed, from when the walk first saw it
        self.key_ready = {}  # a key's look: when its own guard has passed, from when the walk first saw that map
        self.seen_seq = -1
        self.faults = []  # found, the walk going on all the same
        self.t0 = time.monotonic()

    # ---- processes ----

    def say(self, line):
        stamp = "%7.1f " % (time.monotonic() - self.t0)
        print(stamp + line, flush=True)
        self.log.write(stamp + line + "\n")
        self.log.flush()

    def start_display(self):
        r, w = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "%dx%dx24" % (SCREEN_W, SCREEN_H),
                                 "-nolisten", "tcp", "-noreset"], pass_fds=(w,),
                                stdout=subprocess.DEVNULL, stderr=open(os.path.join(self.dir, "xvfb.log"), "w"))
        os.close(w)
        self.procs.append(xvfb)
        number = b""
        deadline = time.monotonic() + 60
        os.set_blocking(r, False)
        while not number.endswith(b"\n"):
            if time.monotonic() > deadline or xvfb.poll() is not None:
                raise Fail("Xvfb did not start")
            try:
                chunk = os.read(r, 32)
                if chunk:
                    number += chunk
                    continue
            except BlockingIOError:
                pass
            time.sleep(0.05)
        os.close(r)
        self.display = ":" + number.decode().strip()
        self.env = dict(os.environ, DISPLAY=self.display)
        self.env.pop("QT_QPA_PLATFORM", None)
        self.say("display %s at %dx%d" % (self.display, SCREEN_W, SCREEN_H))
        self.pointer = self.pointer_now()

    def pointer_now(self):
        out = subprocess.run(["xdotool", "getmouselocation", "--shell"], env=self.env, check=True, timeout=60,
                             stdout=subprocess.PIPE, universal_newlines=True).stdout
        at = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return int(at["X"]), int(at["Y"])

    def measure_gaps(self):
        """The touches' gaps as the display counts them, press to press, on a
        window of xev before the program is up: each must be what the walk
        says, or at most GAP_SLACK_MS more in the best of a few tries (a
        loaded machine may be late with a try; a wait built into a command
        would make every try late)."""
        if not shutil.which("xev"):
            self.notes.append("xev is not installed: the touches' gaps were not measured")
            return
        out_path = os.path.join(self.dir, "xev.log")
        xev = subprocess.Popen(["xev", "-geometry", "300x200+0+0", "-event", "button", "-event", "structure"],
                               env=self.env, stdin=subprocess.DEVNULL, stdout=open(out_path, "w"),
                               stderr=subprocess.STDOUT)
        try:
            self.wait_file(out_path, "MapNotify", 60, "the window of xev")
            measured = []
            for gap in GAPS + (START_TOUCH_MS,):
                for second in ((60, 60), (240, 150)):
                    best = None
                    for _ in range(10):
                        got = self.measured_gap(out_path, [(60, 60), second], gap)
                        best = got if best is None else min(best, got)
                        if gap - 1 <= best <= gap + GAP_SLACK_MS:
                            break
                    measured.append("%d: %d" % (gap, best))
                    if not gap - 1 <= best <= gap + GAP_SLACK_MS:
                        raise Fail("two touches %d ms apart reach the display %d ms apart, press to press" % (gap, best))
            self.say("touch gaps asked: measured (ms, press to press) " + ", ".join(measured))
        finally:
            xev.terminate()
            xev.wait(timeout=20)

    def measured_gap(self, out_path, points, gap):
        start = os.path.getsize(out_path)
        self.touches(points, [gap])
        deadline = time.monotonic() + STEP_LIMIT
        while True:
            with open(out_path, errors="replace") as f:
                f.seek(start)
                text = f.read()
            times = [int(t) for t in re.findall(r"ButtonPress event.*?time (\d+)", text, re.S)]
            if len(times) >= 2:
                return times[1] - times[0]
            if time.monotonic() > deadline:
                raise Fail("xev did not report the two touches: %r" % text[-400:])
            time.sleep(0.05)

    def start_instrument(self):
        shutil.rmtree(self.dir, ignore_errors=True)
        os.makedirs(os.path.join(self.root, "dev"))
        os.makedirs(self.app)
        shutil.copy2(os.path.join(self.build, "app", "ZEV"), os.path.join(self.app, "ZEV"))
        subprocess.run([os.path.join(self.build, "tools", "demoseed", "zev-demoseed"), "--app-dir", self.app],
                       check=True, stdout=subprocess.DEVNULL)
        sim_log = os.path.join(self.dir, "simdevice.log")
        sim = subprocess.Popen([os.path.join(self.build, "tools", "simdevice", "zev-simdevice"), "--root", self.root,
                                "--link", "/dev/ttyS1", "--addr", "3", "--gauges", "4", "--speed", "20"],
                               stdin=subprocess.PIPE, stdout=open(sim_log, "w"), stderr=subprocess.STDOUT)
        self.procs.append(sim)
        self.sim, self.sim_log = sim, sim_log
        self.wait_file(sim_log, "SLAVE ", 60, "the simulated boxes")

    def sim_command(self, line):
        self.sim.stdin.write((line + "\n").encode())
        self.sim.stdin.flush()

    def box_state(self):
        """The simulated control box's own load and set-point, asked on its
        command line: what the pty side holds, not what the program shows."""
        start = os.path.getsize(self.sim_log)
        self.sim.stdin.write(b"state 3\n")
        self.sim.stdin.flush()
        deadline = time.monotonic() + STEP_LIMIT
        while time.monotonic() < deadline:
            with open(self.sim_log, errors="replace") as f:
                f.seek(start)
                for line in f.read().splitlines():
                    p = line.split()
                    if len(p) >= 6 and p[0] == "STATE" and p[1] == "3":
                        return float(p[3]), float(p[5])
            time.sleep(0.1)
        raise Fail("the simulated box did not tell its state")

    def start_program(self):
        env = dict(self.env, ZEV_ROOT=self.root, ZEV_WIDGET_MAP=self.map_path, QT_QPA_PLATFORM="xcb")
        self.program = subprocess.Popen([os.path.join(self.app, "ZEV")], env=env, stdin=subprocess.DEVNULL,
                                        stdout=open(os.path.join(self.dir, "program.log"), "w"),
                                        stderr=subprocess.STDOUT, cwd=self.app)
        self.procs.append(self.program)

    def stop(self):
        for p in reversed(self.procs):
            if p.poll() is None:
                if p.stdin:
                    try:
                        p.stdin.write(b"quit\n")
                        p.stdin.flush()
                    except OSError:
                        pass
                p.terminate()
        for p in reversed(self.procs):
            try:
                p.wait(timeout=20)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait()

    def wait_file(self, path, text, limit, what):
        deadline = time.monotonic() + limit
        while time.monotonic() < deadline:
            try:
                with open(path, errors="replace") as f:
                    if text in f.read():
                        return
            except OSError:
                pass
            time.sleep(0.1)
        raise Fail("%s did not come up" % what)

    # ---- the map ----

    def read(self):
        try:
            with open(self.map_path, encoding="utf-8", errors="replace") as f:
                m = Map(f.read())
        except OSError:
            m = Map("")
        if self.program.poll() is not None:
            raise Fail("the program ended (%s) during the walk" % self.program.returncode)
        now = time.monotonic()
        for cls, (count, left) in m.pages.items():
            self.page_ready.setdefault((cls, count), now + left / 1000.0)
        if m.seq != self.seen_seq:
            # What is left of a key's guard counts from when the map was
            # written, which is no later than now.
            self.seen_seq = m.seq
            for k in m.keys:
                if k["guard"] > 0:
                    look = key_look(k)
                    self.key_ready[look] = max(self.key_ready.get(look, 0.0), now + k["guard"] / 1000.0)
        if self.main_seen is None and m.window("CDlgMain"):
            # Later than the window's construction: a time counted from here
            # has passed in the program too.
            self.main_seen = time.monotonic()
        self.last = m
        return m

    def wait(self, what, pred, limit=STEP_LIMIT):
        deadline = time.monotonic() + limit
        while True:
            m = self.read()
            got = pred(m)
            if got:
                return got
            if time.monotonic() > deadline:
                self.shot("failed")
                raise Fail("waited %.0f s for %s; shown: %s" % (limit, what, self.describe(m)))
            time.sleep(0.1)

    def describe(self, m):
        out = []
        for w in m.windows:
            out.append("%s %dx%d+%d+%d%s" % (w["cls"], w["w"], w["h"], w["x"], w["y"], " active" if w["active"] else ""))
        top = m.top()
        if top:
            keys = ["%s=%s" % (k["name"], k["text"].replace("\n", "")) for k in m.keys if k["win"] == top["cls"]]
            out.append("keys of %s: %s" % (top["cls"], " ".join(keys[:40])))
        out.append("modal %s" % (m.modal,))
        return "; ".join(out)

    def settled(self, m, cls):
        """The window is shown, takes touches and has been mapped a moment."""
        top = m.top()
        return top is not None and top["cls"] == cls

    def check(self, step):
        """After each step: no hidden modal window, every window on the screen."""
        m = self.read()
        if m.modal and not m.modal[1]:
            self.shot("hidden-modal")
            raise Fail("after %s the hidden %s is the modal window: nothing else takes a touch" % (step, m.modal[0]))
        for w in m.windows:
            if w["x"] < 0 or w["y"] < 0 or w["x"] + w["w"] > SCREEN_W or w["y"] + w["h"] > SCREEN_H:
                self.shot("off-screen")
                raise Fail("after %s %s %dx%d+%d+%d is not within the %dx%d screen" % (
                    step, w["cls"], w["w"], w["h"], w["x"], w["y"], SCREEN_W, SCREEN_H))
        for k in m.keys:
            if k["x"] < 0 or k["y"] < 0 or k["x"] + k["w"] > SCREEN_W or k["y"] + k["h"] > SCREEN_H:
                self.shot("key-off-screen")
                raise Fail("after %s the key %s %s (%s) %dx%d+%d+%d is not within the %dx%d screen" % (
                    step, k["win"], k["name"], k["text"].replace("\n", ""), k["w"], k["h"], k["x"], k["y"],
                    SCREEN_W, SCREEN_H))

    # ---- hands and eyes ----

    def shot(self, name):
        self.shots += 1
        path = os.path.join(self.art, "%02d-%s.png" % (self.shots, name))
        if shutil.which("import"):
            subprocess.run(["import", "-display", self.display, "-window", "root", path], env=self.env,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
        else:
            xwd = path[:-4] + ".xwd"
            with open(xwd, "wb") as f:
                subprocess.run(["xwd", "-root", "-silent"], env=self.env, stdout=f, timeout=60)
            if shutil.which("convert"):
                subprocess.run(["convert", xwd, path], timeout=60)
                os.remove(xwd)

    def touches(self, points, gaps):
        """Touches at the points in one run of xdotool, each pressed gaps[i]
        ms after the one before it, press to press. Down and up are commands
        of their own: "click" waits 100 ms after its release. "mousemove
        --sync" waits until the pointer has moved, some 15 s when it is at its
        place already, so it comes only where the pointer moves, and not
        between two touches, where that wait would stretch the gap."""
        cmd = ["xdotool"]
        for i, point in enumerate(points):
            if i > 0:
                cmd += ["sleep", "%.3f" % ((gaps[i - 1] - HOLD_MS) / 1000.0)]
            if point != self.pointer:
                cmd += ["mousemove"] + (["--sync"] if i == 0 else []) + [str(point[0]), str(point[1])]
                self.pointer = point
            cmd += ["mousedown", "1", "sleep", "%.3f" % (HOLD_MS / 1000.0), "mouseup", "1"]
        subprocess.run(cmd, env=self.env, check=True, timeout=60)

    def touch_at(self, x, y):
        self.touches([(x, y)], [])

    def readable(self, cls):
        """Waits until the window's page has been on the screen for the
        program's touch guard: a touch sooner is dropped, as the second touch
        of a double touch is."""
        while True:
            m = self.read()
            page = m.pages.get(cls)
            if page is None:
                return
            wait = self.page_ready[(cls, page[0])] - time.monotonic()
            if wait <= 0:
                return
            time.sleep(min(wait, 0.1))

    def key_readable(self, thing):
        """Waits until a key has looked as it does now for the program's
        touch guard: a touch on a key that has just changed (enabled, its
        text, its place) is dropped, as one made before it changed is."""
        if "name" not in thing or "enabled" not in thing:
            return
        while True:
            m = self.read()
            k = m.key(thing["win"], thing["name"])
            if k is None:
                return
            wait = self.key_ready.get(key_look(k), 0.0) - time.monotonic()
            if wait <= 0:
                return
            time.sleep(min(wait, 0.1))

    def point(self, thing, what, right=False):
        x = thing["x"] + (thing["w"] * 3 // 4 if right else thing["w"] // 2)
        y = thing["y"] + thing["h"] // 2
        if not (0 <= x < SCREEN_W and 0 <= y < SCREEN_H):
            self.shot("off-screen")
            raise Fail("%s lies off the screen at %d,%d" % (what, x, y))
        return x, y

    def double_touch(self, first, second, gap_ms, what):
        """Two touches gap_ms apart, the first once its page could be read:
        the second comes before the program has shown what the first opens,
        or just after."""
        self.readable(first.get("win") or first.get("cls"))
        self.key_readable(first)
        points = [self.point(first, what, first.get("right", False)),
                  self.point(second, what, second.get("right", False))]
        self.say("touch %s, at %s" % (what, points))
        self.touches(points, [gap_ms])

    def touch(self, thing, what):
        self.readable(thing.get("win") or thing.get("cls"))
        self.key_readable(thing)
        x = thing["x"] + thing["w"] // 2
        y = thing["y"] + thing["h"] // 2
        if not (0 <= x < SCREEN_W and 0 <= y < SCREEN_H):
            self.shot("off-screen")
            raise Fail("%s lies off the screen at %d,%d" % (what, x, y))
        self.say("touch %s at %d,%d" % (what, x, y))
        self.touch_at(x, y)

    def press(self, win, name=None, text=None, limit=STEP_LIMIT):
        """Waits until the window takes touches and shows the key enabled, then touches it."""
        what = "%s %s" % (win, name or text)

        def ready(m):
            if not self.settled(m, win):
                return None
            k = m.key(win, name, text)
            return k if k and k["enabled"] else None

        k = self.wait(what, ready, limit)
        self.touch(k, what + " (" + k["text"].replace("\n", "") + ")")
        return k

    def type_on_pad(self, text):
        """Types on whichever keypad is up: the character or the numeric one."""
        pad = self.wait("a keypad", lambda m: m.top() if m.top() and m.top()["cls"] in ("CDlgKeyChar", "CDlgKeyNum") else None)
        cls = pad["cls"]
        self.press(cls, "BtnClear")
        for c in text:
            if c.isdigit():
                name = "Btn" + c
            elif c == ".":
                name = "BtnDot"
            elif c.isalpha():
                m = self.read()
                a = m.key(cls, "BtnA")
                upper = a is not None and a["text"] == "A"
                if upper != c.isupper():
                    self.press(cls, "BtnChar")
                    self.wait("the keypad's case", lambda m: m.key(cls, "BtnA") and (m.key(cls, "BtnA")["text"] == "A") == c.isupper())
                name = "Btn" + c.upper()
            else:
                raise Fail("no key for %r" % c)
            self.press(cls, name)
        edit = self.wait("the typed value", lambda m: next((e for e in m.edits if e["win"] == cls and e["text"].endswith(text)), None))
        self.say("typed %s" % edit["text"])
        self.press(cls, "BtnOK")
        self.wait("the keypad to close", lambda m: m.window(cls) is None)


# ---- the walk ----

PILE, PROJECT = "W1", "WALK"


def question_text(m, cls):
    return m.label(cls, "LBShow") or m.label(cls, "labelMsg") or ""


def answer_dialogs(w, until, what, wizard=None, limit=240.0):
    """Answers every dialog that comes up, as the operator would, until until(m) holds."""
    deadline = time.monotonic() + limit
    last_seq = -1
    while True:
        m = w.read()
        if until(m):
            return m
        if time.monotonic() > deadline:
            w.shot("stuck")
            raise Fail("waited %.0f s for %s; shown: %s" % (limit, what, w.describe(m)))
        top = m.top()
        if top is None or m.seq == last_seq:
            time.sleep(0.1)
            continue
        cls = top["cls"]
        key = None
        if cls == "CDlgConnect":
            key = m.key(cls, "BtnNoLine", "开始新试验") or m.key(cls, "BtnLine")
        elif cls == "CDlgSense":
            # The detection's sheet: closed without detecting again.
            key = m.key(cls, "btnCancel") or m.key(cls, "btnOK")
        elif cls == "CDlgMsgQuestion":
            text = question_text(m, cls)
            w.say("question: " + text.replace("\n", " "))
            if w.on_notice:
                w.on_notice(text)
            key = m.key(cls, "BtnCancle") if "预压" in text else m.key(cls, "BtnOK")
        elif cls == "CDlgMsgBox":
            w.say("notice: " + question_text(m, cls).replace("\n", " "))
            if w.on_notice:
                w.on_notice(question_text(m, cls))
            key = m.key(cls, "BtnOK")
        elif cls in ("CDlgSet", "CDlgConversion", "CDlgSetData", "CDlgSetSensor") and wizard:
            wizard(w, m, cls)
            last_seq = -1
            continue
        elif cls == "CDlgStartExpType":
            if m.key(cls, "btnOK") and m.key(cls, "btnOK")["enabled"]:
                start_options(w, m)
                last_seq = -1
            else:
                time.sleep(0.1)
            continue
        elif cls == "CDlgEnterXieZai":
            auto = m.key(cls, "rBtnAuto")
            if auto:
                w.touch(auto, "automatic unloading")
            key = m.key(cls, "btnOK")
        elif cls in ("CDlgMain", "CDlgZEV", "CDlgProcess", "CDlgSYNC"):
            time.sleep(0.1)
            continue
        else:
            key = m.key(cls, "BtnOK") or m.key(cls, "btnOK")
        if key is None or not key["enabled"]:
            time.sleep(0.1)
            continue
        w.shot(cls)
        w.touch(key, "%s %s" % (cls, key["name"]))
        # The touched key ends its dialog: wait until that window is no
        # longer the one that takes touches.
        w.wait("%s to close after %s" % (cls, key["name"]), lambda m2: gone(m2, top))
        w.check("touching %s %s" % (cls, key["name"]))
        last_seq = -1


typed = set()


def gone(m, window):
    """The window no longer takes touches (closed, or another is in front)."""
    top = m.top()
    return top is None or (top["cls"], top["x"], top["y"], top["w"], top["h"]) != (
        window["cls"], window["x"], window["y"], window["w"], window["h"]) or m.window(window["cls"]) is None


def page(m, cls):
    """What a window shows: its keys and fields; a wizard turning a page in
    the same window, at the same place and size, changes them."""
    return (tuple(k["name"] for k in m.keys if k["win"] == cls), tuple(e["name"] for e in m.edits if e["win"] == cls))


# The gaps between the two touches of a user in a hurry.
GAPS = (50, 150, 300)
# Windows that show between two pages, or behind them.
BETWEEN = ("CDlgMain", "CDlgZEV", "CDlgProcess", "CDlgSYNC")


def top_page(m):
    """What takes touches now: the window, its page's number, its keys and fields."""
    top = m.top()
    if top is None:
        return None
    cls = top["cls"]
    return cls, m.pages.get(cls, (0, 0))[0], page(m, cls)


def opened_by(w, before, what):
    """After two quick touches: waits for what the first one opens, then long
    enough for the second one to have come in, and fails when that has gone
    on by itself: the second touch pressed a key of it, answered it or
    turned its page. Returns the map."""
    def shown(m):
        t = m.top()
        return m if t is not None and t["cls"] not in BETWEEN and top_page(m) != before else None

    m = w.wait("what %s opens" % what, shown)
    opened = top_page(m)
    time.sleep(1.0)
    later = w.read()
    if top_page(later) != opened:
        w.shot("second-touch-taken")
        raise Fail("after %s the second touch was taken by %s, which the user had not seen: now %s" % (
            what, opened[0], w.describe(later)))
    return later


def dismiss(w, m, what):
    """Closes a question with its Cancel, a notice with its OK."""
    top = m.top()
    key = m.key(top["cls"], "BtnCancle") or m.key(top["cls"], "btnCancel") or m.key(top["cls"], "BtnOK")
    w.touch(key, "%s %s (%s)" % (top["cls"], key["name"], what))
    w.wait("%s to close" % top["cls"], lambda m2: gone(m2, top))


def wizard_page(m, cls):
    """The wizard's page: its first window shows two in turn."""
    if cls == "CDlgSet":
        return "CDlgSet-%d" % (1 if any(e["win"] == cls and e["name"] == "edWenCiShu" for e in m.edits) else 0)
    return cls


# Each wizard page with a Next, and the page that Next opens.
NEXT_PAGE = {"CDlgSet-0": "CDlgSet-1", "CDlgSet-1": "CDlgConversion", "CDlgConversion": "CDlgSetData",
             "CDlgSetData": "CDlgSetSensor"}
hurried = {}


def hurry_next(w, m, cls, key):
    """Two quick touches on a wizard page's 下一步 (on the load-plan page on its
    right half, where the sensor page's 开始实验 comes to stand): the next page
    comes and stays. Then, while gaps remain, back with that page's 上一步."""
    name = wizard_page(m, cls)
    gap = GAPS[len(hurried[name])]
    hurried[name].append(gap)
    w.shot("%s-before-hurry-%d" % (name, gap))
    touched = dict(key, right=cls == "CDlgSetData")
    what = "%s 下一步 twice %d ms apart" % (name, gap)
    w.double_touch(touched, touched, gap, what)
    later = opened_by(w, top_page(m), what)
    got = wizard_page(later, later.top()["cls"])
    w.shot("%s-hurried-%d" % (name, gap))
    if got != NEXT_PAGE[name]:
        raise Fail("%s opened %s, not the page after %s (%s): a page was skipped" % (what, got, name, NEXT_PAGE[name]))
    w.say("%s opened %s and only that" % (what, got))
    if len(hurried[name]) < len(GAPS):
        back = later.key(later.top()["cls"], "btnLast")
        top = later.top()
        w.touch(back, "%s btnLast (%s)" % (got, back["text"]))
        w.wait("%s to give way after 上一步" % got, lambda m2: gone(m2, top) or top_page(m2) != top_page(later))


# The touch on the main window's old row, after 确定 in the start options.
START_TOUCH_MS = 500
# How late the simulated box answers while the start's channel configuration
# goes out, as the instrument's box takes about a second over it. With the
# program's own wait after sending, the exchange then holds the GUI thread
# well past the touch, however fast the machine; and it stays within the
# time the program waits for an answer (its wait after sending and the
# receive time-out, 1.8 s on the wire), so the first try is answered.
START_LATE_MS = 1000
# The channel configuration's request: a long frame (68 L L 68) with the
# control byte 48.
CONFIGURATION = re.compile(r"^68(?P<length>..)(?P=length)6848")


def start_options(w, m):
    """确定 in the start options, and 500 ms after it was pressed a touch on
    the greyed 恢复试验 of the main window's row behind them, made while the
    channel configuration's exchange holds the GUI thread. The row changes
    once the test runs, 暂停试验 coming where the finger was: the touch must
    press nothing, neither pause the test nor ask "试验进行中，请确定是否结束试验？"."""
    cls = "CDlgStartExpType"
    ok = m.key(cls, "btnOK")
    old = m.key("CDlgMain", "btnResuseExp")
    if old is None or old["enabled"] or old["text"].replace("\n", "") != "恢复试验":
        w.shot("start-options-row")
        raise Fail("behind the start options the main window's row shows no greyed 恢复试验: %s" % w.describe(m))
    dialog = m.window(cls)
    target = w.point(old, "the greyed 恢复试验")
    if dialog["x"] <= target[0] < dialog["x"] + dialog["w"] and dialog["y"] <= target[1] < dialog["y"] + dialog["h"]:
        raise Fail("the start options %dx%d+%d+%d cover the greyed 恢复试验 at %s" % (
            dialog["w"], dialog["h"], dialog["x"], dialog["y"], target))
    w.readable(cls)
    w.key_readable(ok)
    w.shot("start-options")
    log_from = os.path.getsize(w.sim_log)
    w.sim_command("late %d" % START_LATE_MS)
    what = "start options btnOK and %d ms later the greyed 恢复试验" % START_TOUCH_MS
    w.say("touch %s, at %s" % (what, [w.point(ok, "确定"), target]))
    began = time.monotonic() * 1000.0
    w.touches([w.point(ok, "确定"), target], [START_TOUCH_MS])
    ended = time.monotonic() * 1000.0

    def late_configuration():
        with open(w.sim_log, errors="replace") as f:
            f.seek(log_from)
            for line in f.read().splitlines():
                p = line.split()
                if len(p) == 6 and p[0] == "LATE" and CONFIGURATION.match(p[1]):
                    return int(p[3]), int(p[5])
        return None

    heard, answered = w.wait("the channel configuration on the simulated box", lambda m2: late_configuration())
    w.sim_command("late 0")
    # The same monotonic clock on both sides: the touch was made after the
    # walk began its run of xdotool and before that run ended.
    w.say("the channel configuration came in %+.0f ms and was answered %+.0f ms from 确定; the touch %d ms, "
          "xdotool done %+.0f ms" % (heard - began, answered - began, START_TOUCH_MS, ended - began))
    # Only a touch surely made before the answer met the old row; one that
    # may have come later (a machine too loaded to run xdotool on time) may
    # rightly have pressed the new row's key, and is no verdict on the
    # program either way.
    met = answered > ended
    if not met:
        w.notes.append("the channel configuration was answered %.0f ms after 确定, before the touch surely was "
                       "made: the touch on the old row was not judged" % (answered - began))
    elif heard > began + START_TOUCH_MS:
        w.notes.append("the touch %d ms after 确定 came before the channel configuration went out, the GUI thread "
                       "still on its way to it" % START_TOUCH_MS)

    def after(m2):
        top = m2.top()
        if top is not None and top["cls"] not in BETWEEN + (cls,):
            return m2
        # Running, or paused by a touch that should have pressed nothing.
        k = m2.key("CDlgMain", "btnPauseExp")
        resume = m2.key("CDlgMain", "btnStart", "继续试验")
        return m2 if w.settled(m2, "CDlgMain") and (k and k["enabled"] or resume and resume["enabled"]) else None

    w.wait("the test to run after %s" % what, after)
    # The touch was queued behind the exchange: it comes in as soon as the
    # GUI thread takes events again, well within this.
    time.sleep(1.0)
    m = w.read()
    top = m.top()
    # A fault is noted and put right (the question cancelled, the test
    # continued), and the walk goes on.
    def fault(text):
        if met:
            w.faults.append(text)
            w.say("FAULT " + text)
        else:
            w.say("not judged: " + text)

    if top is not None and top["cls"] == "CDlgMsgQuestion" and "试验进行中" in question_text(m, top["cls"]):
        w.shot("start-touch-asked")
        fault("after %s the question %r opened: the touch was taken by a key it never saw" % (
            what, question_text(m, top["cls"]).replace("\n", " ")))
        dismiss(w, m, what)
        return
    pause, resume = m.key("CDlgMain", "btnPauseExp"), m.key("CDlgMain", "btnStart", "继续试验")
    if top is not None and top["cls"] == "CDlgMain" and (pause is None or not pause["enabled"]
                                                         or (resume is not None and resume["enabled"])):
        w.shot("start-touch-paused")
        fault("after %s the test was paused (%s): the touch was taken by 暂停试验, which it never saw" % (
            what, state(m)))
        w.press("CDlgMain", "btnStart", "继续试验")
        w.wait("the test to run again", lambda m2: w.settled(m2, "CDlgMain") and m2.key("CDlgMain", "btnPauseExp")
               and m2.key("CDlgMain", "btnPauseExp")["enabled"])
        return
    w.shot("start-touch-after")
    w.say("%s: the test runs (%s), nothing asked" % (what, state(m)))


def wizard(w, m, cls):
    """The new-test wizard: pile and project typed on the character keypad, the
    maximum load on the numeric one; every page passed with its Next."""
    def type_into(edit_name, text):
        e = next((e for e in m.edits if e["win"] == cls and e["name"] == edit_name), None)
        if e is None or (cls, edit_name) in typed:
            return False
        typed.add((cls, edit_name))
        w.touch(e, "%s %s" % (cls, edit_name))
        w.type_on_pad(text)
        w.wait("the typed %s" % edit_name,
               lambda m2: next((x for x in m2.edits if x["win"] == cls and x["name"] == edit_name and x["text"] == text), None))
        return True

    if cls == "CDlgSet" and type_into("edInitPile", PILE):
        return
    if cls == "CDlgSet" and type_into("edInitProject", PROJECT):
        w.shot("wizard-typed")
        return
    if cls == "CDlgSetData" and type_into("edMaxLoad", "1000"):
        w.shot("load-plan-typed")
        return
    key = m.key(cls, "btnNext")
    if key and key["enabled"] and wizard_page(m, cls) in NEXT_PAGE and len(
            hurried.setdefault(wizard_page(m, cls), [])) < len(GAPS):
        hurry_next(w, m, cls, key)
    elif key and key["enabled"]:
        w.shot(cls)
        w.touch(key, "%s btnNext (%s)" % (cls, key["text"].replace("\n", "")))
        top = m.top()
        shown = page(m, cls)
        w.wait("the next page after %s" % cls, lambda m2: gone(m2, top) or page(m2, cls) != shown)
    else:
        time.sleep(0.1)


def main_key(w, name, what, after=None, dialog=False):
    """Touches a key of the main window once it takes touches. A key that asks
    (dialog) is followed until its dialog is up; then every dialog is answered
    until the window takes touches again and after(m) holds."""
    w.press("CDlgMain", name)
    if dialog:
        w.wait("the dialog of %s" % what, lambda m: m.top() is not None and m.top()["cls"] != "CDlgMain")
    m = answer_dialogs(w, lambda m: (after is None or after(m)) and w.settled(m, "CDlgMain"), what)
    w.check(what)
    w.shot(what)
    return m


def hurry_main(w, name, what, second=None):
    """Two quick touches on a key of the main window, at each gap: what it
    opens (a question or a notice) stays up, unanswered, and is then closed
    with its Cancel (OK for a notice). second: where the second touch lands,
    when not on the same key."""
    for gap in GAPS:
        m = w.wait("%s" % what, lambda m: w.settled(m, "CDlgMain") and m.key("CDlgMain", name) and m.key(
            "CDlgMain", name)["enabled"] and m)
        key = m.key("CDlgMain", name)
        text = "%s twice %d ms apart" % (what, gap)
        w.double_touch(key, second or key, gap, text)
        later = opened_by(w, top_page(m), text)
        shown = later.top()["cls"]
        w.say("%s: %s stays up (%s)" % (text, shown, question_text(later, shown).replace("\n", " ")))
        w.shot("hurry-%s-%d" % (name, gap))
        dismiss(w, later, text)
        w.wait("the main window after %s" % text, lambda m2: w.settled(m2, "CDlgMain"))
        w.check(text)


def upload_menu(w):
    """The upload menu of the main window lies wholly on the screen, every
    key of it too. Noted as a fault and the walk goes on."""
    w.press("CDlgMain", "btnDataUp")
    m = w.wait("the upload menu", lambda m: m.top() is not None and m.top()["cls"] not in BETWEEN and m)
    menu = m.top()
    w.shot("upload-menu")
    out = []
    if menu["x"] < 0 or menu["y"] < 0 or menu["x"] + menu["w"] > SCREEN_W or menu["y"] + menu["h"] > SCREEN_H:
        out.append("%s %dx%d+%d+%d" % (menu["cls"], menu["w"], menu["h"], menu["x"], menu["y"]))
    for k in m.keys:
        if k["win"] == menu["cls"] and (k["x"] < 0 or k["y"] < 0 or k["x"] + k["w"] > SCREEN_W
                                        or k["y"] + k["h"] > SCREEN_H):
            out.append("its key %s (%s) %dx%d+%d+%d" % (k["name"], k["text"].replace("\n", ""), k["w"], k["h"],
                                                         k["x"], k["y"]))
    if out:
        w.faults.append("the upload menu is not wholly on the %dx%d screen: %s" % (SCREEN_W, SCREEN_H, "; ".join(out)))
        w.say("FAULT " + w.faults[-1])
    else:
        w.say("the upload menu %dx%d+%d+%d lies on the screen" % (menu["w"], menu["h"], menu["x"], menu["y"]))
    cancel = m.key(menu["cls"], "btnCancel")
    if cancel and 0 <= cancel["x"] + cancel["w"] // 2 < SCREEN_W and 0 <= cancel["y"] + cancel["h"] // 2 < SCREEN_H:
        w.touch(cancel, "%s btnCancel" % menu["cls"])
    else:
        w.readable(menu["cls"])
        subprocess.run(["xdotool", "key", "Escape"], env=w.env, check=True, timeout=60)
    w.wait("the upload menu to close", lambda m2: gone(m2, menu))
    w.wait("the main window after the upload menu", lambda m2: w.settled(m2, "CDlgMain"))


def state(m):
    return m.label("CDlgMain", "lbExpInfo") or ""


def level_and_record(m):
    """The observation page's stage and record of that stage, or None."""
    a, b = m.label("CDlgMain", "lbJiShu"), m.label("CDlgMain", "lbCIShu")
    try:
        return int(a.split("第")[1].split("级")[0]), int(b.split("：")[1])
    except (AttributeError, IndexError, ValueError):
        return None


# A forced stage change is refused for five minutes after the main window was
# built and after the previous forced change; the walk waits that out.
NEXT_STAGE_AFTER = 300.0


def next_stage(w):
    """Forces the next stage once the window allows it, answers its question,
    and follows the load to the next stage's hold and its 0-minute reading,
    seen both in the window and on the simulated box."""
    left = NEXT_STAGE_AFTER + 5 - (time.monotonic() - w.main_seen)
    w.say("waiting %.0f s until the next stage may be forced" % max(0.0, left))
    m = w.wait("the present stage's hold", lambda m: "维荷中" in state(m) and level_and_record(m) and m,
               max(0.0, left) + 300)
    time.sleep(max(0.0, NEXT_STAGE_AFTER + 5 - (time.monotonic() - w.main_seen)))
    m = w.wait("the present stage's hold", lambda m: "维荷中" in state(m) and level_and_record(m) and m)
    before = level_and_record(m)[0]
    w.say("holding stage %d; box %.1f (set-point %.1f)" % ((before,) + w.box_state()))
    texts = []
    w.on_notice = texts.append
    target = None
    deadline = time.monotonic() + 300
    while target is None:
        del texts[:]
        main_key(w, "btnNext", "next-stage", dialog=True)
        asked = [t for t in texts if "下级荷载为" in t]
        if asked:
            target = float(asked[0].split("下级荷载为")[1].split("kN")[0])
            break
        # A refusal that passes with time: too soon by the program's clock,
        # or the pump still adjusting the load. Anything else is a fault.
        if not all("操作太频繁" in t or "暂时无法执行此操作" in t for t in texts) or time.monotonic() > deadline:
            raise Fail("the next stage was not taken: %s" % " / ".join(texts))
        time.sleep(10)
    w.on_notice = None
    w.say("next stage asked for %.0f kN" % target)
    _, first_set_point = w.box_state()

    def held(m):
        # The window at the next stage, holding, its load there; the first
        # moments after the change may still show the old stage's state.
        lr = level_and_record(m)
        load = shown_load(m)
        return ("维荷中" in state(m) and lr is not None and lr[0] == before + 1 and lr[1] >= 1
                and load is not None and abs(load - target) <= max(0.05 * target, 5.0) and m)

    m = w.wait("the next stage's hold at %.0f kN" % target, held, 300)
    w.check("the next stage's hold")
    w.shot("next-stage-hold")
    value, set_point = w.box_state()
    w.say("holding stage %d, record %d; box %.1f (set-point %.1f, before %.1f)" % (
        level_and_record(m) + (value, set_point, first_set_point)))
    if abs(value - set_point) > 0.05 * set_point:
        raise Fail("the box holds %.1f, not its set-point %.1f, at the next stage" % (value, set_point))


def shown_load(m):
    """The observation page's actual load in kN, or None."""
    text = m.label("CDlgMain", "lbHeZai") or ""
    try:
        return float(text.split("\n")[1].split("kN")[0])
    except (IndexError, ValueError):
        return None


def run(w):
    w.wait("the start screen", lambda m: w.settled(m, "CDlgZEV"))
    w.check("the start screen")
    w.shot("start-screen")
    w.press("CDlgZEV", "btnSample")
    w.press("CDlgConnect", "BtnLine")
    w.shot("networking")
    # Networking, the self-check, the detection and its sheet, the wizard's
    # offer and the wizard itself, until the test runs.
    answer_dialogs(w, lambda m: w.settled(m, "CDlgMain") and m.key("CDlgMain", "btnPauseExp") is not None
                   and m.key("CDlgMain", "btnPauseExp")["enabled"], "the test to start", wizard)
    w.check("the start")
    w.shot("started")
    w.say("state: " + state(w.read()))
    def enabled(name, text=None):
        return lambda m: m.key("CDlgMain", name, text) is not None and m.key("CDlgMain", name, text)["enabled"]

    main_key(w, "btnPauseExp", "pause", enabled("btnStart", "继续试验"))
    w.say("state: " + state(w.read()))
    main_key(w, "btnStart", "continue", enabled("btnPauseExp"))
    w.say("state: " + state(w.read()))
    main_key(w, "btnNextData", "forced-record", dialog=True)
    # The tables and curves while the next stage may not be forced yet: the
    # wide table and back, then each tab, ending on the observation page.
    main_key(w, "btnChange", "wide-table", lambda m: m.key("CDlgMain", "btnChange", "数据表<<") is not None)
    main_key(w, "btnChange", "narrow-table", lambda m: m.key("CDlgMain", "btnChange", "数据表>>") is not None)
    for tab_widget, index in (("tabWidget1", 1), ("tabWidget1", 0), ("tabWidget2", 0), ("tabWidget2", 1),
                              ("tabWidget2", 2), ("tabWidget2", 3)):
        t = w.wait("tab %s %d" % (tab_widget, index),
                   lambda m: next((t for t in m.tabs if t["win"] == "CDlgMain" and t["name"] == tab_widget
                                   and t["index"] == index), None))
        w.touch(t, "tab " + t["text"])
        w.wait("tab %s to be shown" % t["text"],
               lambda m: any(x["name"] == tab_widget and x["index"] == index and x["current"] for x in m.tabs))
        w.check("tab " + t["text"])
        w.shot("tab-" + t["text"])
    # In a hurry, while the next stage may not be forced yet (下一级 is
    # refused with a notice then).
    hurry_main(w, "btnFinishExp", "结束试验")
    hurry_main(w, "btnNext", "下一级")
    upload_menu(w)
    next_stage(w)
    main_key(w, "btnFinishExp", "finish", lambda m: "结束" in state(m) and enabled("btnFile")(m), dialog=True)
    w.say("state: " + state(w.read()))
    hurry_main(w, "btnFile", "返回")
    w.press("CDlgMain", "btnFile")
    asked = w.wait("the question to leave", lambda m: m.top() is not None and m.top()["cls"] == "CDlgMsgQuestion"
                   and m.key("CDlgMsgQuestion", "BtnOK"))
    w.leave_ok = asked
    answer_dialogs(w, lambda m: w.settled(m, "CDlgZEV") and m.window("CDlgMain") is None, "the start screen again")
    w.check("leaving")
    w.shot("left")
    # The file again, for viewing.
    w.press("CDlgZEV", "btnFile")
    # The project, then its pile, each opened through the operation chooser.
    w.press("CDlgExportFile", text=PROJECT)
    w.press("CDlgFileOpt", "BtnOpen")
    # The pile's file is named after the pile.
    pile = w.wait("the project's piles", lambda m: w.settled(m, "CDlgExportFile") and next(
        (k for k in m.keys if k["win"] == "CDlgExportFile" and k["name"].startswith("BtnFile")
         and k["text"].endswith(PILE)), None))
    w.check("the project")
    w.shot("piles")
    w.press("CDlgExportFile", pile["name"])
    w.press("CDlgFileOpt", "BtnOpen")
    answer_dialogs(w, lambda m: w.settled(m, "CDlgMain"), "the viewing window")
    w.check("viewing")
    w.shot("viewing")
    for name in ("btnDetail", "btnTotal", "btnLog", "btnQS", "btnSLGQ", "btnSLGT"):
        if w.read().key("CDlgMain", name) is not None:
            main_key(w, name, "viewing-" + name)
    # Leaving again, the place of the question's OK is touched at once, where
    # it stood the first time, before the question could be read: that
    # touch answers nothing.
    hurry_main(w, "btnFile", "返回 and at once the place of its question's OK", w.leave_ok)
    w.press("CDlgMain", "btnFile")
    answer_dialogs(w, lambda m: w.settled(m, "CDlgZEV") and m.window("CDlgMain") is None,
                   "the start screen after viewing")
    w.check("the end")
    w.shot("end")


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    build, art = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    for tool in ("Xvfb", "xdotool"):
        if not shutil.which(tool):
            print("SKIP: %s is not installed (scripts/packages.txt installs it)" % tool)
            return SKIP
    shutil.rmtree(art, ignore_errors=True)
    os.makedirs(art, exist_ok=True)
    # A timeout's SIGTERM still stops the display, the boxes and the program.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    walk = Walk(build, art)
    try:
        walk.start_instrument()
        walk.start_display()
        walk.measure_gaps()
        walk.start_program()
        run(walk)
        if walk.faults:
            raise Fail("; ".join(walk.faults))
        walk.say("walk passed")
        for n in walk.notes:
            walk.say("NOTE " + n)
        return 0
    except (Fail, subprocess.SubprocessError) as e:
        walk.say("FAIL: %s" % e)
        return 1
    finally:
        walk.stop()


if __name__ == "__main__":
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    sys.exit(main())
