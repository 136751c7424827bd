"""Runs the installed Orca for a test: the screen reader a pupil would use, started through its
own main entry point, with two differences from its command. Its debug log is written line by
line, so that a test can follow what it says while it runs. And it has no speech synthesiser:
Orca logs every utterance ("SPEECH OUTPUT: '...'") before it would hand it to one, so nothing
is lost and no audio device or speech-dispatcher is needed.

Usage: orca_launcher.py PREFERENCES_FOLDER LOG_FILE [LEVEL]

LEVEL is how much Orca logs: "all" (the default: every event's details, which makes Orca several
times slower) or "info" (what it says and little more, which keeps it near its ordinary pace).

Orca's command (/usr/bin/orca) is not used because it will not run beside any other Orca of the
same user, anywhere on the machine, and with --replace it kills them: a test would fail beside
the developer's own screen reader, or stop it. This process keeps its own name, so other Orcas
neither see it nor stop it.
"""

import sys

from orca import debug, settings

preferences, log = sys.argv[1:3]
level = sys.argv[3] if len(sys.argv) > 3 else "all"
debug.debugLevel = {"all": debug.LEVEL_ALL, "info": debug.LEVEL_INFO}[level]
debug.eventDebugLevel = debug.LEVEL_OFF
debug.debugFile = open(log, "w", buffering=1, encoding="utf-8")
settings.speechServerFactory = None
settings.speechFactoryModules = []

from orca import orca  # noqa: E402  (after the log is open, so that its start is logged)

manager = orca.getSettingsManager()
# Orca's command also puts the preferences folder on the module path, for a user's own scripts
# package (orca-scripts) there; a test's new folder has none, and Orca loads the customisations
# module it writes there by that folder's path itself.
manager.activate(preferences, {})
sys.exit(orca.main())
