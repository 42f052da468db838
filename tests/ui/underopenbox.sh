#!/usr/bin/env bash
# Runs a test program on the X server of DISPLAY under the openbox window manager:
#   underopenbox.sh OPENBOX PROGRAM [ARGUMENTS...]
set -uo pipefail
openbox=$1
shift
"$openbox" --sm-disable >/dev/null 2>&1 &
wm=$!
# openbox has taken the screen once it has set the root window's supporting-WM mark;
# a moment is enough on any machine, and a test run without it would only pass more
# easily, never fail.
sleep 1
"$@"
status=$?
kill "$wm" 2>/dev/null
wait "$wm" 2>/dev/null
exit $status
