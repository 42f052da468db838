# The web build: Hurmila for WebAssembly with emscripten (scripts/web.sh), against
# a Qt built for it. The program becomes hurmila.js + hurmila.wasm, served with the
# page of dist/web/ from the folder site/ of the build; the tests run under node.
if(NOT EMSCRIPTEN)
    return()
endif()

set(hurmila_web_dir "${PROJECT_SOURCE_DIR}/dist/web")

# Qt finds emscripten through an emsdk-shaped folder named by EMSDK (scripts/web.sh
# makes one), and Debian's emscripten links with node scripts that need Debian's node
# modules. Both are kept in the cache, so that a later build started by ninja alone
# (which reconfigures when a CMake file changed) finds them too.
set(HURMILA_EMSDK "$ENV{EMSDK}" CACHE PATH "The emsdk-shaped folder Qt finds emscripten through")
set(HURMILA_NODE_PATH "$ENV{NODE_PATH}" CACHE STRING "Where node finds the modules emscripten needs")
if(HURMILA_EMSDK)
    set(ENV{EMSDK} "${HURMILA_EMSDK}")
endif()
if(HURMILA_NODE_PATH)
    set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env "NODE_PATH=${HURMILA_NODE_PATH}")
endif()

# The tests are node programs: cmake/web-node-run.js starts a test's module with its
# arguments and ends with the test's exit code.
find_program(HURMILA_NODE node REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${HURMILA_NODE};${CMAKE_CURRENT_LIST_DIR}/web-node-run.js")

# Link options of a test program: its runtime ends when main returns, so node ends
# with the test's exit code.
function(hurmila_web_test target)
    target_link_options(${target} PRIVATE "SHELL:-s EXIT_RUNTIME=1" "SHELL:-s ENVIRONMENT=node")
endfunction()

# A test that does not run under node: registered all the same, it reports itself
# skipped with the reason.
function(hurmila_web_skipped_test name reason)
    add_test(NAME ${name} COMMAND ${HURMILA_NODE} -e "console.log('Skipped: ${reason}'); process.exit(77)")
    set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77 LABELS "web-skipped")
endfunction()

# The program on the page: hurmila.js and hurmila.wasm, and the page beside them in
# the build's site/ folder.
function(hurmila_web_program target)
    target_link_options(${target} PRIVATE
        # QDialog::exec() and the run's pauses for the page wait on the browser.
        "SHELL:-s ASYNCIFY"
        "SHELL:-s ASYNCIFY_STACK_SIZE=65536"
        # Asyncify instruments every function that might be on the stack when the
        # program waits for the browser; with calls through pointers that is nearly
        # all of them. The calculation and the string routines it runs, and the code
        # that only draws, shapes text, reads faces and pictures or inflates data,
        # never call back into the program's event handling, so they are left as they
        # are: the run's loop is faster and the module smaller.
        "SHELL:-s ASYNCIFY_REMOVE=@${CMAKE_CURRENT_FUNCTION_LIST_DIR}/web-asyncify-remove.json"
        # The working folder is in memory; the program's own files are kept in the
        # browser's IndexedDB by storage.js; the faces the page fetched are put in
        # the program's folder of faces by faces.js.
        "SHELL:--pre-js ${hurmila_web_dir}/storage.js"
        "SHELL:--pre-js ${hurmila_web_dir}/faces.js"
        "SHELL:-s ENVIRONMENT=web"
        # No JavaScript made from strings at run time (embind's bindings are plain
        # functions), so the page's Content-Security-Policy needs no 'unsafe-eval'.
        "SHELL:-s DYNAMIC_EXECUTION=0"
        # Binaryen's whole-module pass (with asyncify's) for speed: the code itself is
        # compiled for size (Qt, MinSizeRel) and for speed (the calculation, -O2);
        # -O2 here makes a run a fifth faster than -Oz for 30 kB more with brotli.
        -O2)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
        "${hurmila_web_dir}/storage.js" "${hurmila_web_dir}/faces.js"
        "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/web-asyncify-remove.json")

    # What a desktop finds on the system comes with the page: the greeting's name lists
    # and Qt's Finnish texts are built in; the faces that stand in for the design's
    # fonts (those the windows use) are files of the site, which the loader fetches
    # beside the module and gives to the program before it starts (dist/web/faces.js),
    # so that they download in parallel and stay in the browser's cache when a new
    # version of the program comes.
    set(start_fonts)
    foreach(font IN ITEMS LiberationSans-Regular LiberationSans-Bold LiberationSans-BoldItalic
            LiberationMono-Regular LiberationSerif-BoldItalic)
        find_file(HURMILA_FONT_${font} ${font}.ttf
            PATHS /usr/share/fonts/truetype/liberation NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
        list(APPEND start_fonts ${HURMILA_FONT_${font}})
    endforeach()
    # Qt's platform builds in three faces of its own (Bitstream Vera Sans, its default,
    # and DejaVu Sans and Sans Mono, which draw the scripts the other faces lack):
    # 0.4 MB of the download with brotli. They are left out of the program; Vera, the
    # title bars' and the message boxes' face, comes as one of the program's own, and
    # the two DejaVu faces are files of the site, which the page gives the program once
    # it runs (hurmilaAddFont), so that the first window does not wait for them.
    foreach(config IN ITEMS "" _RELEASE _MINSIZEREL _RELWITHDEBINFO _DEBUG)
        set_property(TARGET Qt6::QWasmIntegrationPlugin_resources_1 PROPERTY IMPORTED_OBJECTS${config} "")
    endforeach()
    find_file(HURMILA_FONT_Vera Vera.ttf
        PATHS /usr/share/fonts/truetype/ttf-bitstream-vera NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
    list(APPEND start_fonts ${HURMILA_FONT_Vera})
    set(page_fonts)
    foreach(font DejaVuSans DejaVuSansMono)
        find_file(HURMILA_FONT_${font} ${font}.ttf
            PATHS /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
        list(APPEND page_fonts ${HURMILA_FONT_${font}})
    endforeach()
    # Of Qt's own style pictures (0.3 MB with brotli, most of them for views, dialogs
    # and docks the program does not have) only those its windows draw, which
    # scripts/web.sh copies from Qt's source beside the Qt it builds: the group box's
    # frame and the menu bar's extension arrow. A Qt without them keeps all of its own.
    set(style_images "${QT6_INSTALL_PREFIX}/hurmila/style-images")
    if(EXISTS "${style_images}/fusion_groupbox.png")
        foreach(resources IN ITEMS Widgets_resources_1 Widgets_resources_2)
            foreach(config IN ITEMS "" _RELEASE _MINSIZEREL _RELWITHDEBINFO _DEBUG)
                set_property(TARGET Qt6::${resources} PROPERTY IMPORTED_OBJECTS${config} "")
            endforeach()
        endforeach()
        file(GLOB style_files "${style_images}/*.png")
        foreach(file IN LISTS style_files)
            get_filename_component(name "${file}" NAME)
            set_source_files_properties(${file} PROPERTIES QT_RESOURCE_ALIAS ${name})
        endforeach()
        # Named as Qt's own, whose initialiser QStyle calls.
        qt_add_resources(${target} qstyle PREFIX /qt-project.org/styles/commonstyle/images FILES ${style_files})
    endif()
    set(builtin_files)
    foreach(list hurmila1.lst hurmila2.lst)
        set_source_files_properties(${PROJECT_SOURCE_DIR}/data/${list} PROPERTIES QT_RESOURCE_ALIAS lists/${list})
        list(APPEND builtin_files ${PROJECT_SOURCE_DIR}/data/${list})
    endforeach()
    find_file(HURMILA_QT_FINNISH qtbase_fi.qm
        PATHS /usr/share/qt6/translations NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
    set_source_files_properties(${HURMILA_QT_FINNISH} PROPERTIES QT_RESOURCE_ALIAS translations/qtbase_fi.qm)
    list(APPEND builtin_files ${HURMILA_QT_FINNISH})
    qt_add_resources(${target} hurmila_builtin PREFIX /hurmila FILES ${builtin_files})
    # The pictures are PNG and XPM, which Qt reads itself.
    qt_import_plugins(${target} EXCLUDE_BY_TYPE imageformats)

    set(site "${CMAKE_BINARY_DIR}/site")
    set(page_sources
        "${hurmila_web_dir}/index.html" "${hurmila_web_dir}/overlay.js" "${hurmila_web_dir}/hurmila-loader.js"
        "${hurmila_web_dir}/hurmila.webmanifest"
        "${PROJECT_SOURCE_DIR}/src/ui/resources/hurmila.svg"
        "${PROJECT_SOURCE_DIR}/src/ui/resources/icons/hurmila-192.png"
        "${PROJECT_SOURCE_DIR}/src/ui/resources/icons/hurmila-512.png"
        "${PROJECT_SOURCE_DIR}/src/ui/resources/icons/hurmila-maskable-512.png"
        ${start_fonts} ${page_fonts})
    # The link has run binaryen's optimiser once; one more pass over the whole module
    # takes a little more off.
    find_program(HURMILA_WASM_OPT wasm-opt REQUIRED)
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E make_directory "${site}"
        COMMAND ${CMAKE_COMMAND} -E copy_if_different "$<TARGET_FILE_DIR:${target}>/${target}.js" "${site}/"
        COMMAND ${HURMILA_WASM_OPT} -O2 --detect-features
            "$<TARGET_FILE_DIR:${target}>/${target}.wasm" -o "${site}/${target}.wasm"
        VERBATIM)
    add_custom_target(${target}_page ALL
        COMMAND ${CMAKE_COMMAND} -E make_directory "${site}"
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${page_sources} "${site}/"
        DEPENDS ${page_sources}
        COMMENT "The page in ${site}"
        VERBATIM)
    # Once the program and the page are there: the service worker, which lists them,
    # and the compressed forms of the larger files.
    find_program(HURMILA_GZIP gzip REQUIRED)
    find_program(HURMILA_BROTLI brotli REQUIRED)
    add_custom_target(${target}_site ALL
        COMMAND ${CMAKE_COMMAND} -DSITE=${site} -DSTAMPS=${CMAKE_BINARY_DIR}/site-stamps
            -DWORKER=${hurmila_web_dir}/hurmila-sw.js
            -DGZIP=${HURMILA_GZIP} -DBROTLI=${HURMILA_BROTLI}
            -P "${PROJECT_SOURCE_DIR}/cmake/web-site.cmake"
        COMMENT "The service worker and the compressed files in ${site}"
        VERBATIM)
    add_dependencies(${target}_site ${target} ${target}_page)
endfunction()
