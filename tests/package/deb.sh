#!/usr/bin/env bash
# The Debian package of a build: packs hurmila_<version>_<arch>.deb into the build
# folder (CPack's DEB generator) and checks it: its control fields, its exact file
# list, Debian's hardening of the program, the metainfo, desktop entry and manual
# page inside it, and lintian. Registered with CTest (label package) by
# tests/package/CMakeLists.txt, which gives it the build's paths and version.
#
#   bash tests/package/deb.sh BUILD_DIR SOURCE_DIR VERSION CPACK
#
# The hardening checks need an optimised build (RelWithDebInfo, Release or MinSizeRel).
set -euo pipefail
build=$1
root=$2
version=$3
cpack=$4
for tool in dpkg-deb lintian appstreamcli desktop-file-validate strings nm; do
    command -v "$tool" >/dev/null || { echo "package: $tool is missing (bash scripts/setup.sh installs it)" >&2; exit 1; }
done
arch=$(dpkg --print-architecture)
deb="$build/hurmila_${version}_${arch}.deb"
rm -f "$deb"
(cd "$build" && "$cpack" -G DEB >/dev/null)

failures=0
fail() {
    echo "package: $*" >&2
    failures=$((failures + 1))
}

# Control fields.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = hurmila ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', not $version"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture is '$(field Architecture)'"
depends=$(field Depends)
for needed in fonts-liberation qt6-qpa-plugins qt6-translations-l10n xdg-utils libqt6widgets6 libqt6core6 libc6; do
    grep -Eq "(^|, )$needed( |,|$)" <<<"$depends" || fail "Depends lacks $needed: $depends"
done

# The file list: exactly these files, plus the application icon in the hicolor theme
# (any size, PNG or SVG), and nothing else.
expected_files=(
    ./usr/bin/hurmila
    ./usr/share/applications/hurmila.desktop
    ./usr/share/doc/hurmila/changelog.gz
    ./usr/share/doc/hurmila/copyright
    ./usr/share/hurmila/hurmila1.lst
    ./usr/share/hurmila/hurmila2.lst
    ./usr/share/man/man1/hurmila.1.gz
    ./usr/share/man/fi/man1/hurmila.1.gz
    ./usr/share/metainfo/fi.mulotech.hurmila.metainfo.xml
    ./usr/share/icons/hicolor/32x32/apps/hurmila.png
)
listing=$(dpkg-deb -c "$deb")
files=$(awk '$1 !~ /^d/ { print $6 }' <<<"$listing")
expected_list=$(printf '%s\n' "${expected_files[@]}")
for f in "${expected_files[@]}"; do
    grep -qxF "$f" <<<"$files" || fail "missing $f"
done
while read -r f; do
    grep -qxF "$f" <<<"$expected_list" && continue
    [[ "$f" =~ ^\./usr/share/icons/hicolor/([0-9]+x[0-9]+|scalable)/apps/hurmila\.(png|svg)$ ]] && continue
    fail "unexpected file $f"
done <<<"$files"
grep -vqx 'root/root' <<<"$(awk '{ print $2 }' <<<"$listing")" && fail "files not owned by root"
[[ $(awk '$6 == "./usr/bin/hurmila" { print $1 }' <<<"$listing") == -rwxr-xr-x ]] \
    || fail "usr/bin/hurmila is not mode 0755"

# What is inside: the program looks for its name lists beside it, in ../share/hurmila.
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
dpkg-deb -x "$deb" "$tree"
grep -qxF '../share/hurmila' <(strings -e l "$tree/usr/bin/hurmila") \
    || fail "usr/bin/hurmila does not look for its lists in ../share/hurmila"
# Debian's default hardening: the stack protector and the C library's checked
# (fortified) functions, besides PIE, RELRO and BIND_NOW. The stack protector shows
# in what the program imports. _FORTIFY_SOURCE shows there only where a call can be
# checked, so it is read from the commands that compiled the program's sources; it
# needs an optimised build. hardening-check (devscripts), where installed, looks at
# the rest (control-flow protection is no default of Debian 12).
grep -qw '__stack_chk_fail' <<<"$(nm -D --undefined-only "$tree/usr/bin/hurmila")" \
    || fail "usr/bin/hurmila is built without the stack protector"
commands=$(grep -F '"command":' "$build/compile_commands.json" | grep -F -- "-c $root/src/" || true)
[ -n "$commands" ] || fail "no commands for src/ in $build/compile_commands.json"
while read -r command; do
    [ -z "$command" ] && continue
    grep -q -e '-D_FORTIFY_SOURCE=2 ' <<<"$command" && grep -Eq -e ' -O[1-3s] ' <<<"$command" \
        && grep -q -e ' -fstack-protector-strong ' <<<"$command" && continue
    fail "compiled without -O, -D_FORTIFY_SOURCE=2 or -fstack-protector-strong: $(grep -o -- "-c [^\"]*" <<<"$command")"
    break
done <<<"$commands"
if command -v hardening-check >/dev/null; then
    hardening-check --quiet --nofortify --nocfprotection "$tree/usr/bin/hurmila" >&2 || fail "hardening-check"
fi
metainfo="$tree/usr/share/metainfo/fi.mulotech.hurmila.metainfo.xml"
appstreamcli validate --no-net "$metainfo" >/dev/null || fail "metainfo: $(appstreamcli validate --no-net "$metainfo")"
grep -q "<release version=\"$version\"" "$metainfo" || fail "metainfo has no release $version"
desktop-file-validate "$tree/usr/share/applications/hurmila.desktop" || fail "desktop entry"
grep -qxF 'Exec=hurmila --data-folder' "$tree/usr/share/applications/hurmila.desktop" \
    || fail "desktop entry does not start the program with --data-folder"
# The packaged program itself answers, without a window system.
[ "$(env -u DISPLAY -u WAYLAND_DISPLAY "$tree/usr/bin/hurmila" --version)" = "hurmila $version" ] \
    || fail "usr/bin/hurmila --version does not print 'hurmila $version'"
grep -qF "hurmila ($version)" <<<"$(zcat "$tree/usr/share/doc/hurmila/changelog.gz" | sed -n 1p)" \
    || fail "changelog does not begin with $version"
grep -qF "\"Hurmila $version\"" <<<"$(zcat "$tree/usr/share/man/man1/hurmila.1.gz")" \
    || fail "manual page is not for $version"
grep -qF "\"Hurmila $version\" \"K\\(:aytt\\(:aj\\(:an komennot\"" <<<"$(zcat "$tree/usr/share/man/fi/man1/hurmila.1.gz")" \
    || fail "Finnish manual page is not for $version"
# The manual pages are ASCII throughout (troff's escapes for the rest), so that troff
# reads them in every locale, LANG=C too.
for page in man/man1/hurmila.1.gz man/fi/man1/hurmila.1.gz; do
    ! zcat "$tree/usr/share/$page" | LC_ALL=C grep -qP '[^\x09\x20-\x7E]' \
        || fail "usr/share/$page holds a character beyond ASCII"
done
# A wrong argument is told in one line with status 2, with no display to reach.
status=0
bogus=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$tree/usr/bin/hurmila" --bogus 2>&1) || status=$?
[ "$status" -eq 2 ] && [ "$(wc -l <<<"$bogus")" -eq 1 ] \
    || fail "usr/bin/hurmila --bogus without a display: status $status, '$bogus'"

# lintian: no errors and no warnings (it warns about running as root, which is no
# finding about the package).
if ! lintian_out=$(lintian --fail-on error,warning "$deb" 2>&1); then
    fail "lintian: $(grep -v 'running with root privileges' <<<"$lintian_out")"
fi

if [ "$failures" -ne 0 ]; then
    echo "package: $failures problem(s) in $deb" >&2
    exit 1
fi
echo "package: $deb checked"
