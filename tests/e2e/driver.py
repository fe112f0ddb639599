#!/usr/bin/python3
"""The end-to-end scripts' one helper for a whole session.

lib.sh starts it once the display (and, where the script uses it, the
accessibility bus) is up and sends it one request a line, its words
separated by the unit separator (0x1f). Each answer is the request's output
line by line, lines meant for stderr prefixed with 0x02, and last a line of
0x04 followed by the exit status. It keeps one connection to the X server
and one to the accessibility bus for the whole session, so a question costs
a few round trips instead of a new process, and a wait blocks until an X
event or an accessibility event says that something changed, rather than
sleeping between fresh looks.

Usage: driver.py [--x] [--atspi]
Run it with Debian's /usr/bin/python3, which has python3-xlib and
python3-pyatspi.
"""
import contextlib
import io
import os
import re
import sys
import time
import traceback

from gi.repository import GLib

E2E_DIR = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, E2E_DIR)

CONTEXT = GLib.MainContext.default()

# Bumped by every X event and accessibility event that arrives; a wait
# looks again only when it has moved.
generation = 0


def changed():
    global generation
    generation += 1


def pause(seconds, fds=()):
    """Blocks until an event arrives or seconds pass, whichever is first.
    The descriptors given (a process's pidfd) count as events once readable."""
    start = generation
    if XSERVER is not None:
        XSERVER.drain()
    while CONTEXT.pending() and generation == start:
        CONTEXT.iteration(False)
    if generation != start:
        return
    woke = []

    def wake(*_):
        woke.append(True)
        return False

    timer = GLib.timeout_add(max(1, int(seconds * 1000)), wake)
    watches = [GLib.io_add_watch(fd, GLib.PRIORITY_DEFAULT, GLib.IO_IN | GLib.IO_HUP, wake) for fd in fds]
    while not woke and generation == start:
        CONTEXT.iteration(True)
    for source in [timer] + watches:
        if CONTEXT.find_source_by_id(source) is not None:
            GLib.source_remove(source)


def wait_until(seconds, condition, step=0.25):
    """Looks at condition() whenever an event arrives, and at least every
    step seconds for what no event announces; True once it holds."""
    deadline = time.monotonic() + seconds
    while True:
        if condition():
            return True
        left = deadline - time.monotonic()
        if left <= 0:
            return False
        pause(min(step, left))


# The X server: windows, their titles, states and rectangles.

class XServer:
    def __init__(self):
        from Xlib import X, Xatom, display, error
        self.X, self.Xatom, self.error = X, Xatom, error
        self.d = display.Display()
        # A window that goes away between two questions is not worth a report.
        self.d.set_error_handler(lambda *_: None)
        self.root = self.d.screen().root
        self.root.change_attributes(event_mask=X.PropertyChangeMask | X.SubstructureNotifyMask)
        self.watched = set()
        self.atoms = {}
        self.lost = False
        GLib.io_add_watch(self.d.fileno(), GLib.PRIORITY_DEFAULT, GLib.IO_IN, self._readable)
        self.d.flush()

    def _readable(self, *_):
        self.drain()
        return not self.lost

    def drain(self):
        """Takes every event already sent; python-xlib may have read some
        while it waited for a reply, so the socket alone cannot tell. A
        display that went away (the display-loss tests kill it) leaves this
        helper serving the accessibility bus and timing alone."""
        if self.lost:
            return
        try:
            while self.d.pending_events():
                self.d.next_event()
                changed()
        except self.error.ConnectionClosedError:
            self.lost = True
            changed()

    def atom(self, name):
        if name not in self.atoms:
            self.atoms[name] = self.d.intern_atom(name)
        return self.atoms[name]

    def window(self, wid):
        return self.d.create_resource_object("window", wid)

    def prop(self, wid, name, kind=0):
        try:
            reply = self.window(wid).get_full_property(self.atom(name), kind)
        except self.error.XError:
            return None
        return None if reply is None else reply.value

    def clients(self):
        """The managed windows, oldest first; each is watched for changes of
        its properties and geometry from the first time it is seen."""
        ids = list(self.prop(self.root.id, "_NET_CLIENT_LIST") or [])
        for wid in ids:
            if wid not in self.watched:
                self.watched.add(wid)
                self.window(wid).change_attributes(
                    event_mask=self.X.PropertyChangeMask | self.X.StructureNotifyMask)
        if ids:
            self.d.flush()
        return ids

    def title(self, wid):
        """_NET_WM_NAME, which holds UTF-8 whatever the program's locale;
        WM_NAME only for a window without it (xmessage)."""
        value = self.prop(wid, "_NET_WM_NAME", self.atom("UTF8_STRING"))
        if value is None:
            value = self.prop(wid, "WM_NAME")
        if value is None:
            return ""
        return value.decode("utf-8", "replace") if isinstance(value, bytes) else str(value)

    def state(self, wid):
        value = self.prop(wid, "WM_STATE", self.atom("WM_STATE"))
        if not value:
            return "none"
        return {0: "Withdrawn", 1: "Normal", 3: "Iconic"}.get(value[0], str(value[0]))

    def pid(self, wid):
        value = self.prop(wid, "_NET_WM_PID")
        return value[0] if value else None

    def program_windows(self, pid):
        return [f"{wid} {self.state(wid)} {self.title(wid)}" for wid in self.clients() if self.pid(wid) == pid]

    def titled(self, matches):
        return [wid for wid in self.clients() if self.state(wid) == "Normal" and matches(self.title(wid))]

    def active(self):
        value = self.prop(self.root.id, "_NET_ACTIVE_WINDOW")
        return str(value[0]) if value and value[0] else ""

    def work_area(self):
        value = self.prop(self.root.id, "_NET_WORKAREA")
        return " ".join(str(v) for v in value[:4]) if value else ""

    def client(self, wid):
        """The client area's rectangle on the screen, as xwininfo gives it."""
        try:
            window = self.window(wid)
            geometry = window.get_geometry()
            origin = self.root.translate_coords(window, 0, 0)
        except self.error.XError:
            return None
        return origin.x, origin.y, geometry.width, geometry.height

    def extents(self, wid):
        value = self.prop(wid, "_NET_FRAME_EXTENTS")
        return tuple(value[:4]) if value and len(value) >= 4 else None

    def outer(self, wid):
        client, frame = self.client(wid), self.extents(wid)
        if client is None or frame is None:
            return None
        (x, y, w, h), (left, right, top, bottom) = client, frame
        return f"{x - left} {y - top} {w + left + right} {h + top + bottom}"

    def wm_ready(self):
        return self.prop(self.root.id, "_NET_SUPPORTING_WM_CHECK") is not None


XSERVER = None


def need_x():
    if XSERVER is None:
        raise Failure("this session has no X display")
    if XSERVER.lost:
        raise Failure("the X server has gone")
    return XSERVER


class Failure(Exception):
    """A request that cannot be answered; the message goes to stderr."""


def running(pid):
    """True while the process runs; one that has ended and waits to be reaped does not count."""
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] != "Z"
    except (OSError, IndexError):
        return False


def cpu_ticks(pid):
    try:
        with open(f"/proc/{pid}/stat") as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
    except OSError:
        return 0
    # utime and stime, the 14th and 15th fields counted from the pid.
    return int(fields[11]) + int(fields[12])


def describe_windows(pid):
    """What a report of a wait that timed out names: the program's windows,
    or every managed window when no program is given."""
    x = need_x()
    if pid:
        return "; ".join(x.program_windows(pid)) or "none"
    return "; ".join(f"{wid} {x.state(wid)} {x.title(wid)}" for wid in x.clients()) or "none"


# Requests. Each prints its answer and returns its exit status.

def cmd_titled(pattern):
    found = re.compile(pattern)
    for wid in need_x().titled(lambda t: found.search(t) is not None):
        print(wid)
    return 0


def cmd_wait_window(title, seconds, pid=""):
    x = need_x()
    found = []
    if wait_until(float(seconds), lambda: found.extend(x.titled(lambda t: t == title)) or found):
        print(found[0])
        return 0
    print(f"timed out after {seconds} s waiting for a window titled {title}; "
          f"windows of the program: {describe_windows(int(pid) if pid else 0)}", file=sys.stderr)
    return 1


def cmd_wait_gone(title, seconds, pid=""):
    x = need_x()
    if wait_until(float(seconds), lambda: not x.titled(lambda t: t == title)):
        return 0
    print(f"timed out after {seconds} s waiting for the window titled {title} to go; "
          f"windows of the program: {describe_windows(int(pid) if pid else 0)}", file=sys.stderr)
    return 1


def cmd_program_windows(pid):
    for line in need_x().program_windows(int(pid)):
        print(line)
    return 0


def cmd_title(wid):
    print(need_x().title(int(wid)))
    return 0


def cmd_state(wid):
    print(need_x().state(int(wid)))
    return 0


def cmd_wait_state(wid, want, seconds):
    """Waits until the window's state is want, or with a leading "!", is not."""
    x = need_x()
    wid = int(wid)
    if want.startswith("!"):
        holds = lambda: x.state(wid) != want[1:]  # noqa: E731
    else:
        holds = lambda: x.state(wid) == want  # noqa: E731
    if wait_until(float(seconds), holds):
        return 0
    print(f"timed out after {seconds} s waiting for the window {wid} ({x.title(wid)}) to be {want}; "
          f"it is {x.state(wid)}", file=sys.stderr)
    return 1


def cmd_active():
    print(need_x().active())
    return 0


def cmd_wait_active(wid, seconds):
    x = need_x()
    if wait_until(float(seconds), lambda: x.active() == wid):
        return 0
    active = x.active()
    print(f"timed out after {seconds} s waiting for the window {wid} ({x.title(int(wid))}) to become active; "
          f"the active window is {active or 'none'}{' (' + x.title(int(active)) + ')' if active else ''}",
          file=sys.stderr)
    return 1


def cmd_work_area():
    print(need_x().work_area())
    return 0


def cmd_wait_work_area(want, seconds):
    x = need_x()
    if wait_until(float(seconds), lambda: x.work_area() == want):
        return 0
    print(f"timed out after {seconds} s waiting for the work area {want}; it is {x.work_area()}", file=sys.stderr)
    return 1


def cmd_client(wid):
    rect = need_x().client(int(wid))
    if rect is None:
        print(f"no window {wid}", file=sys.stderr)
        return 1
    print(*rect)
    return 0


def cmd_extents(wid):
    frame = need_x().extents(int(wid))
    if frame is None:
        print("no frame extents")
        return 1
    print(*frame)
    return 0


def cmd_outer(wid):
    outer = need_x().outer(int(wid))
    print(outer or "no frame extents")
    return 0 if outer else 1


def cmd_steady(wid, seconds):
    """The outer rectangle once it has stayed the same for 0.8 s: a window
    is placed by its frame only once the window manager has framed it, and
    may move or shrink then."""
    x = need_x()
    wid = int(wid)
    seen = {"rect": None, "since": 0.0}

    def steady():
        now = x.outer(wid)
        if now is None or now != seen["rect"]:
            seen["rect"], seen["since"] = now, time.monotonic()
            return False
        return time.monotonic() - seen["since"] >= 0.8

    ok = wait_until(float(seconds), steady, step=0.1)
    print(seen["rect"] or "no frame extents")
    return 0 if ok else 1


def cmd_stacking():
    for wid in need_x().prop(need_x().root.id, "_NET_CLIENT_LIST_STACKING") or []:
        print(wid)
    return 0


def cmd_allowed_actions(wid):
    x = need_x()
    names = [x.d.get_atom_name(a) for a in x.prop(int(wid), "_NET_WM_ALLOWED_ACTIONS") or []]
    print("_NET_WM_ALLOWED_ACTIONS(ATOM) = " + ", ".join(names))
    return 0


def cmd_wait_wm(seconds, wm_pid):
    x = need_x()
    if wait_until(float(seconds), lambda: x.wm_ready() or not running(int(wm_pid))):
        return 0 if x.wm_ready() else 1
    print(f"timed out after {seconds} s waiting for the window manager", file=sys.stderr)
    return 1


def cmd_settle(pid, limit_ms):
    """Waits until the program is idle: its windows unchanged and hardly any
    processor time used for a whole second. A program that spins never gets
    there; it gives up after limit_ms, and the checks that follow tell."""
    pid, limit = int(pid), int(limit_ms) / 1000
    windows = (lambda: XSERVER.program_windows(pid)) if XSERVER is not None and not XSERVER.lost else (lambda: None)
    before, cpu_before = windows(), cpu_ticks(pid)
    start = since = time.monotonic()
    while True:
        pause(0.2)
        now, cpu, moment = windows(), cpu_ticks(pid), time.monotonic()
        if now != before or cpu - cpu_before > 5:
            before, cpu_before, since = now, cpu, moment
        elif moment - since >= 1.0:
            return 0
        if moment - start >= limit:
            print(f"(the program did not become idle within {limit:g} s)")
            return 1


def cmd_wait_exit(pid, seconds):
    """Waits until the process has ended; its pidfd turns readable then."""
    pid = int(pid)
    try:
        fd = os.pidfd_open(pid)
    except OSError:
        return 0
    try:
        if _wait_fd(fd, float(seconds), pid):
            return 0
    finally:
        os.close(fd)
    print(f"timed out after {seconds} s waiting for the program (pid {pid}) to end", file=sys.stderr)
    return 1


def _wait_fd(fd, seconds, pid):
    deadline = time.monotonic() + seconds
    while running(pid):
        left = deadline - time.monotonic()
        if left <= 0:
            return False
        pause(min(1.0, left), fds=(fd,))
    return True


def cmd_pause(seconds):
    """Returns once an X or accessibility event has come since the last
    pause returned, or after seconds: the step of a caller's own poll."""
    global paused_at
    if generation == paused_at:
        pause(float(seconds))
    paused_at = generation
    return 0


paused_at = -1


# The accessibility bus: atspi.py's commands, answered in this process.

ATSPI = None
HEARD = []
LISTENER = None


def start_atspi():
    global ATSPI
    import atspi
    import pyatspi
    ATSPI = atspi

    def find(pid, matches):
        """atspi.find, waiting on the bus's events instead of sleeping."""
        found = []

        def look():
            app = atspi.application(pid)
            found[:] = [n for n in atspi.nodes(app) if matches(n)] if app is not None else []
            return bool(found)

        wait_until(atspi.WAIT_SECONDS, look, step=0.5)
        return found

    atspi.find = find
    # Any of these wakes a wait to look again; none is read here.
    pyatspi.Registry.registerEventListener(
        lambda _event: changed(), "window:", "object:children-changed", "object:state-changed",
        "object:text-changed", "object:property-change")


def need_atspi():
    if ATSPI is None:
        raise Failure("this session has no accessibility bus")
    return ATSPI


def cmd_atspi(command, *args):
    atspi = need_atspi()
    if command == "listen":
        raise Failure("listen is listen-start, listen-wait and listen-stop here")
    status = atspi.main(["atspi.py", command, *args])
    return status


def cmd_wait_focused_text(pid, text, seconds):
    """Waits until the focused text box holds text; prints what it holds
    when it does not. It gives up early once the box has stayed the same
    for a second while the program was idle: what a program has read of
    the keyboard by then is all it will read."""
    atspi = need_atspi()
    import pyatspi
    pid = int(pid)
    seen = {"text": None, "since": time.monotonic(), "cpu": cpu_ticks(pid), "given up": False}

    def holds():
        app = atspi.application(pid)
        text_now = None
        for node in atspi.nodes(app) if app is not None else []:
            if node.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY) \
                    and node.getState().contains(pyatspi.STATE_FOCUSED):
                text_now = node.queryText().getText(0, -1)
                break
        if text_now == text:
            return True
        moment, cpu = time.monotonic(), cpu_ticks(pid)
        if text_now != seen["text"] or cpu - seen["cpu"] > 5:
            seen.update(text=text_now, since=moment, cpu=cpu)
        elif moment - seen["since"] >= 1.0:
            seen["given up"] = True
            return True
        return False

    if wait_until(float(seconds), holds, step=0.2) and not seen["given up"]:
        return 0
    print("no focused text box" if seen["text"] is None else seen["text"])
    return 1


def cmd_button_extents(pid, window, name):
    """The extents on the desktop of the window captioned window and of its
    showing push button named name: "x y width height x y width height"."""
    atspi = need_atspi()
    import pyatspi
    pid = int(pid)
    windows = atspi.find(pid, lambda n: n.name == window and n.parent is not None
                         and n.parent.getRole() == pyatspi.ROLE_APPLICATION)
    buttons = atspi.find(pid, lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name == name
                         and atspi.showing(n))
    if len(windows) != 1 or len(buttons) != 1:
        print(f"{len(windows)} windows named {window!r}, {len(buttons)} showing push buttons named {name!r}",
              file=sys.stderr)
        return 1
    rects = []
    for node in (windows[0], buttons[0]):
        e = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        rects += [e.x, e.y, e.width, e.height]
    print(*rects)
    return 0


def cmd_listen_start(pid):
    """Notes from now on every change of a description in the program as
    "role<TAB>name<TAB>focused or unfocused<TAB>new description", which is
    what a screen reader hears of it."""
    global LISTENER
    need_atspi()
    import pyatspi
    pid = int(pid)
    HEARD.clear()

    def heard(event):
        try:
            source = event.source
            if source.get_process_id() != pid:
                return
            focused = "focused" if source.getState().contains(pyatspi.STATE_FOCUSED) else "unfocused"
            HEARD.append(f"{source.getRoleName()}\t{source.name}\t{focused}\t{source.description}")
        except Exception:  # a node that went away meanwhile
            pass

    LISTENER = heard
    pyatspi.Registry.registerEventListener(heard, "object:property-change:accessible-description")
    return 0


def cmd_listen_wait(line, seconds):
    start = time.monotonic()
    if wait_until(float(seconds), lambda: line in HEARD):
        print(f"(heard {1000 * (time.monotonic() - start):.0f} ms after the command)", file=sys.stderr)
        return 0
    print(f"(not heard within {seconds} s after the command)", file=sys.stderr)
    return 1


def cmd_listen_stop():
    global LISTENER
    import pyatspi
    # What came in up to now is heard too.
    pause(0)
    if LISTENER is not None:
        pyatspi.Registry.deregisterEventListener(LISTENER, "object:property-change:accessible-description")
        LISTENER = None
    for line in HEARD:
        print(line)
    return 0


COMMANDS = {name[4:].replace("_", "-"): f for name, f in globals().items() if name.startswith("cmd_")}
answered = 0


def answer(words):
    global answered
    answered += 1
    out, err = io.StringIO(), io.StringIO()
    with contextlib.redirect_stdout(out), contextlib.redirect_stderr(err):
        try:
            if words[0] == "count":
                print(answered)
                status = 0
            elif words[0] not in COMMANDS:
                print(f"unknown request {words[0]!r}", file=sys.stderr)
                status = 64
            else:
                status = COMMANDS[words[0]](*words[1:])
        except Failure as failure:
            print(failure, file=sys.stderr)
            status = 69
        except SystemExit as leaving:
            status = leaving.code if isinstance(leaving.code, int) else 1
        except GLib.GError as error:
            print(f"the program does not answer over AT-SPI: {error.message}", file=sys.stderr)
            status = 3
        except Exception:
            traceback.print_exc()
            status = 70
    reply = [line for line in out.getvalue().splitlines()]
    reply += ["\x02" + line for line in err.getvalue().splitlines()]
    reply.append(f"\x04{status}")
    sys.stdout.write("\n".join(reply) + "\n")
    sys.stdout.flush()


def main(argv):
    global XSERVER
    if "--x" in argv:
        XSERVER = XServer()
    if "--atspi" in argv:
        start_atspi()
    pending = bytearray()
    ended = []

    def readable(fd, _condition):
        data = os.read(fd, 65536)
        if not data:
            ended.append(True)
            return False
        pending.extend(data)
        return True

    GLib.io_add_watch(0, GLib.PRIORITY_DEFAULT, GLib.IO_IN | GLib.IO_HUP, readable)
    # A script killed outright (ctest's time limit) cannot say quit; its
    # helper goes with it rather than keep a display alive.
    parent = os.getppid()
    GLib.timeout_add_seconds(1, lambda: os.getppid() == parent or ended.append(True))
    # Ready: the caller reads this as the answer to its start.
    answer(["count"])
    while True:
        while b"\n" not in pending and not ended:
            CONTEXT.iteration(True)
        if b"\n" not in pending:
            return 0
        line, _, rest = bytes(pending).partition(b"\n")
        pending[:] = rest
        words = line.decode("utf-8", "replace").split("\x1f")
        if words == ["quit"]:
            return 0
        answer(words)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
