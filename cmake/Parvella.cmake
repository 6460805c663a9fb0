# Helpers shared by the project's CMake files.

set(PARVELLA_SCREENSHOT_DIR "${CMAKE_BINARY_DIR}/screenshots")
set(PARVELLA_TEST_HOME "${CMAKE_BINARY_DIR}/test-home")

# parvella_add_test(NAME SOURCES file... [LIBS lib...] [GUI] [TIMEOUT seconds])
#
# One Qt Test executable under CTest. Each test gets a settings and data home of its own below
# the build folder, so that no test sees the user's settings or another test's. Tests without
# GUI run on the offscreen platform; GUI tests use the display they are given (./dev test starts
# Xvfb when there is none).
function(parvella_add_test name)
    cmake_parse_arguments(T "GUI" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE parvella Qt5::Test ${T_LIBS})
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
    endif()
    file(MAKE_DIRECTORY "${home}/runtime")
    file(CHMOD "${home}/runtime" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endfunction()

# parvella_add_resources(NAME file.qrc...)
#
# Compiles resource files once into an object library whose objects every program, tool and
# test links directly, so the resources register themselves at start-up (from a static library
# they would be dropped by the linker). Generated files listed in a .qrc must be produced in the
# calling folder.
function(parvella_add_resources name)
    add_library(${name} OBJECT ${ARGN})
    set_target_properties(${name} PROPERTIES AUTORCC ON AUTOMOC OFF)
    target_link_libraries(${name} PRIVATE Qt5::Core)
    target_sources(parvella INTERFACE $<TARGET_OBJECTS:${name}>)
    add_dependencies(parvella ${name})
endfunction()

# parvella_add_generated_resources(NAME PREFIX file...)
#
# Carries files that are not in the source tree (build outputs, files of Debian packages) as
# resources under PREFIX, each by its file name.
function(parvella_add_generated_resources name prefix)
    set(entries "")
    foreach(file ${ARGN})
        get_filename_component(alias "${file}" NAME)
        string(APPEND entries "        <file alias=\"${alias}\">${file}</file>\n")
    endforeach()
    set(qrc "${CMAKE_CURRENT_BINARY_DIR}/${name}.qrc")
    file(WRITE "${qrc}.in"
        "<RCC>\n    <qresource prefix=\"${prefix}\">\n${entries}    </qresource>\n</RCC>\n")
    configure_file("${qrc}.in" "${qrc}" COPYONLY)

    qt5_add_resources(sources "${qrc}" OPTIONS -name ${name})
    set_source_files_properties(${sources} PROPERTIES SKIP_AUTOGEN ON)
    parvella_add_resources(${name} ${sources})
    set_target_properties(${name} PROPERTIES AUTORCC OFF)
endfunction()
