#!/usr/bin/env bash
# The real program, driven through its keyboard on a private Xvfb display: once
# hurmila.exe from the Windows zip under Wine, once the Linux build, each in an
# empty folder, with the same keys. Both must leave the same bytes in hurmila.ini
# and tulokset.txt and show the same results; the Windows one must start Notepad
# for the long list, the Linux one the desktop's opener.
#
#   bash tests/windows/smoke.sh ZIP LINUX_PROGRAM OUTPUT_FOLDER
#
# First start (no hurmila.ini): the greeting's input box appears and is cancelled;
# four names and three (with Finnish letters) are run in pairing mode B; the ten best and
# the full list are copied out of their boxes; the greeting is switched off; the
# window closes through its menu. Second start: no input box; 60 by 60 names make a list
# too long for its box, which goes to tulokset.txt and into the editor.
set -euo pipefail
zip=$(realpath "$1")
linux_program=$(realpath "$2")
out=$3
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

rm -rf "$out"
mkdir -p "$out"
out=$(realpath "$out")
# A Wine prefix of its own: nothing from the tests' prefix (its Qt settings) applies.
wine_prefix="$out/wineprefix"

fail() {
    echo "smoke test: $*" >&2
    if command -v xwd >/dev/null && [ -n "${DISPLAY:-}" ]; then
        xwd -root -silent >"$out/failure.xwd" 2>/dev/null || true
    fi
    exit 1
}

# A display of our own, found free by Xvfb itself.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$out/display" >"$out/xvfb.log" 2>&1 &
xvfb_pid=$!
for ((i = 0; i < 150; i++)); do
    [ -s "$out/display" ] && break
    sleep 0.2
done
[ -s "$out/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$out/display")"
cleanup() {
    WINEPREFIX="$wine_prefix" timeout 30 wineserver -k 2>/dev/null || true
    kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT

window() { # window TITLE_REGEX [SECONDS]: the id of the first visible window so titled
    local tries=$((${2:-60} * 5))
    for ((i = 0; i < tries; i++)); do
        local id
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | sed -n 1p || true)
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.2
    done
    return 1
}
focus() { xdotool windowfocus "$1"; sleep 0.5; }
keys() { xdotool key --delay 150 "$@"; sleep 0.3; }
paste() { # paste TEXT: into the focused box, through the clipboard
    printf '%s' "$1" | xclip -selection clipboard -i 2>/dev/null
    sleep 0.3
    keys ctrl+v
}
copy_box() { # copy_box FILE: the whole text of the focused box, line ends as LF
    printf 'none' | xclip -selection clipboard -i 2>/dev/null
    for ((i = 0; i < 50; i++)); do
        keys ctrl+a ctrl+c
        local text
        text=$(timeout 10 xclip -selection clipboard -o 2>/dev/null || true)
        if [ "$text" != none ]; then
            printf '%s\n' "$text" | tr -d '\r' >"$1"
            return 0
        fi
        sleep 0.2
    done
    fail "nothing could be copied into $1"
}
wait_exit() { # wait_exit PID
    for ((i = 0; i < 150; i++)); do
        kill -0 "$1" 2>/dev/null || { wait "$1" || true; return 0; }
        sleep 0.2
    done
    fail "the program did not end after its window closed"
}
close_by_menu() { keys alt+h; keys Up Return; } # "&Hurmila!", then its last item "&Pois"

main_title='muLoTech Hurmila!$'
group_a=$'Matti\nVille Mäki\nPätkä\nÅke'   # Ville Mäki + Vanja scores 99
group_b=$'Vanja\nJörö\nEino'
long_a=$(for i in $(seq -w 1 60); do printf 'Nimi%sä\n' "$i"; done)
long_b=$(for i in $(seq -w 1 60); do printf 'Öljy%s\n' "$i"; done)

session() { # session KIND FOLDER COMMAND...: the two starts in FOLDER
    local kind=$1 folder=$2
    shift 2
    local pid main

    # First start: no settings file yet, so the greeting asks for a name.
    (cd "$folder" && exec "$@") >"$out/$kind-1.log" 2>&1 &
    pid=$!
    focus "$(window 'Alkuyll' 120 || fail "$kind: no greeting input box")"
    keys Escape
    main=$(window "$main_title" || fail "$kind: no main window")
    focus "$main"              # the focus starts in group A's box
    paste "$group_a"
    keys Tab                   # group B's box (pairing mode B is the design's choice)
    paste "$group_b"
    keys alt+l                 # "&Laske!"; the focus stays in group B's box
    keys shift+Tab shift+Tab   # back past group A's box to the last in the order: the full list
    copy_box "$out/$kind-all.txt"
    keys shift+Tab             # the ten best
    copy_box "$out/$kind-top10.txt"
    keys alt+h a               # "&Alkuylläri!" off for the next start
    close_by_menu
    wait_exit "$pid"
    [ -f "$folder/hurmila.ini" ] || fail "$kind: no hurmila.ini after the first start"

    # Second start: no greeting; a list too long for its box.
    (cd "$folder" && exec "$@") >"$out/$kind-2.log" 2>&1 &
    pid=$!
    main=$(window "$main_title" 120 || fail "$kind: no main window at the second start")
    if window 'Alkuyll' 1 >/dev/null; then fail "$kind: greeting shown though switched off"; fi
    focus "$main"
    paste "$long_a"
    keys Tab
    paste "$long_b"
    keys alt+l
    focus "$(window '^HURMILA!$' 120 || fail "$kind: no message box for tulokset.txt")"
    keys Return
    editor_started "$kind" "$folder" || fail "$kind: the editor was not started for tulokset.txt"
    focus "$main"
    close_by_menu
    wait_exit "$pid"
    cp "$folder/hurmila.ini" "$out/$kind-hurmila.ini"
    cp "$folder/tulokset.txt" "$out/$kind-tulokset.txt"
}

editor_started() { # editor_started KIND FOLDER
    if [ "$1" = linux ]; then
        for ((i = 0; i < 50; i++)); do
            [ -s "$out/linux-opened.txt" ] && grep -q '/tulokset.txt$' "$out/linux-opened.txt" && return 0
            sleep 0.2
        done
        return 1
    fi
    # Notepad of this Wine prefix, given the bare file name.
    for ((i = 0; i < 100; i++)); do
        for proc in /proc/[0-9]*; do
            grep -qi 'notepad\.exe.*tulokset\.txt' <<<"$({ tr '\0' ' ' <"$proc/cmdline"; } 2>/dev/null)" || continue
            grep -qxF "WINEPREFIX=$wine_prefix" <<<"$({ tr '\0' '\n' <"$proc/environ"; } 2>/dev/null)" || continue
            tr '\0' ' ' <"$proc/cmdline" | sed 's/ *$//' >"$out/windows-opened.txt"
            return 0
        done
        sleep 0.2
    done
    return 1
}

# Windows: the zip unpacked into an empty folder; only the Wine prefix from outside.
mkdir "$out/windows"
(cd "$out/windows" && unzip -q "$zip")
windows_folder=$(echo "$out"/windows/*/)
(
    unset QT_QPA_PLATFORM WINEPATH QT_PLUGIN_PATH QT_QPA_FONTDIR
    export WINEPREFIX="$wine_prefix" WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d'
    timeout 300 wine wineboot --init >"$out/wineboot.log" 2>&1 || fail "no Wine prefix"
    # Without a window manager Wine waits for one to say which window is active; let
    # the X input focus say it instead, so that the keys reach the main window again
    # after Notepad has taken the focus.
    timeout 60 wine reg add 'HKCU\Software\Wine\X11 Driver' /v UseTakeFocus /d N /f >/dev/null 2>&1 \
        || fail "Wine's focus setting could not be made"
    session windows "$windows_folder" timeout 300 wine ./hurmila.exe
)

# Linux: an empty folder holding the two lists, as the zip's folder does; the
# desktop's opener is a stand-in that notes what it was asked to open.
mkdir -p "$out/linux" "$out/bin"
cp "$root/data/hurmila1.lst" "$root/data/hurmila2.lst" "$out/linux/"
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >>"%s"\n' "$out/linux-opened.txt" >"$out/bin/xdg-open"
chmod +x "$out/bin/xdg-open"
(
    export QT_QPA_PLATFORM=xcb PATH="$out/bin:$PATH" LC_ALL=C.UTF-8
    session linux "$out/linux" timeout 300 "$linux_program"
)

for f in top10.txt all.txt hurmila.ini tulokset.txt; do
    cmp "$out/windows-$f" "$out/linux-$f" || fail "$f differs between Windows and Linux"
done
grep -q '^1\. ' "$out/windows-top10.txt" || fail "no ranked results in the ten best"
[ "$(wc -l <"$out/windows-all.txt")" -ge 3 ] || fail "the full list lacks pairs"
[ "$(cat "$out/windows-hurmila.ini")" = $'0,"Ville M\xe4ki + Vanja\r\n"\r' ] \
    || fail "hurmila.ini does not hold the switched-off greeting and the 99% couple in Windows-1252"
grep -q $'\r$' "$out/windows-tulokset.txt" || fail "tulokset.txt has no CR LF line ends"
LC_ALL=C grep -q $'Nimi01\xe4' "$out/windows-tulokset.txt" || fail "tulokset.txt is not in Windows-1252"
echo "smoke test: hurmila.exe and the Linux build agree ($(wc -l <"$out/windows-tulokset.txt") lines in tulokset.txt); $(cat "$out/windows-opened.txt")"
