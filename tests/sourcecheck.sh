#!/usr/bin/env bash
# The code's style as configuration: fails on a C++ file of the tree that clang-format
# would change (.clang-format), or on a clang-tidy finding (.clang-tidy) in a file the
# build compiles. Debian's clang-format 14 and clang-tidy 14 (scripts/setup.sh).
#
#   bash tests/sourcecheck.sh format SOURCE_DIR
#   bash tests/sourcecheck.sh tidy SOURCE_DIR BUILD_DIR [JOBS]
#
# To put a file right: clang-format-14 -i FILE.
set -euo pipefail
what=${1:-} source=${2:-}
[ -n "$source" ] && [ -d "$source" ] || { echo "usage: $0 format|tidy SOURCE_DIR [BUILD_DIR [JOBS]]" >&2; exit 2; }
source=$(cd "$source" && pwd)

case "$what" in
format)
    command -v clang-format-14 >/dev/null || { echo "clang-format-14 is missing: bash scripts/setup.sh" >&2; exit 1; }
    mapfile -t files < <(cd "$source" && find src tests bench fuzz -name '*.cpp' -o -name '*.h' | LC_ALL=C sort)
    unformatted=()
    for file in "${files[@]}"; do
        clang-format-14 --style=file "$source/$file" | cmp -s - "$source/$file" || unformatted+=("$file")
    done
    if [ ${#unformatted[@]} -gt 0 ]; then
        echo "not as .clang-format writes them (clang-format-14 -i FILE, or the diff: clang-format-14 FILE | diff FILE -):" >&2
        printf '  %s\n' "${unformatted[@]}" >&2
        exit 1
    fi
    echo "${#files[@]} files as .clang-format writes them"
    ;;
tidy)
    build=${3:-}
    [ -f "$build/compile_commands.json" ] || { echo "no $build/compile_commands.json" >&2; exit 2; }
    command -v run-clang-tidy-14 >/dev/null || { echo "clang-tidy-14 is missing: bash scripts/setup.sh" >&2; exit 1; }
    # The tree's own files that the build compiles (not what it generates).
    run-clang-tidy-14 -quiet -p "$build" -j "${4:-$(nproc)}" "^$source/(src|tests|bench|fuzz)/" \
        >"$build/clang-tidy.log" 2>&1 || {
        sed 's/\x1b\[[0-9;]*m//g' "$build/clang-tidy.log" | grep -E '(error|warning): ' | sort -u >&2 \
            || tail -20 "$build/clang-tidy.log" >&2
        echo "clang-tidy found the above (all of it in $build/clang-tidy.log)" >&2
        exit 1
    }
    echo "no clang-tidy finding"
    ;;
*)
    echo "usage: $0 format|tidy SOURCE_DIR [BUILD_DIR [JOBS]]" >&2
    exit 2
    ;;
esac
