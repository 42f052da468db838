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
#    one subfolder per Qt version, emscripten version and configure options
#    (scripts/lib.sh, hurmila_qt). A ready archive of it in ../shared/cache/ (or
#    HURMILA_SHARED_CACHE) is unpacked instead of building when it has that key.
# 3. Builds Hurmila and its logic tests into build-web/ (the preset "web" of
#    CMakePresets.json), the page into build-web/site/: a folder any static web
#    server can serve, its larger files beside their compressed forms (NAME.br,
#    NAME.gz).
# 4. Runs the logic tests under node (the test preset "web"), then the page in
#    headless Chromium beside the Linux build's window (tests/web/test_page.py),
#    with its storage failing (tests/web/test_storage.py), and the site as a browser
#    installs and keeps it (tests/web/test_site.py), and
#    a removal in the 99% window beside a second tab (tests/web/test_removal.py), and
#    the archive out of one page and into another (tests/web/test_transfer.py).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
build="$root/build-web"
# The cache folder of Qt builds: one subfolder per key (scripts/lib.sh, hurmila_qt).
cachebase=${HURMILA_WEB_QT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/hurmila}
jobs=${HURMILA_WEB_JOBS:-${HURMILA_JOBS:-$(( $(nproc) < 8 ? $(nproc) : 8 ))}}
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

stage "Set up"
hurmila_setup web

# Debian's emscripten runs its JavaScript tools with node, which does not search
# Debian's own module folder (where acorn lives) unless told.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
emscripten_share=/usr/share/emscripten
em_version=$(tr -d '"[:space:]' <"$emscripten_share/emscripten-version.txt")

# Everything Hurmila does not use is left out of Qt: a smaller download, a shorter
# build. Threads stay off (a page needs special headers for them), SQL too (the
# Debian source lacks the bundled SQLite). Of the widgets, the program uses the main
# window, its menu, buttons, option buttons, a check box, a frame, line and text
# boxes, labels, scroll bars, the message and the input box; the rest goes, with the
# style sheets, graphics view, gestures, item views beyond the input box's combo box,
# the file dialog and the image formats other than PNG and XPM. (Qt 6.4 does not
# build without tool bars, MIME types or the file system model; the linker leaves
# out what nothing uses of them.) Qt's copy of the MIME database (0.3 MB of the
# download) stays out too: the program asks it nothing (QIcon looks a file's type
# up only for a name without a suffix).
qt_options=(
    -DCMAKE_BUILD_TYPE=Release -DFEATURE_optimize_size=ON
    -DBUILD_SHARED_LIBS=OFF
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
    -DFEATURE_thread=OFF
    -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF
    -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF
    -DFEATURE_icu=OFF -DFEATURE_pkg_config=OFF
    -DFEATURE_mimetype_database=OFF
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
# Of Qt's own style pictures the page builds in only those its windows draw: the
# group box's frame and the menu bar's extension arrow (cmake/web.cmake). The rest,
# 0.3 MB of the download, stays out.
qt_after_install() { # qt_after_install QT_SOURCE INSTALL
    local images="$2/hurmila/style-images" name
    mkdir -p "$images"
    for name in fusion_groupbox toolbar-ext-h-8 toolbar-ext-h-16 toolbar-ext-h-32; do
        cp "$1/src/widgets/styles/images/$name.png" "$images/" || return 1
    done
}
qt_machine_args=(
    -DCMAKE_TOOLCHAIN_FILE="$emscripten_share/cmake/Modules/Platform/Emscripten.cmake"
    -DQT_QMAKE_TARGET_MKSPEC=wasm-emscripten
)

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

# The web preset finds Qt and the emsdk folder through links in build-web/.
hurmila_qt wasm "emscripten-$em_version" "$cachebase"
hurmila_use_qt "$build"
ln -sfn "$emsdk" "$build/emsdk"
[ "$mode" = qt ] && exit 0

stage "Build Hurmila for the web into $build"
hurmila_configure "$build" web >/dev/null
cmake --build "$build" --parallel "$jobs"
echo "$build/site:"
(cd "$build/site" && for f in *; do
    case "$f" in *.gz|*.br) continue ;; esac
    printf '  %-22s %9d bytes' "$f" "$(stat -c %s "$f")"
    [ -f "$f.gz" ] && printf ', %9d as .gz, %9d as .br' "$(stat -c %s "$f.gz")" "$(stat -c %s "$f.br")"
    echo
done)

case "$mode" in
    build) exit 0 ;;
    serve)
        port=${HURMILA_WEB_PORT:-8080}
        stage "Serving $build/site on http://127.0.0.1:$port/ (Ctrl+C ends)"
        exec /usr/bin/python3 -m http.server "$port" --bind 127.0.0.1 --directory "$build/site"
        ;;
esac

# Tools from npm, at fixed versions, into build-web/node: axe-core, the accessibility
# checker the browser tests run in the page, and for the report Lighthouse.
axe_version=4.10.2
lighthouse_version=12.2.3
npm_tools() { # npm_tools PACKAGE@VERSION...: installs them unless all are there
    local wanted missing=0
    # npm comes with node where node is not Debian's; Debian's own is a package.
    command -v npm >/dev/null || apt-get install -y --no-install-recommends npm >/dev/null
    for wanted in "$@"; do
        grep -qs "\"version\": \"${wanted##*@}\"" "$build/node/node_modules/${wanted%@*}/package.json" || missing=1
    done
    [ "$missing" = 0 ] || npm install --prefix "$build/node" --no-audit --no-fund --no-save --no-package-lock \
        "$@" >/dev/null
}
export HURMILA_AXE="$build/node/node_modules/axe-core/axe.min.js"

if [ "$mode" = report ]; then
    npm_tools "axe-core@$axe_version" "lighthouse@$lighthouse_version"
    export HURMILA_LIGHTHOUSE="$build/node/node_modules/.bin/lighthouse"
    stage "The Linux build's window, to compare the page's run with"
    hurmila_configure "$root/build" default >/dev/null
    cmake --build "$root/build" --parallel "$jobs" --target hurmila_web_reference
    stage "Sizes and times"
    exec /usr/bin/python3 "$root/bench/web/report.py" "$build/site" \
        "$root/build/tests/web/hurmila_web_reference" "$build/report"
fi

stage "Logic tests under node"
ctest --preset web --test-dir "$build" --parallel "$jobs"

stage "The Linux build's window, for the browser test to compare with"
hurmila_configure "$root/build" default >/dev/null
cmake --build "$root/build" --parallel "$jobs" --target hurmila_web_reference

stage "The page in headless Chromium"
npm_tools "axe-core@$axe_version"
# The system's Python, which has Debian's python3-websockets.
/usr/bin/python3 "$root/tests/web/test_page.py" "$build/site" \
    "$root/build/tests/web/hurmila_web_reference" "$build/browser-test"
# The page with its storage failing, and the site as a browser installs and keeps it.
/usr/bin/python3 "$root/tests/web/test_storage.py" "$build/site" "$build/storage-test"
/usr/bin/python3 "$root/tests/web/test_site.py" "$build/site" "$build/site-test"
# Phones, screen readers and zoom.
/usr/bin/python3 "$root/tests/web/test_access.py" "$build/site" \
    "$root/build/tests/web/hurmila_web_reference" "$build/access-test"
/usr/bin/python3 "$root/tests/web/test_removal.py" "$build/site" "$build/removal-test"
/usr/bin/python3 "$root/tests/web/test_transfer.py" "$build/site" "$build/transfer-test"
stage "Done"
