# Helpers shared by the project's CMake files.

set(PARVELLA_SCREENSHOT_DIR "${CMAKE_BINARY_DIR}/screenshots")
set(PARVELLA_TEST_HOME "${CMAKE_BINARY_DIR}/test-home")

# parvella_add_room(ROOM SOURCES file... [USES room...] [LIBS lib...])
#
# The library parvella_ROOM of one room. It links the rooms it USES, each of which must stand
# below it in PARVELLA_ROOMS, so that the build refuses an upward use.
function(parvella_add_room room)
    cmake_parse_arguments(R "" "" "SOURCES;USES;LIBS" ${ARGN})
    list(FIND PARVELLA_ROOMS ${room} own)
    if(own LESS 0)
        message(FATAL_ERROR "${room} is not listed in PARVELLA_ROOMS")
    endif()
    set(used_targets "")
    foreach(used ${R_USES})
        list(FIND PARVELLA_ROOMS ${used} level)
        if(level LESS 0 OR NOT level LESS own)
            message(FATAL_ERROR "The room ${room} may use only rooms below it, not ${used}")
        endif()
        list(APPEND used_targets parvella_${used})
    endforeach()
    add_library(parvella_${room} STATIC ${R_SOURCES})
    target_include_directories(parvella_${room} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries(parvella_${room} PUBLIC ${used_targets} ${R_LIBS})
endfunction()

# parvella_add_test(NAME SOURCES file... [LIBS lib...] [GUI] [TIMEOUT seconds])
#
# One Qt Test executable under CTest. It links the room of its folder (tests/ROOM/) when
# there is one, and LIBS. Each test gets a settings and data home of its own below
# the build folder, so that no test sees the user's settings or another test's. Tests without
# GUI run on the offscreen platform; GUI tests use the display they are given (./dev test starts
# Xvfb when there is none).
function(parvella_add_test name)
    cmake_parse_arguments(T "GUI" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    get_filename_component(folder "${CMAKE_CURRENT_SOURCE_DIR}" NAME)
    set(room "")
    if(folder IN_LIST PARVELLA_ROOMS)
        set(room parvella_${folder})
    endif()
    target_link_libraries(${name} PRIVATE ${room} Qt5::Test ${T_LIBS})
    target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}")
    target_compile_definitions(${name} PRIVATE
        PARVELLA_SHARED_DIR="${PARVELLA_SHARED_DIR}"
        PARVELLA_SCREENSHOT_DIR="${PARVELLA_SCREENSHOT_DIR}"
        PARVELLA_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
        PARVELLA_BINARY_DIR="${CMAKE_BINARY_DIR}")
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 300)
    endif()
    set(gui "")
    if(T_GUI)
        set(gui GUI)
    endif()
    parvella_register_test(${name} ${name} ${T_TIMEOUT} ${gui})
endfunction()

# parvella_add_test_run(NAME EXECUTABLE ENV variable=value... [TIMEOUT seconds])
#
# One more CTest run of a test executable, with a home of its own and extra environment
# variables (another time zone, say).
function(parvella_add_test_run name executable)
    cmake_parse_arguments(T "" "TIMEOUT" "ENV" ${ARGN})
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 300)
    endif()
    parvella_register_test(${name} ${executable} ${T_TIMEOUT} ENV ${T_ENV})
endfunction()

# parvella_register_test(NAME EXECUTABLE TIMEOUT [GUI] [ENV variable=value...])
function(parvella_register_test name executable timeout)
    cmake_parse_arguments(T "GUI" "" "ENV" ${ARGN})
    add_test(NAME ${name} COMMAND ${executable})
    set(home "${PARVELLA_TEST_HOME}/${name}")
    set(env
        "XDG_CONFIG_HOME=${home}/config"
        "XDG_DATA_HOME=${home}/data"
        "XDG_CACHE_HOME=${home}/cache"
        "XDG_RUNTIME_DIR=${home}/runtime"
        # The device scans of a test see only the ports it names in PARVELLA_EXTRA_PORTS,
        # never the serial ports of the build machine.
        "PARVELLA_SYSTEM_PORTS=0"
        ${T_ENV})
    if(NOT T_GUI)
        list(APPEND env "QT_QPA_PLATFORM=offscreen")
    endif()
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT ${timeout})
    if(T_GUI)
        set_property(TEST ${name} APPEND PROPERTY LABELS gui)
        # The GUI tests share one display: one at a time, so that each window keeps the
        # keyboard focus that its shortcuts need.
        set_property(TEST ${name} APPEND PROPERTY RESOURCE_LOCK display)
    endif()
    file(MAKE_DIRECTORY "${home}/runtime")
    file(CHMOD "${home}/runtime" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endfunction()

# parvella_add_resources(TARGET file.qrc...)
#
# A static library TARGET of resource files, for the room that reads them to link. Resources
# in a static library register only when code calls Q_INIT_RESOURCE with the file's base name
# (which also makes the linker keep them), so the room that reads them does.
function(parvella_add_resources target)
    set(sources "")
    foreach(qrc ${ARGN})
        get_filename_component(qrc "${qrc}" ABSOLUTE)
        get_filename_component(name "${qrc}" NAME_WE)
        qt5_add_resources(sources "${qrc}" OPTIONS -name ${name})
    endforeach()
    set_source_files_properties(${sources} PROPERTIES SKIP_AUTOGEN ON)
    add_library(${target} STATIC ${sources})
    set_target_properties(${target} PROPERTIES AUTOMOC OFF)
    target_link_libraries(${target} PRIVATE Qt5::Core)
endfunction()

# parvella_add_generated_resources(TARGET NAME PREFIX file...)
#
# Carries files that are not in the source tree (build outputs, files of Debian packages) as
# the resources NAME (a library TARGET as above) under PREFIX, each by its file name.
function(parvella_add_generated_resources target name prefix)
    set(entries "")
    foreach(file ${ARGN})
        get_filename_component(alias "${file}" NAME)
        string(APPEND entries "        <file alias=\"${alias}\">${file}</file>\n")
    endforeach()
    set(qrc "${CMAKE_CURRENT_BINARY_DIR}/${name}.qrc")
    file(WRITE "${qrc}.in"
        "<RCC>\n    <qresource prefix=\"${prefix}\">\n${entries}    </qresource>\n</RCC>\n")
    configure_file("${qrc}.in" "${qrc}" COPYONLY)
    parvella_add_resources(${target} "${qrc}")
endfunction()
