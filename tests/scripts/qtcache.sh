#!/usr/bin/env bash
# The Qt cache of scripts/lib.sh (hurmila_qt), with Qt's build replaced by a stand-in:
# the key tells every option apart, a shared archive is taken only for its own key
# (an older name only for the key listed with it), an archive without a finished Qt
# is refused and Qt built instead, a finished Qt is reused, and a second run waits
# for the first one's lock on the cache folder.
#
#   bash tests/scripts/qtcache.sh
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
check() { # check DESCRIPTION COMMAND...
    if ! "${@:2}"; then
        echo "FAIL: $1" >&2
        failures=$((failures + 1))
    fi
}

qt_installed_version() { echo 6.4.2+dfsg-10; }
builds="$work/builds"
qt_build() { # the stand-in: records the key and leaves a finished install
    echo "$2" >>"$builds"
    mkdir -p "$1/$2/install"
    touch "$1/$2/install/$qt_stamp"
}
# archive NAME [STAMP]: a shared archive holding install/ (with STAMP, if given)
archive() {
    rm -rf "$work/pack"
    mkdir -p "$work/pack/install/lib"
    [ -z "${2:-}" ] || touch "$work/pack/install/$2"
    tar -czf "$HURMILA_SHARED_CACHE/$1" -C "$work/pack" install
}
export HURMILA_SHARED_CACHE="$work/shared"
mkdir -p "$HURMILA_SHARED_CACHE"

# The key: every option, the toolchain and the platform count.
options=(-DCMAKE_BUILD_TYPE=Release -DFEATURE_sql=OFF -DFEATURE_xml=OFF)
base=$(qt_cache_key windows-x64 gcc-12 "${options[@]}")
for changed in "-DCMAKE_BUILD_TYPE=Debug -DFEATURE_sql=OFF -DFEATURE_xml=OFF" \
    "-DCMAKE_BUILD_TYPE=Release -DFEATURE_sql=ON -DFEATURE_xml=OFF" \
    "-DCMAKE_BUILD_TYPE=Release -DFEATURE_sql=OFF" \
    "-DCMAKE_BUILD_TYPE=Release -DFEATURE_sql=OFF -DFEATURE_xml=OFF -DFEATURE_gui=OFF"; do
    read -r -a other <<<"$changed"
    check "options '$changed' share the key of '${options[*]}'" \
        test "$(qt_cache_key windows-x64 gcc-12 "${other[@]}")" != "$base"
done
check "the toolchain's version is not in the key" test "$(qt_cache_key windows-x64 gcc-13 "${options[@]}")" != "$base"
check "the platform is not in the key" test "$(qt_cache_key wasm gcc-12 "${options[@]}")" != "$base"
check "the key does not begin with the platform and Qt's version: $base" \
    test "${base#qt6-windows-x64-6.4.2+dfsg-10-gcc-12-}" != "$base"
# The toolchain file counts by its content, except the one the Qts of before were
# built with, which leaves their key as it was.
printf 'set(CMAKE_SYSTEM_NAME Windows)\n' >"$work/toolchain.cmake"
qt_toolchain_files_before_key=("$(sha256sum <"$work/toolchain.cmake" | cut -d' ' -f1)")
qt_toolchain_file="$work/toolchain.cmake"
check "the toolchain file of before changed the key" test "$(qt_cache_key windows-x64 gcc-12 "${options[@]}")" = "$base"
echo 'set(CMAKE_SYSTEM_PROCESSOR x86_64)' >>"$work/toolchain.cmake"
check "a changed toolchain file kept the key" test "$(qt_cache_key windows-x64 gcc-12 "${options[@]}")" != "$base"
unset qt_toolchain_file

# An archive named by the key is unpacked; a finished Qt is then reused.
qt_options=("${options[@]}")
archive "$base.tar.gz" "$qt_stamp"
hurmila_qt windows-x64 gcc-12 "$work/cache" >/dev/null
check "the archive named by the key was not unpacked" test -d "$qt_prefix/lib" -a -e "$qt_prefix/$qt_stamp"
check "Qt was built although the archive had it" test ! -e "$builds"
rm "$HURMILA_SHARED_CACHE/$base.tar.gz"
hurmila_qt windows-x64 gcc-12 "$work/cache" >/dev/null
check "the finished Qt was not reused" test ! -e "$builds"

# A changed option builds another Qt beside it, even with the old archive there.
archive "$base.tar.gz" "$qt_stamp"
qt_options=(-DCMAKE_BUILD_TYPE=Release -DFEATURE_sql=ON -DFEATURE_xml=OFF)
hurmila_qt windows-x64 gcc-12 "$work/cache" >/dev/null
check "a changed option did not build Qt" test "$(cat "$builds" 2>/dev/null)" = "$(qt_cache_key windows-x64 gcc-12 "${qt_options[@]}")"
check "the other key's Qt was touched" test -e "$work/cache/$base/install/lib"
rm -f "$builds"

# An older name counts only for the key listed with it; its old stamp counts as finished.
qt_archive_names=("qt6-old.tar.gz $(qt_cache_key windows-x64 gcc-12 -DFEATURE_dbus=OFF)")
archive qt6-old.tar.gz .hurmila-qt-6.4.2+dfsg-10
check "the older name was taken for another key" \
    test -z "$(qt_shared_archive "$HURMILA_SHARED_CACHE" "$(qt_cache_key windows-x64 gcc-12 -DFEATURE_dbus=ON)" || true)"
qt_options=(-DFEATURE_dbus=OFF)
hurmila_qt windows-x64 gcc-12 "$work/cache" >/dev/null
check "the archive under its older name was not unpacked" test -d "$qt_prefix/lib" -a -e "$qt_prefix/$qt_stamp"
check "Qt was built although the archive under its older name had it" test ! -e "$builds"

# An archive without a finished Qt (no stamp, or not an archive) is refused.
qt_options=(-DFEATURE_gif=OFF)
key=$(qt_cache_key windows-x64 gcc-12 "${qt_options[@]}")
archive "$key.tar.gz"
hurmila_qt windows-x64 gcc-12 "$work/cache" >/dev/null 2>&1
check "an archive without the stamp was taken" test "$(cat "$builds" 2>/dev/null)" = "$key"
rm -f "$builds"
qt_options=(-DFEATURE_png=OFF)
key=$(qt_cache_key windows-x64 gcc-12 "${qt_options[@]}")
echo "not an archive" >"$HURMILA_SHARED_CACHE/$key.tar.gz"
hurmila_qt windows-x64 gcc-12 "$work/cache" >/dev/null 2>&1
check "a broken archive was not refused" test "$(cat "$builds" 2>/dev/null)" = "$key"
rm -f "$builds"

# A run that finds the cache folder locked waits for the lock before building.
qt_options=(-DFEATURE_jpeg=OFF)
flock "$work/cache" sh -c 'touch "$0/locked"; sleep 1; touch "$0/released"' "$work" &
holder=$!
while [ ! -e "$work/locked" ]; do sleep 0.1; done
qt_build() { [ -e "$work/released" ] && echo built >"$builds"; }
hurmila_qt windows-x64 gcc-12 "$work/cache" >"$work/waited" || true
check "the run did not say it waits for the lock" grep -q 'waiting for another run' "$work/waited"
check "the run built before the lock was given back" test "$(cat "$builds" 2>/dev/null)" = built
wait "$holder"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "Qt cache: all checks passed"
