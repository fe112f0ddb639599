#!/usr/bin/python3
"""Reads and drives a running program as a screen reader does, over AT-SPI.

Usage (PID is the program's process id):
  atspi.py press PID NAME         performs the default action of the showing
                                  push button named NAME; prints "pressed",
                                  or "refused" when the program declines
  atspi.py states PID NAME        prints the states of the showing push button
                                  named NAME, e.g. "enabled focusable sensitive"
  atspi.py name-of-focused-edit PID
                                  prints the accessible name of the focused
                                  text box
  atspi.py markup PID             prints every accessible name or description
                                  in the program's tree that holds markup
  atspi.py buttons PID            prints the names of the showing push buttons
  atspi.py set-text PID TEXT      replaces the text of the focused text box;
                                  prints "set", or "refused" when the box
                                  offers no editing or declines it
  atspi.py set-text-of PID NAME TEXT
                                  replaces the text of the showing text box
                                  named NAME, focused or not
  atspi.py text-of PID NAME       prints the text of the showing text box
                                  named NAME
  atspi.py readable PID           prints "role<TAB>name" for every showing
                                  node that has a name, as a screen reader
                                  would list what is on screen
  atspi.py description-of PID NAME
                                  prints the description of the showing text
                                  box named NAME
  atspi.py descriptions PID       prints "role<TAB>name<TAB>description" for
                                  every showing node that has a description
  atspi.py windows PID            prints "role<TAB>name<TAB>states" for every
                                  showing window of the program, e.g.
                                  "dialog<TAB>姓名確認<TAB>active modal ..."
  atspi.py overlaps PID           prints "name<TAB>name" for every two showing
                                  controls of one parent whose rectangles on
                                  the screen overlap; nothing when none do

What a screen reader hears as descriptions change is listened for by
driver.py, which keeps the connection open between the start and the end.

Run it with Debian's /usr/bin/python3, which has python3-pyatspi. Each
command waits a few seconds for what it looks for, so that a caller need not
poll for a program that is still starting. It exits 2 when nothing is found.
"""
import re
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402
import pyatspi  # noqa: E402

WAIT_SECONDS = 10

# A program that has stopped serving its event loop would otherwise hold
# every call for D-Bus's default of 25 seconds. A program under the
# sanitizers on a loaded machine took more than 5 s to answer, so the limit
# is a guard well above that.
Atspi.set_timeout(15000, 15000)

# A tag, a comment or an entity: what rich text leaves behind when it is
# handed over as plain text.
MARKUP = re.compile(r"</?[A-Za-z][A-Za-z0-9]*(\s[^<>]*)?/?>|<!--|&(lt|gt|amp|quot|nbsp|#\d+);")


def application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:  # a program that has just ended
            continue
    return None


def nodes(root):
    """Every node under root, root included, depth first."""
    stack = [root]
    while stack:
        node = stack.pop()
        yield node
        try:
            children = [node.getChildAtIndex(i) for i in range(node.childCount)]
        except Exception:
            children = []
        stack.extend(reversed([c for c in children if c is not None]))


def state_names(node):
    return [pyatspi.stateToString(s) for s in node.getState().getStates()]


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def find(pid, matches):
    """The nodes of the program for which matches() holds, waiting for at least one."""
    deadline = time.monotonic() + WAIT_SECONDS
    while True:
        app = application(pid)
        found = [n for n in nodes(app) if matches(n)] if app is not None else []
        if found or time.monotonic() > deadline:
            return found
        time.sleep(0.1)


def button(pid, name):
    """A showing push button, or radio button, of that name: pressing a radio
    button chooses it, as a switch user does."""
    roles = (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_RADIO_BUTTON)
    found = find(pid, lambda n: n.getRole() in roles and n.name == name and showing(n))
    if len(found) != 1:
        print(f"{len(found)} showing buttons named {name!r}", file=sys.stderr)
        sys.exit(2)
    return found[0]


def press(pid, name):
    action = button(pid, name).queryAction()
    # Qt offers no action at all on a disabled button, and answers a call
    # for one with a D-Bus error.
    if action.nActions == 0:
        print("refused (the button offers no action)")
        return
    try:
        done = action.doAction(0)
    except GLib.GError as error:
        print(f"refused ({error.message})")
        return
    print("pressed" if done else "refused")


def press_in(pid, window, name):
    """Presses a button of the window titled window, where another window
    of the program has a button of the same name."""
    roles = (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_RADIO_BUTTON)
    frames = find(pid, lambda n: n.name == window and n.getRole() in (pyatspi.ROLE_FRAME, pyatspi.ROLE_DIALOG,
                                                                          pyatspi.ROLE_WINDOW, pyatspi.ROLE_FILLER))
    found = [n for f in frames for n in nodes(f) if n.getRole() in roles and n.name == name and showing(n)]
    if len(found) != 1:
        print(f"{len(found)} showing buttons named {name!r} in {window!r}", file=sys.stderr)
        sys.exit(2)
    found[0].queryAction().doAction(0)
    print("pressed")


def states(pid, name):
    print(" ".join(state_names(button(pid, name))))


def focused_edit(pid):
    found = find(pid, lambda n: n.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY)
                 and n.getState().contains(pyatspi.STATE_FOCUSED))
    if not found:
        print("no focused text box", file=sys.stderr)
        sys.exit(2)
    return found[0]


def name_of_focused_edit(pid):
    print(focused_edit(pid).name)


def text_of_focused_edit(pid):
    print(focused_edit(pid).queryText().getText(0, -1))


def buttons(pid):
    """The names of the showing push buttons, one a line, as a screen reader reads them."""
    for node in find(pid, lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON and showing(n)):
        print(node.name)


def replace_text(node, text):
    """Prints "set", or "refused" when the box offers no editing or declines it."""
    try:
        editable = node.queryEditableText()
    except NotImplementedError:
        print("refused (the box offers no editing)")
        return
    print("set" if editable.setTextContents(text) else "refused")


def set_text(pid, text):
    """Replaces the text of the focused text box, as a screen reader's edit command does."""
    found = find(pid, lambda n: n.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY)
                 and n.getState().contains(pyatspi.STATE_FOCUSED))
    if not found:
        print("no focused text box", file=sys.stderr)
        sys.exit(2)
    replace_text(found[0], text)


def text_box(pid, name):
    found = find(pid, lambda n: n.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY)
                 and n.name.strip() == name and showing(n))
    if len(found) != 1:
        print(f"{len(found)} showing text boxes named {name!r}", file=sys.stderr)
        sys.exit(2)
    return found[0]


def set_text_of(pid, name, text):
    """Replaces the text of a box found by its name. Where no window can be
    active (a compositor without a keyboard), no box has the focus, so the
    box is found by what a screen reader calls it instead."""
    replace_text(text_box(pid, name), text)


def text_of(pid, name):
    print(text_box(pid, name).queryText().getText(0, -1))


def description_of(pid, name):
    print(text_box(pid, name).description)


def readable(pid):
    """What is on screen as a screen reader reads it: showing nodes only,
    since hidden widgets stay in the tree. Line breaks in a name become
    spaces so that each node stays one line."""
    for node in find(pid, lambda n: n.getRole() == pyatspi.ROLE_APPLICATION):
        for n in nodes(node):
            if n.name and n.getRole() != pyatspi.ROLE_APPLICATION and showing(n):
                print(f"{n.getRoleName()}\t{' '.join(n.name.split())}")


def descriptions(pid):
    for node in find(pid, lambda n: n.getRole() == pyatspi.ROLE_APPLICATION):
        for n in nodes(node):
            if n.description and showing(n):
                print(f"{n.getRoleName()}\t{n.name}\t{' '.join(n.description.split())}")


def windows(pid):
    """The program's windows as a screen reader lists them: the application's
    own children, each with its role, caption and states."""
    for app in find(pid, lambda n: n.getRole() == pyatspi.ROLE_APPLICATION):
        for i in range(app.childCount):
            window = app.getChildAtIndex(i)
            if window is not None and showing(window):
                print(f"{window.getRoleName()}\t{window.name}\t{' '.join(state_names(window))}")


def overlaps(pid):
    """Two controls of one parent that overlap on the screen hide part of
    each other, whatever each one's own size says."""
    def rectangle(node):
        r = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return r.x, r.y, r.width, r.height

    for parent in find(pid, lambda n: showing(n) and n.childCount > 1):
        children = [parent.getChildAtIndex(i) for i in range(parent.childCount)]
        shown = [(c, rectangle(c)) for c in children if c is not None and showing(c)]
        for i, (a, (ax, ay, aw, ah)) in enumerate(shown):
            for b, (bx, by, bw, bh) in shown[i + 1:]:
                if ax < bx + bw and bx < ax + aw and ay < by + bh and by < ay + ah:
                    print(f"{a.getRoleName()} {a.name}\t{b.getRoleName()} {b.name}")


def markup(pid):
    app = find(pid, lambda n: n.getRole() == pyatspi.ROLE_APPLICATION)
    if not app:
        print("the program is not on the accessibility bus", file=sys.stderr)
        sys.exit(2)
    for node in nodes(app[0]):
        for kind, text in (("name", node.name), ("description", node.description)):
            if text and MARKUP.search(text):
                print(f"{node.getRoleName()} {kind}: {text}")


def main(argv):
    commands = {
        "press": (press, 2),
        "press-in": (press_in, 3),
        "states": (states, 2),
        "name-of-focused-edit": (name_of_focused_edit, 1),
        "text-of-focused-edit": (text_of_focused_edit, 1),
        "markup": (markup, 1),
        "buttons": (buttons, 1),
        "set-text": (set_text, 2),
        "set-text-of": (set_text_of, 3),
        "text-of": (text_of, 2),
        "readable": (readable, 1),
        "description-of": (description_of, 2),
        "overlaps": (overlaps, 1),
        "descriptions": (descriptions, 1),
        "windows": (windows, 1),
    }
    if len(argv) < 2 or argv[1] not in commands or len(argv) - 2 != commands[argv[1]][1]:
        print(__doc__, file=sys.stderr)
        return 64
    command, _ = commands[argv[1]]
    try:
        command(int(argv[2]), *argv[3:])
    except GLib.GError as error:
        print(f"the program does not answer over AT-SPI: {error.message}", file=sys.stderr)
        return 3
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
