#!/usr/bin/env bash
# Installs the Debian packages Hurmila needs to build, run and test, skipping
# those already present. Runs apt-get through sudo when not root. With the
# argument "windows", also what the Windows cross-build and its Wine tests need;
# with "web", what the WebAssembly build and its browser tests need.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev qt6-translations-l10n
    fonts-liberation fonts-dejavu-core
    libbenchmark-dev
    clang libclang-rt-dev
    desktop-file-utils librsvg2-bin
    dpkg-dev file lintian appstream
)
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
        dpkg-dev fonts-liberation gzip brotli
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
    sudo=(sudo)
fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
