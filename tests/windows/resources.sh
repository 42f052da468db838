#!/usr/bin/env bash
# hurmila.exe carries its icon in the usual sizes, 16 to 256 px, and a version
# resource with the project's version.
#   bash tests/windows/resources.sh HURMILA_EXE VERSION
set -euo pipefail
exe=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

wrestool -x --type=group_icon "$exe" >"$work/icon.ico"
sizes=$(icotool -l "$work/icon.ico" | sed -n 's/.*--width=\([0-9]*\).*/\1/p' | sort -n | tr '\n' ' ')
for size in 16 32 48 256; do
    case " $sizes" in
        *" $size "*) ;;
        *) echo "no $size px icon in $exe (it has: $sizes)" >&2; exit 1 ;;
    esac
done

# The version strings are UTF-16 in the resource.
wrestool -x --raw --type=version "$exe" | iconv -c -f UTF-16LE -t UTF-8 2>/dev/null | tr -c '[:print:]' '\n' | grep -v '^$' >"$work/version.txt" || true
for field in FileVersion ProductVersion; do
    grep -qxF "$version" <<<"$(grep -A1 -x "$field" "$work/version.txt")" \
        || { echo "$field is not $version in $exe" >&2; exit 1; }
done
grep -qxF hurmila.exe "$work/version.txt" || { echo "no OriginalFilename in $exe" >&2; exit 1; }
echo "icon sizes: $sizes; version $version"
