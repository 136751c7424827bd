"""What kwin itself holds of its windows, asked through its scripting interface on the
session's bus: its window switcher and task bar read the same fields, which no X property
shows (kwin keeps a window out of Alt+Tab for reasons of its own as well).

    from harness.kwin_script import kwin_windows
    with X11Session(window_manager="kwin") as x:
        for window in kwin_windows(x):
            window["caption"], window["skipSwitcher"], window["frame"]  # [left, top, w, h]

A script's print() lands in kwin's log, one line "js: ..." each; every query is a script of
its own, named and marked so that its answer is told from any earlier one.
"""

import itertools
import json
import os

from harness import checks

_queries = itertools.count()

_SCRIPT = """
var windows = workspace.clientList();
var answer = [];
for (var i = 0; i < windows.length; ++i) {
    var w = windows[i];
    answer.push({caption: w.caption, skipSwitcher: w.skipSwitcher, skipTaskbar: w.skipTaskbar,
                 minimized: w.minimized, active: w.active,
                 frame: [w.frameGeometry.x, w.frameGeometry.y, w.frameGeometry.width,
                         w.frameGeometry.height]});
}
print("%(marker)s " + JSON.stringify(answer));
"""


def _call(session, method, *args):
    return session.run(["dbus-send", "--session", "--print-reply", "--dest=org.kde.KWin",
                        "/Scripting", f"org.kde.kwin.Scripting.{method}", *args])


def kwin_windows(session, timeout=10.0):
    """kwin's managed windows, each a dict with caption, skipSwitcher, skipTaskbar, minimized,
    active and frame, in kwin's own order."""
    name = f"multiplication-drill-query-{next(_queries)}"
    marker = f"{name}:"
    script = os.path.join(session.scratch, name + ".js")
    with open(script, "w") as source:
        source.write(_SCRIPT % {"marker": marker})
    log = os.path.join(session.scratch, f"{session.window_manager}.log")
    _call(session, "loadScript", f"string:{script}", f"string:{name}")
    try:
        _call(session, "start")

        def answer():
            with open(log) as lines:
                for line in lines:
                    if line.startswith(f"js: {marker} "):
                        return line[len(f"js: {marker} "):]
            return None

        return json.loads(checks.wait_until(answer, f"kwin runs the script {name}", timeout))
    finally:
        _call(session, "unloadScript", f"string:{name}")
