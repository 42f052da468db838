# Fails when a file of src/ includes a header of a room it may not reach. A room is a
# folder of src/ (of src/ui/ for the windows); the table names, for each room, the
# rooms its files may include besides its own. Qt's and the system's headers
# (#include <...>) and the generated buildconfig.h are not rooms.
#
#   cmake -DSOURCE_DIR=<repository>/src -P tests/includedirections.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE_DIR)
    message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=<src folder> -P includedirections.cmake")
endif()

# The logic: QtCore only, below the windows.
set(allowed_core "")
set(allowed_storage core)
set(allowed_run core storage)
set(allowed_startup core storage)
# The windows: the design's measures at the bottom (reaching core only for its
# platform facts), then the system's services, the controls, the windows, and the
# application over them; the program's main() on top.
set(allowed_ui/design core)
set(allowed_ui/platform core)
set(allowed_ui/widgets core ui/design ui/platform)
set(allowed_ui/couples core ui/design ui/platform ui/widgets ui/resources)
set(allowed_ui/help core ui/design ui/platform)
set(allowed_ui/mainwindow core run startup storage ui/couples ui/design ui/help ui/platform ui/widgets)
set(allowed_ui/application core startup storage ui/couples ui/design ui/mainwindow ui/platform ui/widgets)
# The page's own room, built for the page only: it implements what the windows ask
# of a page (ui/platform) and reaches the settings and the text boxes.
set(allowed_ui/web core storage ui/design ui/platform ui/widgets)
set(allowed_ui/resources "")
set(allowed_app core run startup storage ui/application ui/couples ui/design ui/mainwindow ui/platform ui/widgets)
# Nothing includes the page's room: the windows reach it through ui/platform.

# Single files allowed beyond their room's directions, each with why.
set(exceptions
    # A name list dropped onto a name box is read as the list files are.
    "ui/widgets/namebox.cpp -> storage"
)

function(room_of path out)
    if(path MATCHES "^ui/")
        string(REGEX REPLACE "^(ui/[^/]+)/.*$" "\\1" room "${path}")
    else()
        string(REGEX REPLACE "^([^/]+)/.*$" "\\1" room "${path}")
    endif()
    set(${out} "${room}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp)
set(strays)
set(rooms)
foreach(file IN LISTS files)
    room_of("${file}" room)
    list(APPEND rooms ${room})
    if(NOT DEFINED allowed_${room})
        list(APPEND strays "${file}: the room ${room} is not in the table")
        continue()
    endif()
    file(STRINGS ${SOURCE_DIR}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"")
    foreach(line IN LISTS includes)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([^\"]+)\".*$" "\\1" included "${line}")
        if(NOT included MATCHES "/")
            continue() # buildconfig.h, a moc file, a header beside the file
        endif()
        room_of("${included}" target)
        if(target STREQUAL room OR target IN_LIST allowed_${room})
            continue()
        endif()
        if("${file} -> ${target}" IN_LIST exceptions)
            continue()
        endif()
        list(APPEND strays "${file} includes ${included} (${room} -> ${target})")
    endforeach()
endforeach()

if(strays)
    list(JOIN strays "\n  " strays)
    message(FATAL_ERROR "includes against the rooms' directions:\n  ${strays}")
endif()
list(REMOVE_DUPLICATES rooms)
list(LENGTH rooms count)
message(STATUS "every include of ${SOURCE_DIR} follows the directions of its ${count} rooms")
