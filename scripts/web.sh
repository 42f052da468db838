#!/usr/bin/env bash
# Builds Hurmila for the browser (WebAssembly) on Debian and tests it there.
#
#   bash scripts/web.sh            set up, build Qt (once), build, test
#   bash scripts/web.sh --no-test  set up, build
#   bash scripts/web.sh --serve    set up, build, serve build-web/site on 127.0.0.1
#                                  (port 8080, or HURMILA_WEB_PORT)
#   bash scripts/web.sh --report   set up, build, then the sizes and times
#                                  (bench/web/report.py)
#   bash scripts/web.sh --qt-only  set up, build Qt (once)
#
# 1. Installs emscripten, binaryen, node, Chromium and Python's websockets with apt-get.
# 2. Builds the Qt that Debian ships (its own source package) for WebAssembly, once,
#    into a cache folder that later runs and other clones reuse:
#    ${XDG_CACHE_HOME:-~/.cache}/hurmila/, or the folder named by HURMILA_WEB_QT_CACHE,
#    one subfolder per Qt version, emscripten version and configure options.
#    A ready archive of it in ../shared/cache/ (or HURMILA_SHARED_CACHE) is unpacked
#    instead of building when its name matches.
# 3. Builds Hurmila and its logic tests into build-web/, the page into build-web/site/:
#    a folder any static web server can serve.
# 4. Runs the logic tests under node, then the page in headless Chromium beside the
#    Linux build's window (tests/web/test_page.py), and a removal in the 99% window
#    beside a second tab (tests/web/test_removal.py).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
build="$root/build-web"
cachebase=${HURMILA_WEB_QT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/hurmila}
sharedcache=${HURMILA_SHARED_CACHE:-$root/../shared/cache}
jobs=${HURMILA_WEB_JOBS:-$(( $(nproc) < 8 ? $(nproc) : 8 ))}
mode=test
for arg in "$@"; do
    case "$arg" in
        --no-test) mode=build ;;
        --serve) mode=serve ;;
        --qt-only) mode=qt ;;
        --report) mode=report ;;
        *) echo "usage: $0 [--no-test|--serve|--report|--qt-only]" >&2; exit 2 ;;
    esac
done

stage() { echo "== $* ($(date -u +%H:%M:%S))"; }

stage "Set up"
bash "$root/scripts/setup.sh" web

# Debian's emscripten runs its JavaScript tools with node, which does not search
# Debian's own module folder (where acorn lives) unless told.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
emscripten_share=/usr/share/emscripten
emscripten_toolchain=$emscripten_share/cmake/Modules/Platform/Emscripten.cmake
host_cmake_dir=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || echo x86_64-linux-gnu)/cmake
qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
em_version=$(cat "$emscripten_share/emscripten-version.txt" | tr -d '"[:space:]')

# Everything Hurmila does not use is left out of Qt: a smaller download, a shorter
# build. Threads stay off (a page needs special headers for them), SQL too (the
# Debian source lacks the bundled SQLite). Of the widgets, the program uses the main
# window, its menu, buttons, option buttons, a check box, a frame, line and text
# boxes, labels, scroll bars, the message and the input box; the rest goes, with the
# style sheets, graphics view, gestures, item views beyond the input box's combo box,
# the file dialog and the image formats other than PNG and XPM. (Qt 6.4 does not
# build without tool bars, MIME types or the file system model; the linker leaves
# out what nothing uses of them.)
qt_options=(
    -DCMAKE_BUILD_TYPE=Release -DFEATURE_optimize_size=ON
    -DBUILD_SHARED_LIBS=OFF
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
    -DFEATURE_thread=OFF
    -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF
    -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF
    -DFEATURE_icu=OFF -DFEATURE_pkg_config=OFF
    -DFEATURE_systemtrayicon=OFF
    -DFEATURE_textmarkdownreader=OFF -DFEATURE_textmarkdownwriter=OFF -DFEATURE_textodfwriter=OFF
    -DFEATURE_movie=OFF -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_ico=OFF
    -DFEATURE_imageformat_bmp=OFF -DFEATURE_imageformat_ppm=OFF -DFEATURE_imageformat_xbm=OFF
    -DFEATURE_style_stylesheet=OFF -DFEATURE_style_windows=OFF
    -DFEATURE_graphicsview=OFF -DFEATURE_gestures=OFF -DFEATURE_scroller=OFF -DFEATURE_effects=OFF
    -DFEATURE_whatsthis=OFF -DFEATURE_syntaxhighlighter=OFF -DFEATURE_textbrowser=OFF
    -DFEATURE_dockwidget=OFF -DFEATURE_tabbar=OFF -DFEATURE_tabwidget=OFF
    -DFEATURE_mdiarea=OFF -DFEATURE_splitter=OFF -DFEATURE_toolbox=OFF -DFEATURE_wizard=OFF
    -DFEATURE_datetimeedit=OFF -DFEATURE_calendarwidget=OFF -DFEATURE_dial=OFF
    -DFEATURE_lcdnumber=OFF -DFEATURE_splashscreen=OFF -DFEATURE_keysequenceedit=OFF
    -DFEATURE_fontcombobox=OFF -DFEATURE_commandlinkbutton=OFF
    -DFEATURE_undoview=OFF -DFEATURE_undogroup=OFF -DFEATURE_undostack=OFF -DFEATURE_undocommand=OFF
    -DFEATURE_filedialog=OFF -DFEATURE_fontdialog=OFF -DFEATURE_colordialog=OFF
    -DFEATURE_errormessage=OFF -DFEATURE_progressdialog=OFF
    -DFEATURE_treewidget=OFF -DFEATURE_tablewidget=OFF -DFEATURE_listwidget=OFF
    -DFEATURE_treeview=OFF -DFEATURE_tableview=OFF -DFEATURE_columnview=OFF
)
qt_key="qt6-wasm-${qt_version}-emscripten-${em_version}-$(printf '%s\n' "${qt_options[@]}" | sha256sum | cut -c1-10)"
qtcache="$cachebase/$qt_key"
qtprefix="$qtcache/install"
qtstamp="$qtprefix/.hurmila-qt-done"

# Qt's CMake finds emscripten through an emsdk-shaped folder: .emscripten naming
# the emscripten folder, and the compiler's programs in it. Links to Debian's do.
emsdk="$cachebase/emsdk-$em_version"
if [ ! -e "$emsdk/upstream/emscripten/emcc" ]; then
    mkdir -p "$emsdk/upstream/emscripten"
    echo "EMSCRIPTEN_ROOT = 'upstream/emscripten'" >"$emsdk/.emscripten"
    for tool in emcc em++ emar emranlib; do
        ln -sfn "/usr/bin/$tool" "$emsdk/upstream/emscripten/$tool"
    done
fi
export EMSDK="$emsdk"

build_qt() {
    local srcdir="$cachebase/src-$qt_version/qtbase"
    qt_debian_source "$srcdir" "$cachebase/apt" "$qt_version"
    rm -rf "$qtcache/build"
    mkdir -p "$qtcache"
    logged "$qtcache/configure.log" cmake -S "$srcdir" -B "$qtcache/build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$emscripten_toolchain" \
        -DQT_HOST_PATH=/usr \
        -DQT_HOST_PATH_CMAKE_DIR="$host_cmake_dir" \
        -DQT_QMAKE_TARGET_MKSPEC=wasm-emscripten \
        -DCMAKE_INSTALL_PREFIX="$qtprefix" \
        "${qt_options[@]}" \
        || exit 1
    logged "$qtcache/build.log" cmake --build "$qtcache/build" --parallel "$jobs" || exit 1
    logged "$qtcache/install.log" cmake --install "$qtcache/build" || exit 1
    rm -rf "$qtcache/build"
    touch "$qtstamp"
}

stage "Qt for WebAssembly in $qtcache"
if [ ! -e "$qtstamp" ]; then
    if [ -f "$sharedcache/$qt_key.tar.gz" ]; then
        rm -rf "$qtprefix"
        mkdir -p "$qtcache"
        tar -xzf "$sharedcache/$qt_key.tar.gz" -C "$qtcache"
    fi
    [ -e "$qtstamp" ] || build_qt
fi
[ "$mode" = qt ] && exit 0

stage "Build Hurmila for the web into $build"
# A build made against another Qt (other options, another version) starts afresh:
# CMake keeps the Qt it found first.
fresh=()
if [ -f "$build/CMakeCache.txt" ] && ! grep -qF "Qt6_DIR:PATH=$qtprefix/" "$build/CMakeCache.txt"; then
    fresh=(--fresh)
fi
cmake "${fresh[@]}" -S "$root" -B "$build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$qtprefix/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$emscripten_toolchain" \
    -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR="$host_cmake_dir" \
    -DCMAKE_BUILD_TYPE=MinSizeRel \
    -DHURMILA_EMSDK="$EMSDK" -DHURMILA_NODE_PATH="$NODE_PATH" \
    -DHURMILA_WITH_BENCH=OFF >/dev/null
cmake --build "$build" --parallel "$jobs"
echo "$build/site:"
(cd "$build/site" && for f in *; do printf '  %-20s %9d bytes, %9d gzipped\n' "$f" "$(stat -c %s "$f")" "$(gzip -9 -c "$f" | wc -c)"; done)

case "$mode" in
    build) exit 0 ;;
    serve)
        port=${HURMILA_WEB_PORT:-8080}
        stage "Serving $build/site on http://127.0.0.1:$port/ (Ctrl+C ends)"
        exec /usr/bin/python3 -m http.server "$port" --bind 127.0.0.1 --directory "$build/site"
        ;;
esac

if [ "$mode" = report ]; then
    stage "The Linux build's window, to compare the page's run with"
    cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$root/build" --parallel "$jobs" --target hurmila_web_reference
    stage "Sizes and times"
    exec /usr/bin/python3 "$root/bench/web/report.py" "$build/site" \
        "$root/build/tests/web/hurmila_web_reference" "$build/report"
fi

stage "Logic tests under node"
ctest --test-dir "$build" --output-on-failure --parallel "$jobs" --timeout 900

stage "The Linux build's window, for the browser test to compare with"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" --parallel "$jobs" --target hurmila_web_reference

stage "The page in headless Chromium"
# The system's Python, which has Debian's python3-websockets.
/usr/bin/python3 "$root/tests/web/test_page.py" "$build/site" \
    "$root/build/tests/web/hurmila_web_reference" "$build/browser-test"
/usr/bin/python3 "$root/tests/web/test_removal.py" "$build/site" "$build/removal-test"
stage "Done"
