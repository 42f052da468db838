#!/usr/bin/env bash
# The per-user installer under Wine, in a fresh prefix of its own:
#
#   bash tests/windows/msi.sh ZIP MSI NEWER_MSI REBUILT_NEWER_MSI OUTPUT_FOLDER
#
# 1. MSI installs quietly: the zip's files in %LOCALAPPDATA%\Programs\Hurmila, the
#    Start-menu shortcut, one uninstall entry with name, version, publisher and
#    icon. hurmila.exe started through the shortcut (on a private Xvfb display)
#    runs with the data-folder option and keeps hurmila.ini in %APPDATA%\Hurmila.
# 2. NEWER_MSI (a higher version) replaces it: one entry, the new version.
# 3. REBUILT_NEWER_MSI (the same version, built again: another product code)
#    replaces that one too: still one entry.
# 4. MSI again is a downgrade and is refused with the Finnish message.
# 5. Uninstalling removes the program, the shortcut and the entry.
# Through all of it the data folder keeps the bytes and times of its files.
set -euo pipefail
zip=$(realpath "$1")
msi=$(realpath "$2")
newer_msi=$(realpath "$3")
rebuilt_msi=$(realpath "$4")
out=$5

rm -rf "$out"
mkdir -p "$out"
out=$(realpath "$out")

fail() { echo "installer test: $*" >&2; exit 1; }

unset QT_QPA_PLATFORM WINEPATH QT_PLUGIN_PATH QT_QPA_FONTDIR
export WINEPREFIX="$out/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d'

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$out/display" >"$out/xvfb.log" 2>&1 &
xvfb_pid=$!
cleanup() {
    timeout 30 wineserver -k 2>/dev/null || true
    kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT
for ((i = 0; i < 150; i++)); do
    [ -s "$out/display" ] && break
    sleep 0.2
done
[ -s "$out/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$out/display")"

timeout 300 wine wineboot --init >"$out/wineboot.log" 2>&1 || fail "no Wine prefix"

win_folder() { # win_folder VARIABLE: the Linux path of a Windows folder variable
    local path
    path=$(timeout 60 wine cmd /c echo "%$1%" | tr -d '\r')
    realpath -m "$(winepath -u "$path")"
}
msi_property() { msiinfo export "$1" Property | tr -d '\r' | sed -n "s/^$2\t//p"; }

installdir="$(win_folder LOCALAPPDATA)/Programs/Hurmila"
datadir="$(win_folder APPDATA)/Hurmila"
shortcut="$(win_folder APPDATA)/Microsoft/Windows/Start Menu/Programs/Hurmila.lnk"
version=$(msi_property "$msi" ProductVersion)
newer_version=$(msi_property "$newer_msi" ProductVersion)

msiexec() { # msiexec LOG ARGS...: msiexec without its window, logging everything into LOG
    local log=$1
    shift
    timeout 300 wine msiexec "$@" /qn /l*v "$(winepath -w "$out/$log")"
}

# The uninstall entries named Hurmila, in the user's registry (where Windows keeps a
# per-user product's) and the machine's (where Wine keeps every product's).
entries() {
    local hive
    for hive in HKCU HKLM; do
        timeout 60 wine reg query "$hive\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall" /s 2>/dev/null \
            | tr -d '\r' | awk '/^HKEY_/ { key = $0 } /^ +DisplayName +REG_SZ +Hurmila$/ { print key }'
    done
}
reg_value() { # reg_value KEY NAME
    timeout 60 wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' \
        | sed -n "s/^ *$2 *REG_[A-Z_]* *//p"
}
one_entry() { # one_entry VERSION: exactly one entry, of VERSION; prints its key
    local keys
    keys=$(entries)
    [ "$(printf '%s' "$keys" | grep -c .)" = 1 ] || fail "not one uninstall entry but: ${keys:-none}"
    [ "$(reg_value "$keys" DisplayVersion)" = "$1" ] \
        || fail "the entry is of version $(reg_value "$keys" DisplayVersion), not $1"
    echo "$keys"
}

# The files of the data folder with their bytes and modification times.
data_snapshot() { (cd "$datadir" && find . -type f -printf '%p %s %T@\n' | sort && find . -type f -exec sha256sum {} + | sort); }

# The zip's files, unpacked, to compare the installed folder with.
mkdir "$out/zip"
(cd "$out/zip" && unzip -q "$zip")
zip_folder=$(echo "$out"/zip/*/)

# 1. Install.
msiexec install.log /i "$(winepath -w "$msi")" || fail "the installation failed (see $out/install.log)"
diff -r "$zip_folder" "$installdir" >"$out/files.diff" \
    || fail "the installed files are not the zip's (see $out/files.diff)"
[ -f "$shortcut" ] || fail "no Start-menu shortcut $shortcut"
strings -el "$shortcut" >"$out/shortcut.txt"
strings "$shortcut" >>"$out/shortcut.txt"
grep -qi 'AppData\\Local\\Programs\\Hurmila\\hurmila\.exe$' "$out/shortcut.txt" \
    || fail "the shortcut does not start the installed hurmila.exe"
grep -qx -- '--data-folder' "$out/shortcut.txt" || fail "the shortcut does not pass --data-folder"
key=$(one_entry "$version")
[ "$(reg_value "$key" Publisher)" = muLoTech ] || fail "the entry names no publisher"
product_icon=$(for hive in 'HKCU\Software\Microsoft\Installer\Products' 'HKLM\Software\Classes\Installer\Products'; do
    timeout 60 wine reg query "$hive" /s 2>/dev/null | tr -d '\r' | sed -n 's/^ *ProductIcon *REG_SZ *//p'
done | sed -n 1p)
[ -n "$product_icon" ] || fail "the product has no icon"
grep -q -- '--width=256' <<<"$(icotool -l "$(winepath -u "$product_icon")")" \
    || fail "the product's icon $product_icon is not the program's"
[ ! -e "$datadir" ] || fail "the installation made the data folder"

# hurmila.exe as the shortcut starts it: the greeting asks for a name (no settings
# yet), and is cancelled; the window closes through its menu, saving hurmila.ini.
timeout 120 wine start "$(winepath -w "$shortcut")" >"$out/start.log" 2>&1 &
window() { timeout 120 xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | sed -n 1p; }
keys() { xdotool key --delay 150 "$@"; sleep 0.3; }
greeting=$(window 'Alkuyll') || fail "no greeting input box after starting the shortcut"
for proc in /proc/[0-9]*; do
    grep -qxF "WINEPREFIX=$WINEPREFIX" <<<"$({ tr '\0' '\n' <"$proc/environ"; } 2>/dev/null)" || continue
    grep -qi 'hurmila\.exe' <<<"$({ tr '\0' ' ' <"$proc/cmdline"; } 2>/dev/null)" || continue
    tr '\0' ' ' <"$proc/cmdline" | sed 's/ *$//' >"$out/started.txt"
done
grep -q 'Hurmila\\hurmila\.exe --data-folder$' "$out/started.txt" 2>/dev/null \
    || fail "the shortcut started: $(cat "$out/started.txt" 2>/dev/null || echo nothing)"
xdotool windowfocus "$greeting"
sleep 0.5
keys Escape
main=$(window 'muLoTech Hurmila!$') || fail "no main window"
xdotool windowfocus "$main"
sleep 0.5
keys alt+h
keys Up Return                      # "&Pois"
timeout 120 wineserver -w || fail "hurmila.exe did not end after its window closed"
[ -f "$datadir/hurmila.ini" ] || fail "no hurmila.ini in $datadir"
diff -r "$zip_folder" "$installdir" >"$out/files.diff" \
    || fail "the program wrote into its installation folder (see $out/files.diff)"
data_snapshot >"$out/data.txt"

# 2. Upgrade.
msiexec upgrade.log /i "$(winepath -w "$newer_msi")" || fail "the upgrade failed (see $out/upgrade.log)"
one_entry "$newer_version" >/dev/null
diff -r "$zip_folder" "$installdir" >"$out/files.diff" || fail "the upgrade left other files (see $out/files.diff)"
[ -f "$shortcut" ] || fail "no shortcut after the upgrade"
data_snapshot | cmp -s - "$out/data.txt" || fail "the upgrade changed the data folder"

# 3. The same version, built again.
[ "$(msi_property "$rebuilt_msi" ProductCode)" != "$(msi_property "$newer_msi" ProductCode)" ] \
    || fail "the rebuilt package has the same product code"
msiexec rebuilt.log /i "$(winepath -w "$rebuilt_msi")" || fail "the rebuilt package failed (see $out/rebuilt.log)"
key=$(one_entry "$newer_version")
case "$key" in
    *"$(msi_property "$rebuilt_msi" ProductCode)") ;;
    *) fail "the rebuilt package did not replace the installed one: $key" ;;
esac

# 4. Downgrade: refused by the launch condition, as a fatal error (1603, of which
# Wine's exit status keeps the low byte). Windows shows the condition's message;
# Wine shows and logs none, so the package itself is read for it, and for the
# code page its Finnish letters are stored in.
status=0
msiexec downgrade.log /i "$(winepath -w "$msi")" || status=$?
[ "$status" = $((1603 % 256)) ] || fail "the older version over the newer one ended with $status, not 1603"
grep -aq '^Property(S): WIX_DOWNGRADE_DETECTED = {' "$out/downgrade.log" \
    || fail "the newer version was not detected (see $out/downgrade.log)"
grep -q 'LaunchConditions\.$' <<<"$(grep -a '^Action start' "$out/downgrade.log" | tail -n1)" \
    || fail "the downgrade was not stopped by the launch condition (see $out/downgrade.log)"
grep -qxF $'NOT WIX_DOWNGRADE_DETECTED\tHurmilan uudempi versio on jo asennettu. Vanhempaa versiota ei voi asentaa sen päälle.' \
    <<<"$(msiinfo export "$msi" LaunchCondition | tr -d '\r')" \
    || fail "the package has no Finnish message for a downgrade"
[ "$(msiinfo export "$msi" _ForceCodepage | tr -d '\r\0' | sed -n 's/\t_ForceCodepage$//p')" = 1252 ] \
    || fail "the package's strings are not in Windows-1252"
one_entry "$newer_version" >/dev/null
diff -r "$zip_folder" "$installdir" >/dev/null || fail "the refused downgrade changed the installed files"
data_snapshot | cmp -s - "$out/data.txt" || fail "the refused downgrade changed the data folder"

# 5. Uninstall.
msiexec uninstall.log /x "$(winepath -w "$rebuilt_msi")" || fail "the uninstallation failed (see $out/uninstall.log)"
[ ! -e "$installdir" ] || fail "$installdir is left after the uninstallation: $(find "$installdir" | head -5)"
[ ! -e "$shortcut" ] || fail "the shortcut is left after the uninstallation"
[ -z "$(entries)" ] || fail "the uninstall entry is left"
data_snapshot | cmp -s - "$out/data.txt" || fail "the uninstallation changed the data folder"

echo "installer test: $version installed, upgraded to $newer_version (and again), downgrade refused, removed; $datadir kept"
