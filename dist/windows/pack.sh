#!/usr/bin/env bash
# The Windows packages, made from a cross build (the target windows_packages of
# cmake/windowspackages.cmake runs both steps; the installer test makes more MSIs):
#
#   bash dist/windows/pack.sh zip BUILD_DIR QWINDOWS_DLL RUNTIME_DIRS
#       BUILD_DIR/hurmila-windows-x64.zip, staged in BUILD_DIR/zip/hurmila-windows-x64
#       (RUNTIME_DIRS: the folders, ;-separated, where the DLLs the program and the
#       platform plugin import are looked for)
#   bash dist/windows/pack.sh msi BUILD_DIR VERSION MSI_FILE
#       the per-user installer of version VERSION, holding the zip's staged files
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
step=$1
build=$2
stage_dir="$build/zip/hurmila-windows-x64"

pack_zip() { # pack_zip QWINDOWS_DLL RUNTIME_DIRS
    local qwindows=$1 runtime_dirs file dll dir
    IFS=';' read -r -a runtime_dirs <<<"$2"
    local objdump=x86_64-w64-mingw32-objdump
    rm -rf "$build/zip"
    mkdir -p "$stage_dir/platforms"
    cp "$build/hurmila.exe" "$stage_dir/"
    cp "$qwindows" "$stage_dir/platforms/"
    # Every DLL the program and its plugin load, followed through their imports, from
    # the cross Qt and the compiler's runtime; the system's own DLLs are not packed.
    local queue=("$stage_dir/hurmila.exe" "$stage_dir/platforms/qwindows.dll")
    while [ ${#queue[@]} -gt 0 ]; do
        file=${queue[0]}
        queue=("${queue[@]:1}")
        while read -r dll; do
            [ -e "$stage_dir/$dll" ] && continue
            for dir in "${runtime_dirs[@]}"; do
                if [ -e "$dir/$dll" ]; then
                    cp "$dir/$dll" "$stage_dir/"
                    queue+=("$stage_dir/$dll")
                    break
                fi
            done
        done < <("$objdump" -p "$file" | sed -n 's/^\s*DLL Name: //p')
    done
    x86_64-w64-mingw32-strip "$stage_dir"/*.exe "$stage_dir"/*.dll "$stage_dir"/platforms/*.dll
    cp "$root/data/hurmila1.lst" "$root/data/hurmila2.lst" "$stage_dir/"
    cp -r "$build/translations" "$stage_dir/" # Qt's Finnish texts (src/app/CMakeLists.txt)
    # Notepad reads UTF-8 with a byte-order mark; Windows text files end lines in CR LF.
    { printf '\xef\xbb\xbf'; sed 's/$/\r/' "$here/README.txt"; } >"$stage_dir/README.txt"
    (cd "$build/zip" && rm -f ../hurmila-windows-x64.zip && zip -q -r -X ../hurmila-windows-x64.zip hurmila-windows-x64)
    echo "$build/hurmila-windows-x64.zip: $(du -h "$build/hurmila-windows-x64.zip" | cut -f1)"
    (cd "$stage_dir" && find . -type f | sort)
}

# The per-user installer: dist/windows/hurmila.wxs, with the file list that
# wixl-heat makes from the zip's staged folder, so that the two never differ.
# wixl finds source files only by relative paths, so it runs in the build folder.
pack_msi() { # pack_msi VERSION MSI_FILE
    local version=$1 msi=$2
    local work="msi/$version" staged=${stage_dir#"$build/"}
    [ -d "$stage_dir" ] || { echo "no staged files in $stage_dir: pack the zip first" >&2; exit 1; }
    (
        cd "$build"
        rm -rf "$work"
        mkdir -p "$work" "$(dirname "$msi")"
        # Each file's component also removes its folder on uninstall, once empty:
        # Wine leaves the installation folder otherwise.
        find "$staged" -type f | LC_ALL=C sort \
            | wixl-heat -p "$staged/" --directory-ref INSTALLDIR --component-group ProgramFiles \
                --var var.StageDir --win64 \
            | sed -E 's#^( *)<File Id="fil([0-9A-F]+)".*/>$#&\n\1<RemoveFolder Id="rmd\2" On="uninstall"/>#' \
            >"$work/files.wxs"
        grep -q '<RemoveFolder ' "$work/files.wxs" || { echo "wixl-heat wrote an unknown file list" >&2; exit 1; }
        wixl -a x64 -D Version="$version" -D StageDir="$staged" -D Win64=yes \
            -D Icon=src/app/hurmila.ico -o "$work/hurmila.msi" "$here/hurmila.wxs" "$work/files.wxs"
        # What this wixl leaves out: the code page of the package's strings (the
        # Finnish letters are Windows-1252), the newest version in the upgrade range
        # (IncludeMaximum), and the package's language in its summary.
        printf '\r\n\r\n1252\t_ForceCodepage\r\n' >"$work/_ForceCodepage.idt"
        msibuild "$work/hurmila.msi" -i "$work/_ForceCodepage.idt"
        local upgrade_code
        upgrade_code=$(msiinfo export "$work/hurmila.msi" Property | tr -d '\r' | sed -n 's/^UpgradeCode\t//p')
        msibuild "$work/hurmila.msi" \
            -q "DELETE FROM \`Upgrade\` WHERE \`ActionProperty\` = 'WIX_UPGRADE_DETECTED'" \
            -q "INSERT INTO \`Upgrade\` (\`UpgradeCode\`, \`VersionMin\`, \`VersionMax\`, \`Attributes\`, \`ActionProperty\`) VALUES ('$upgrade_code', '0.0.0', '$version', 768, 'WIX_UPGRADE_DETECTED')"
        msibuild "$work/hurmila.msi" -s "Hurmila $version" muLoTech "x64;1035"
        mv "$work/hurmila.msi" "$msi"
    )
    echo "$msi: $(du -h "$msi" | cut -f1)"
}

case "$step" in
    zip) pack_zip "$3" "$4" ;;
    msi) pack_msi "$3" "$4" ;;
    *) echo "usage: $0 zip|msi BUILD_DIR ..." >&2; exit 2 ;;
esac
