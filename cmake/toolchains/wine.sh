#!/bin/sh
# Runs a Windows program under wine, for the tests and the benchmark alike:
#
#   wine.sh PREFIX WINE64 WINESERVER PROGRAM [ARGUMENT...]
#   wine.sh PREFIX WINE64 WINESERVER --stop
#
# --stop ends the prefix's server and every process still running in it at
# once (the suite's last test, the benchmark's last step).
#
# - in PREFIX, the build's own wine prefix (made on first use), never the
#   user's ~/.wine;
# - quiet: wine's own diagnostics would land on the program's stderr;
# - with one wineserver, and wine's services, started with null standard
#   streams (a service would otherwise hold the first program's pipes open);
# - ended with the program, when this run started them. Runs that end the
#   prefix themselves when done (--stop: the suite's last test, the
#   benchmark's last step) set DUO_WINE_KEEP=1: then the server and services
#   are kept 5 s after the last program, for the next (a start within that
#   takes a twentieth of the time), and a run that is cut off, its --stop
#   never reached, leaves nothing of wine's behind for long. A run without
#   it that finds them running (another's) leaves them to their starter;
# - once, its exit status the program's: no failure is run again, for a run
#   that fails once and passes the next is a failure. (The one failure
#   of wine's own seen here, a process it could not create, is tried again
#   where it can be told apart: inside the Windows driver.)
set -u
export WINEPREFIX="$1" WINEDEBUG=-all
wine=$2 wineserver=$3
shift 3

if [ "${1:-}" = --stop ]; then
    "$wineserver" -k 2>/dev/null
    exit 0
fi

mkdir -p "$WINEPREFIX"
started=$(
    (
        flock 9
        # Exit status 0: the server was not running, so start the services too.
        # Neither may inherit the lock, or it would be held while they run.
        if "$wineserver" -p5 </dev/null >/dev/null 2>&1 9>&-; then
            "$wine" cmd.exe /c exit </dev/null >/dev/null 2>&1 9>&-
            echo started
        fi
    ) 9>"$WINEPREFIX.lock"
)

if [ -z "$started" ] || [ "${DUO_WINE_KEEP:-}" = 1 ]; then
    exec "$wine" "$@"
fi
status=0
"$wine" "$@" || status=$?
"$wineserver" -k 2>/dev/null
exit "$status"
