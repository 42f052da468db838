#!/usr/bin/env bash
# Installs the Debian packages Hurmila needs, skipping those already present. Runs
# apt-get through sudo when not root, waiting for the package lock while another
# installation holds it. Without an argument: what building, running and testing
# need. With "run": only what building and running the program need. With
# "windows", also what the Windows cross-build and its Wine tests need; with "web",
# what the WebAssembly build and its browser tests need.
set -euo pipefail

# What building and running the program need: the compiler, Qt, Qt's Finnish texts,
# the design's stand-in faces, a sans face for Qt's own menus and boxes (without one
# they fall back to a monospace face) and the opener of the results file.
packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev qt6-translations-l10n
    fonts-liberation fonts-dejavu-core xdg-utils
)
if [ "${1:-}" != run ]; then
    packages+=(
        libbenchmark-dev
        clang libclang-rt-dev
        # The source checks: the style and the static analysis.
        clang-format-14 clang-tidy-14
        desktop-file-utils librsvg2-bin
        dpkg-dev file lintian appstream
        # The windows under dark desktop schemes: qt6ct, Qt's GTK theme on Xvfb; the
        # keys after a question box under a window manager that does not hand them back.
        qt6ct qt6-gtk-platformtheme xvfb xauth openbox
    )
fi
if [ "${1:-}" = windows ]; then
    packages+=(
        g++-mingw-w64-x86-64-posix
        wine wine64 xvfb xauth xdotool xclip
        icoutils zip unzip wixl msitools
    )
fi
if [ "${1:-}" = web ]; then
    packages+=(
        emscripten binaryen nodejs node-acorn
        chromium python3 python3-websockets
        dpkg-dev fonts-liberation fonts-dejavu-core ttf-bitstream-vera gzip brotli
    )
fi

missing=()
for p in "${packages[@]}"; do
    if ! grep -q 'install ok installed' <<<"$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null)"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

sudo=()
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
        echo "Installing ${missing[*]} needs root: run the command again as root, or install sudo first (as root: apt-get install sudo)." >&2
        exit 1
    fi
    sudo=(sudo)
fi
# Another installation (an update, a second build) may hold the lock for a while.
apt_opts=(-o DPkg::Lock::Timeout=600)
echo "Installing: ${missing[*]}"
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "${apt_opts[@]}" update -qq
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "${apt_opts[@]}" install -y -qq --no-install-recommends "${missing[@]}"
