#!/bin/sh
# Runs a Windows program under wine, for the tests and the benchmark alike:
#
#   wine.sh PREFIX WINE64 WINESERVER PROGRAM [ARGUMENT...]
#
# - in PREFIX, the build's own wine prefix (made on first use), never the
#   user's ~/.wine;
# - quiet: wine's own diagnostics would land on the program's stderr;
# - with one wineserver, and wine's services, started with null standard
#   streams (a service would otherwise hold the first program's pipes open)
#   and kept 60 s after the last program: a start then takes a tenth of the
#   time;
# - wine fails now and then to start a program at all, exit status 1 (about
#   one start in 2,000): such a run is started once more. A program that
#   really exits 1 does so again.
set -u
export WINEPREFIX="$1" WINEDEBUG=-all
wine=$2 wineserver=$3
shift 3

mkdir -p "$WINEPREFIX"
(
    flock 9
    # Exit status 0: the server was not running, so start the services too.
    # Neither may inherit the lock, or it would be held while they run.
    if "$wineserver" -p60 </dev/null >/dev/null 2>&1 9>&-; then
        "$wine" cmd.exe /c exit </dev/null >/dev/null 2>&1 9>&-
    fi
) 9>"$WINEPREFIX.lock"

"$wine" "$@"
status=$?
if [ "$status" -eq 1 ]; then
    "$wine" "$@"
    status=$?
fi
exit "$status"
