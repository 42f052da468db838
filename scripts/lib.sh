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

# hurmila_configure BUILD_DIR DEFAULT_TYPE [CMAKE_ARGUMENTS...]
# The one rule for configuring: every run configures its build folder with the
# script's own arguments, so that they are in force however the folder was made (a
# second configure takes well under a second and changes nothing). A new folder gets
# Ninja; the build type is DEFAULT_TYPE only where the folder's cache has none, so a
# developer's own CMAKE_BUILD_TYPE (or generator) stays.
hurmila_configure() {
    local dir=$1 type=$2
    shift 2
    local args=()
    [ -f "$dir/CMakeCache.txt" ] || args+=(-G Ninja)
    grep -Eqs '^CMAKE_BUILD_TYPE:[A-Z]+=.' "$dir/CMakeCache.txt" || args+=("-DCMAKE_BUILD_TYPE=$type")
    cmake -S "$root" -B "$dir" "${args[@]}" "$@"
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
