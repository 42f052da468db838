# The part the build, test, package, screenshot and Windows scripts share. Sourced,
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
