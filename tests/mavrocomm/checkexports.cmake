# Compares the dynamic symbols that the shared library defines, the functions that its public
# header declares with MAVROCOMM_API and the list of exports: the three must be the same.
#   cmake -DNM=... -DLIBRARY=... -DHEADER=... -DLIST=... -P checkexports.cmake
execute_process(COMMAND "${NM}" -D --defined-only "${LIBRARY}"
    OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${NM} failed on ${LIBRARY}")
endif()
string(REGEX MATCHALL "[0-9a-fA-F]+ [TDBRVW] [A-Za-z_][A-Za-z0-9_]*" lines "${symbols}")
set(exported)
foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[0-9a-fA-F]+ [TDBRVW] " "" name "${line}")
    list(APPEND exported "${name}")
endforeach()

file(READ "${HEADER}" header)
# Every export returns the 16-bit result.
string(REGEX MATCHALL "MAVROCOMM_API int16_t [A-Za-z_][A-Za-z0-9_]*\\(" declarations "${header}")
set(declared)
foreach(declaration IN LISTS declarations)
    string(REGEX REPLACE "^MAVROCOMM_API int16_t ([A-Za-z_][A-Za-z0-9_]*)\\($" "\\1" name
        "${declaration}")
    list(APPEND declared "${name}")
endforeach()

file(STRINGS "${LIST}" listed REGEX "^[A-Za-z_][A-Za-z0-9_]*$")

list(SORT exported)
list(SORT declared)
list(SORT listed)
list(LENGTH declared count)
if(count EQUAL 0)
    message(FATAL_ERROR "no MAVROCOMM_API declarations found in ${HEADER}")
endif()
if(NOT exported STREQUAL declared OR NOT listed STREQUAL declared)
    message(FATAL_ERROR "exported: ${exported}\ndeclared: ${declared}\nlisted: ${listed}")
endif()
message(STATUS "${count} exports, as the public header declares and the list names them")
