# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 compilers (the posix
# thread model, which std::thread and Qt need). Used both for Qt itself and for
# Hurmila; CMAKE_FIND_ROOT_PATH may be extended with the cross Qt's prefix.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(hurmila_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${hurmila_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${hurmila_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${hurmila_mingw}-windres)

list(APPEND CMAKE_FIND_ROOT_PATH /usr/${hurmila_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
