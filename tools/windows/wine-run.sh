#!/usr/bin/env bash
# Runs a Windows program under wine in a private prefix and exits with the program's exit code.
# The cross build names it as its CMAKE_CROSSCOMPILING_EMULATOR, so ctest and GoogleTest's test
# discovery run the cross-built suites through it; the Windows tests use it for every wine call.
#
#   wine-run.sh --dir=DIR program.exe [arguments...]
#   wine-run.sh --dir=DIR --wait          waits until every program in the prefix has ended
#   wine-run.sh --dir=DIR --stop          ends the prefix's wineserver and everything it runs
#   wine-run.sh --dir=DIR --keep-server   keeps one wineserver running until --stop
#   wine-run.sh --dir=DIR --env           prints the environment wine runs with, VAR=value
#                                         each ended by a NUL, for a caller that execs wine
#
# DIR is a folder of ours: the prefix is DIR/prefix, made on first use with wineboot -i, once
# however many calls arrive at the same time. Wine's view of the user's home is DIR/home, so
# the prefix's Desktop and Documents folders, and the menus and file associations wine would
# otherwise add to the desktop, stay inside DIR: the user's own ~/.wine and home are never used.
set -euo pipefail

dir=
case ${1:-} in
--dir=?*) dir=${1#--dir=} ;;
esac
if [[ -z $dir || $# -lt 2 ]]; then
    echo "usage: wine-run.sh --dir=DIR program.exe [arguments...] | --wait | --stop |" \
        "--keep-server | --env" >&2
    exit 2
fi
shift
mkdir -p "$dir/home"
dir=$(cd "$dir" && pwd)

export WINEPREFIX="$dir/prefix"
export HOME="$dir/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share"
export XDG_CACHE_HOME="$HOME/.cache"
export WINEDEBUG="${WINEDEBUG:--all}"
# No desktop menu entries from wine, and no offer to download Mono or Gecko while the prefix
# is made (that would open a dialog and wait for an answer).
overrides="winemenubuilder.exe=d;mscoree=d;mshtml=d"
export WINEDLLOVERRIDES="$overrides${WINEDLLOVERRIDES:+;$WINEDLLOVERRIDES}"

# Qt on Windows sends its messages, Qt Test's report among them, to the debugger unless it
# believes standard error is a console; here whoever started the program reads them. Wine keeps
# the host's QT_ variables from Windows programs and hands one named WINE<name> on as <name>.
export WINEQT_ASSUME_STDERR_HAS_CONSOLE=1

# Debian's wine prints these four lines on every call when the 32-bit half is not installed;
# the programs here are all 64-bit. WINEDEBUG=-all already silences them; a developer who
# turns wine's messages back on still gets them filtered. Line by line, as the program writes
# them (a start-up trace, say): grep would otherwise keep them until the pipe closes, when wine's
# services end a few seconds after the program, and lose them when Ctrl+C ends it first.
without_wine32_hint() {
    grep --line-buffered -v -x -F \
        -e 'it looks like wine32 is missing, you should install it.' \
        -e 'multiarch needs to be enabled first.  as root, please' \
        -e 'execute "dpkg --add-architecture i386 && apt-get update &&' \
        -e 'apt-get install wine32:i386"' \
        -e 'as root, please execute "apt-get install wine32:i386"' || true
}

case $1 in
--wait | --stop)
    [[ -d $WINEPREFIX ]] || exit 0
    if [[ $1 == --wait ]]; then
        exec wineserver -w
    fi
    wineserver -k 2>/dev/null || true
    exit 0
    ;;
esac

if [[ ! -f $WINEPREFIX/.ready ]]; then
    exec {lock}>"$dir/prefix.lock"
    flock "$lock"
    if [[ ! -f $WINEPREFIX/.ready ]]; then
        rm -rf "$WINEPREFIX"
        # Made without a display even when one is set: nothing of it is shown.
        if ! DISPLAY= wineboot -i >"$dir/wineboot.log" 2>&1 ||
            ! wineserver -w >>"$dir/wineboot.log" 2>&1; then
            echo "wine-run: could not make a wine prefix in $WINEPREFIX:" >&2
            without_wine32_hint <"$dir/wineboot.log" >&2
            exit 1
        fi
        touch "$WINEPREFIX/.ready"
    fi
    exec {lock}>&-
fi

if [[ $1 == --env ]]; then
    exec env -0
fi

if [[ $1 == --keep-server ]]; then
    # Once the server of the programs before has ended: a running one is not made to stay.
    # The new one goes to the background itself, and wine's services, which stay as long as
    # it does, are started here with no output: a program's would inherit the filters' pipe
    # below and hold it open, so that its call would never end.
    wineserver -w
    wineserver -p >/dev/null 2>&1
    exec wine wineboot </dev/null >/dev/null 2>&1
fi

# A program that reaches the prefix's wineserver just as it ends, a few seconds after the last
# program, is refused before it has started ("wine client error:...: recvmsg: Connection reset
# by peer"); it is started once more, with a server of its own, and a line says so.
# Read line by line in the shell: awk (mawk, Debian's) would wait to fill its buffer, and hold
# back what the program writes as it runs.
noting_lost_server() {
    local line
    while IFS= read -r line || [[ -n $line ]]; do
        printf '%s\n' "$line"
        if [[ $line == *"wine client error"* && $line == *"Connection reset by peer"* ]]; then
            : >"$1"
        fi
    done
}

# Only the program's standard error goes through the filters; the pipeline's first status is
# the program's.
lost_server="$dir/lost-server.$$"
set +e
for attempt in 1 2; do
    rm -f "$lost_server"
    { wine "$@" 2>&1 1>&3 3>&- | without_wine32_hint | noting_lost_server "$lost_server" >&2 3>&-; } 3>&1
    status=${PIPESTATUS[0]}
    [[ $attempt -eq 1 && -f $lost_server ]] || break
    echo "wine-run: the wineserver refused $1 as it ended; starting it once more" >&2
done
rm -f "$lost_server"
exit "$status"
