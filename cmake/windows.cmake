# Windows builds. A build for Windows made on Linux (MinGW-w64) runs its tests
# under Wine through cmake/wine-run.sh.in, configured into the build folder with
# the paths of this build: a private Wine prefix inside the build folder, the cross
# Qt's and the MinGW runtime's DLL folders on Wine's PATH, and a time limit.
if(NOT WIN32 OR NOT CMAKE_CROSSCOMPILING)
    return()
endif()

# Where the DLLs the programs need lie: the cross Qt's bin folder (found from its
# Core target) and the compiler's runtime (libstdc++, libgcc_s, libwinpthread).
get_target_property(hurmila_qtcore_dll Qt6::Core IMPORTED_LOCATION_RELEASE)
if(NOT hurmila_qtcore_dll)
    get_target_property(hurmila_qtcore_dll Qt6::Core IMPORTED_LOCATION)
endif()
get_filename_component(hurmila_qt_bindir "${hurmila_qtcore_dll}" DIRECTORY)
set(hurmila_runtime_dirs "${hurmila_qt_bindir}")
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
        OUTPUT_VARIABLE dll_path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${dll_path}")
        message(FATAL_ERROR "The compiler does not know where ${dll} is")
    endif()
    get_filename_component(dll_dir "${dll_path}" DIRECTORY)
    get_filename_component(dll_dir "${dll_dir}" REALPATH)
    list(APPEND hurmila_runtime_dirs "${dll_dir}")
    set(HURMILA_RUNTIME_DLL_${dll} "${dll_path}" CACHE INTERNAL "")
endforeach()
list(REMOVE_DUPLICATES hurmila_runtime_dirs)

if(CMAKE_CROSSCOMPILING_EMULATOR)
    return()
endif()
find_program(HURMILA_WINE NAMES wine wine64 PATHS /usr/lib/wine)
if(NOT HURMILA_WINE)
    message(STATUS "Wine not found: the tests cannot run on this machine")
    return()
endif()

# Wine sees the Linux file system as drive Z:.
set(hurmila_wine_path "")
foreach(dir IN LISTS hurmila_runtime_dirs)
    string(APPEND hurmila_wine_path "Z:${dir};")
endforeach()

# The offscreen platform's font folder (see wine-run.sh.in).
set(hurmila_font_dir "${CMAKE_BINARY_DIR}/fonts")
file(MAKE_DIRECTORY "${hurmila_font_dir}")
file(GLOB hurmila_fonts
    /usr/share/fonts/truetype/liberation/*.ttf
    /usr/share/fonts/truetype/dejavu/DejaVuSans*.ttf)
foreach(font IN LISTS hurmila_fonts)
    get_filename_component(font_name "${font}" NAME)
    file(CREATE_LINK "${font}" "${hurmila_font_dir}/${font_name}" SYMBOLIC)
endforeach()

set(HURMILA_WINE_PREFIX "${CMAKE_BINARY_DIR}/wineprefix")
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.sh.in ${CMAKE_BINARY_DIR}/wine-run.sh
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE
    @ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_BINARY_DIR}/wine-run.sh")
