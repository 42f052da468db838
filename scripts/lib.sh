# The part the build, test, package, screenshot, Windows and web scripts share. Sourced,
# not run:
#
#   source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
#
# Sets `root` (the repository) and `jobs` (HURMILA_JOBS, or one a processor).

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=${HURMILA_JOBS:-$(nproc)}

# hurmila_setup [windows]: installs the Debian packages that are missing
# (scripts/setup.sh).
hurmila_setup() {
    bash "$root/scripts/setup.sh" "$@"
}

# stage TEXT: a step of a long script, with the time, so that a log shows where the
# time went.
stage() { echo "== $* ($(date -u +%H:%M:%S))"; }

# hurmila_configure BUILD_DIR PRESET [CMAKE_ARGUMENTS...]
# The one rule for configuring: every run configures its build folder with its preset
# of CMakePresets.json and the script's own arguments, so that they are in force
# however the folder was made (a second configure takes well under a second and
# changes nothing). A new folder gets the presets' Ninja; a folder made with another
# generator keeps it, and one whose cache names a build type keeps that (the presets
# only name HURMILA_DEFAULT_BUILD_TYPE, the type of a new folder), so a developer's
# own CMAKE_BUILD_TYPE or generator stays.
hurmila_configure() {
    local dir=$1 preset=$2
    shift 2
    local args=() generator=
    [ -f "$dir/CMakeCache.txt" ] && generator=$(sed -n 's/^CMAKE_GENERATOR:INTERNAL=//p' "$dir/CMakeCache.txt")
    [ -z "$generator" ] || args+=(-G "$generator")
    cmake -S "$root" --preset "$preset" -B "$dir" "${args[@]}" "$@"
}

# The private deb-src list for Qt's source: the system's own apt sources, their
# mirrors, suites and options as they stand (the one-line lists and the deb822
# .sources files), each turned into its deb-src twin; disabled entries are left out.
qt_source_lists() { # qt_source_lists FOLDER [APT_ETC]: writes FOLDER/sources.list and FOLDER/sources.list.d/
    local dir=$1 etc=${2:-/etc/apt} f
    rm -rf "$dir/sources.list.d"
    mkdir -p "$dir/sources.list.d"
    for f in "$etc/sources.list" "$etc"/sources.list.d/*.list; do
        [ -f "$f" ] || continue
        sed -n -E '/cdrom:/d; s/^[[:space:]]*deb(-src)?([[:space:]])/deb-src\2/p' "$f"
    done | awk '!seen[$0]++' >"$dir/sources.list"
    for f in "$etc"/sources.list.d/*.sources; do
        [ -f "$f" ] || continue
        awk 'BEGIN { RS = "" }
            {
                n = split($0, line, "\n"); types = ""; enabled = "yes"
                for (i = 1; i <= n; i++) {
                    field = tolower(line[i])
                    if (field ~ /^types:/) types = " " substr(line[i], 7) " "
                    if (field ~ /^enabled:/) { enabled = tolower(substr(line[i], 9)); gsub(/[ \t]/, "", enabled) }
                }
                if (types !~ /[ \t]deb(-src)?[ \t]/ || enabled == "no") next
                for (i = 1; i <= n; i++) print (tolower(line[i]) ~ /^types:/ ? "Types: deb-src" : line[i])
                print ""
            }' "$f" >"$dir/sources.list.d/$(basename "$f")"
    done
    if ! grep -qs '^deb-src' "$dir/sources.list" && ! grep -qsi '^Types: deb-src' "$dir/sources.list.d"/*.sources; then
        echo "no apt source in $etc/sources.list or $etc/sources.list.d to fetch Qt's source from" >&2
        return 1
    fi
}

# qt_debian_source SRC_DIR APT_DIR VERSION: Debian's own source of qt6-base at
# VERSION, unpacked into SRC_DIR (left as it is when there), fetched through a
# private package list in APT_DIR so that the system's apt set-up stays as it is.
qt_debian_source() {
    local src=$1 apt=$2 version=$3
    [ -d "$src" ] && return 0
    mkdir -p "$apt/lists/partial" "$apt/cache" "$(dirname "$src")"
    qt_source_lists "$apt"
    local apt_opts=(-o "Dir::Etc::SourceList=$apt/sources.list"
        -o "Dir::Etc::SourceParts=$apt/sources.list.d"
        -o "Dir::State::Lists=$apt/lists"
        -o "Dir::Cache=$apt/cache"
        -o DPkg::Lock::Timeout=600)
    # Downloads into a folder of root's own, where apt's sandbox user cannot write.
    if [ "$(id -u)" -eq 0 ]; then
        apt_opts+=(-o APT::Sandbox::User=root)
    fi
    # A source without source packages (a third-party repository) only warns here;
    # the source package itself must be found below.
    apt-get "${apt_opts[@]}" -qq update || echo "warning: not every apt source could be read" >&2
    local download="$src.download"
    rm -rf "$src.part" "$download"
    mkdir -p "$download"
    (cd "$download" && apt-get "${apt_opts[@]}" -qq source --download-only "qt6-base=$version" \
        && dpkg-source -x --no-check "qt6-base_${version#*:}.dsc" "$src.part" >/dev/null) || return 1
    mv "$src.part" "$src"
    rm -rf "$download"
}

# logged LOG COMMAND...: runs COMMAND with its output in LOG; when it fails, shows
# the end of LOG and fails too. For the long Qt builds, whose output only matters
# when something goes wrong.
logged() {
    local log=$1
    shift
    "$@" >"$log" 2>&1 || { tail -40 "$log"; return 1; }
}

# Qt for another platform: Debian's own source of the Qt installed here, built with
# its tools (QT_HOST_PATH) once into a cache folder that later runs and other clones
# reuse.
#
#   qt_options=(...)        what makes this Qt: build type, features, ...
#   qt_machine_args=(...)   what only says where things are on this machine
#                           (toolchain files); not part of the key
#   hurmila_qt PLATFORM TOOLCHAIN CACHE_FOLDER
#
#   qt_toolchain_file=FILE  the CMake toolchain file among qt_machine_args, if any
#
# leaves it in CACHE_FOLDER/<key>/install, named by qt_prefix. The key is the one rule
# for telling Qt builds apart (qt_cache_key): Qt's version, the toolchain's, and a
# hash of qt_options and of the toolchain file's content, so a changed option or
# toolchain file builds another Qt instead of keeping the old one. A ready archive in the shared cache folder (../shared/cache beside the
# clone, or HURMILA_SHARED_CACHE) is unpacked instead of building, when it is named
# by the key (<key>.tar.gz holding install/) or is one of the older names listed in
# qt_archive_names with that key. The cache folder is locked (flock) while Qt is
# unpacked or built, so two runs at once (two clones, CI beside a developer) take
# turns instead of wiping each other's work; a run that finds Qt ready takes no lock.
qt_cache_key() { # qt_cache_key PLATFORM TOOLCHAIN QT_OPTIONS...
    local platform=$1 toolchain=$2
    shift 2
    local hashed=("$@") content
    if [ -n "${qt_toolchain_file:-}" ]; then
        content=$(sha256sum <"$qt_toolchain_file" | cut -d' ' -f1)
        printf '%s\n' "${qt_toolchain_files_before_key[@]}" | grep -qx "$content" \
            || hashed+=("toolchain file $content")
    fi
    echo "qt6-$platform-$(qt_installed_version)-$toolchain-$(printf '%s\n' "${hashed[@]}" | sha256sum | cut -c1-10)"
}

# The toolchain files (their SHA-256) that the Qts built before the key counted the
# file were built with: such a file leaves the key as it was, so those Qts, and the
# archives of the shared cache, keep their keys. Any other content changes the key.
qt_toolchain_files_before_key=(
    110ea349333864667243ef85af5aa30b2de3a7bd34424746dfc6ecb4f7070429 # cmake/mingw-w64-x86_64.cmake
)

# The version of the Qt installed here, whose source is built.
qt_installed_version() { dpkg-query -W -f='${Version}' qt6-base-dev; }

# Archives in the shared cache packed before their names carried the whole key, each
# with the key of the Qt inside: NAME KEY.
qt_archive_names=(
    "qt6-windows-x64-6.4.2+dfsg-10.tar.gz qt6-windows-x64-6.4.2+dfsg-10-mingw-w64-gcc-12.2.0-65f0d99917"
)

# qt_shared_archive SHARED_FOLDER KEY: the path of the ready archive for KEY there,
# if there is one.
qt_shared_archive() {
    local shared=$1 key=$2 entry
    if [ -f "$shared/$key.tar.gz" ]; then
        echo "$shared/$key.tar.gz"
        return 0
    fi
    for entry in "${qt_archive_names[@]}"; do
        if [ "${entry#* }" = "$key" ] && [ -f "$shared/${entry%% *}" ]; then
            echo "$shared/${entry%% *}"
            return 0
        fi
    done
    return 1
}

# The file that marks a finished install: written last, after the install or the
# unpack has completed.
qt_stamp=.hurmila-qt-done

# The Linux Qt's CMake folder, which a Qt built with the host's tools is told of.
host_cmake_dir=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || echo x86_64-linux-gnu)/cmake

# hurmila_qt PLATFORM TOOLCHAIN CACHE_FOLDER (see above)
hurmila_qt() {
    local platform=$1 toolchain=$2 cache=$3
    local key
    key=$(qt_cache_key "$platform" "$toolchain" "${qt_options[@]}")
    qt_prefix="$cache/$key/install"
    stage "Qt for $platform in $cache/$key"
    [ -e "$qt_prefix/$qt_stamp" ] && return 0
    mkdir -p "$cache"
    local lock
    exec {lock}<"$cache"
    if ! flock -n "$lock"; then
        echo "waiting for another run that is unpacking or building Qt in $cache"
        flock "$lock"
    fi
    local status=0
    if [ ! -e "$qt_prefix/$qt_stamp" ]; then
        qt_unpack_shared "$cache/$key" || qt_build "$cache" "$key" || status=1
    fi
    exec {lock}<&-
    return $status
}

# qt_unpack_shared KEY_FOLDER: the shared cache's ready Qt unpacked into
# KEY_FOLDER/install. An archive whose install/ holds no finished Qt (no stamp, or an
# unreadable archive) is ignored.
qt_unpack_shared() {
    local dir=$1 archive
    archive=$(qt_shared_archive "${HURMILA_SHARED_CACHE:-$root/../shared/cache}" "$(basename "$dir")") || return 1
    echo "unpacking $archive"
    local part="$dir/install.part"
    rm -rf "$part"
    mkdir -p "$part"
    # Archives made before the key carry the stamp .hurmila-qt-<Qt version>.
    if ! tar -xzf "$archive" -C "$part" --no-same-owner --strip-components=1 install/ \
        || { [ ! -e "$part/$qt_stamp" ] && [ ! -e "$part/.hurmila-qt-$(qt_installed_version)" ]; }; then
        echo "warning: $archive holds no finished Qt; building Qt" >&2
        rm -rf "$part"
        return 1
    fi
    rm -rf "$dir/install"
    mv "$part" "$dir/install"
    touch "$dir/install/$qt_stamp"
}

# qt_build CACHE_FOLDER KEY: Qt built into CACHE_FOLDER/KEY/install; the source and
# the private package list are kept in CACHE_FOLDER for every key of that version.
qt_build() {
    local cache=$1 key=$2
    local dir="$cache/$key" version
    version=$(qt_installed_version)
    local src="$cache/src-$version/qtbase"
    qt_debian_source "$src" "$cache/apt" "$version" || return 1
    echo "building Qt $version (logs in $dir)"
    rm -rf "$dir/build" "$dir/install"
    mkdir -p "$dir"
    logged "$dir/configure.log" cmake -S "$src" -B "$dir/build" -G Ninja \
        -DQT_HOST_PATH=/usr \
        -DQT_HOST_PATH_CMAKE_DIR="$host_cmake_dir" \
        -DCMAKE_INSTALL_PREFIX="$dir/install" \
        "${qt_machine_args[@]}" "${qt_options[@]}" || return 1
    logged "$dir/build.log" cmake --build "$dir/build" --parallel "$jobs" || return 1
    logged "$dir/install.log" cmake --install "$dir/build" || return 1
    rm -rf "$dir/build"
    # What the key's hash was made of, for whoever packs this install for the shared
    # cache.
    printf '%s\n' "${qt_options[@]}" >"$dir/install/.hurmila-qt-options"
    # What the platform's script takes from Qt's source into the install beside Qt.
    if declare -F qt_after_install >/dev/null; then
        qt_after_install "$src" "$dir/install" || return 1
    fi
    touch "$dir/install/$qt_stamp"
}

# hurmila_use_qt BUILD_DIR: BUILD_DIR/qt-install made a link to the Qt of
# hurmila_qt (qt_prefix), which the build's preset names. A build folder that was
# built against another Qt starts afresh: what it built goes (the paths through the
# link stay the same, so nothing would tell the build tool that Qt changed), and so
# does its CMake cache, since CMake keeps the Qt and the toolchain it found first.
hurmila_use_qt() {
    local dir=$1
    mkdir -p "$dir"
    [ "$(readlink "$dir/qt-install" || true)" = "$qt_prefix" ] && return 0
    if [ -f "$dir/CMakeCache.txt" ]; then
        echo "$dir was built against another Qt: building it afresh"
        cmake --build "$dir" --target clean >/dev/null 2>&1 || true
        rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles"
    fi
    ln -sfn "$qt_prefix" "$dir/qt-install"
}
