# The Windows packages of a cross build: `cmake --build <dir> --target
# windows_packages` makes hurmila-windows-x64.zip and the per-user installer
# hurmila-<version>-x64.msi in the build folder (dist/windows/pack.sh), from the
# program, the DLLs it imports (found in the folders cmake/windows.cmake names), the
# Windows platform plugin of the cross Qt, the name lists and Qt's Finnish texts.
if(NOT WIN32 OR NOT CMAKE_CROSSCOMPILING OR NOT HURMILA_WITH_UI)
    return()
endif()
foreach(tool zip wixl wixl-heat msibuild msiinfo x86_64-w64-mingw32-objdump x86_64-w64-mingw32-strip)
    string(MAKE_C_IDENTIFIER "HURMILA_PROGRAM_${tool}" variable)
    find_program(${variable} ${tool})
    if(NOT ${variable})
        message(STATUS "${tool} not found: the Windows packages cannot be made on this machine")
        return()
    endif()
endforeach()

set(HURMILA_WINDOWS_ZIP "${PROJECT_BINARY_DIR}/hurmila-windows-x64.zip")
set(HURMILA_WINDOWS_MSI "${PROJECT_BINARY_DIR}/hurmila-${PROJECT_VERSION}-x64.msi")
set(hurmila_pack bash "${PROJECT_SOURCE_DIR}/dist/windows/pack.sh")
add_custom_target(windows_packages
    COMMAND ${hurmila_pack} zip "${PROJECT_BINARY_DIR}"
        "$<TARGET_FILE:Qt6::QWindowsIntegrationPlugin>" "${hurmila_runtime_dirs}"
    COMMAND ${hurmila_pack} msi "${PROJECT_BINARY_DIR}" "${PROJECT_VERSION}" "${HURMILA_WINDOWS_MSI}"
    DEPENDS hurmila
    COMMENT "The Windows zip and installer"
    VERBATIM)
