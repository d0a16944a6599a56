# Shared helpers for library, test and benchmark targets.

function(brimlark_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# AUTOMOC's Ninja rule reruns only when a file it saw last time changes, so a header new to a
# globbed folder got no moc code until a clean build. The target carries a header listing its
# sources, rewritten only when that list changes: moc sees it, so a changed list reruns moc.
function(brimlark_automoc_follows target sources)
    string(REPLACE ";" "\n// " _list "${sources}")
    set(_stamp "${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.h")
    file(CONFIGURE OUTPUT "${_stamp}" CONTENT "// ${_list}\n" @ONLY)
    target_sources(${target} PRIVATE "${_stamp}")
endfunction()

# brimlark_library(<target> <folder> [LIBS ...]): a static library of every
# .cpp/.h in src/<folder>, with src/ as include root. Skipped while the folder
# has no sources yet.
function(brimlark_library target folder)
    cmake_parse_arguments(ARG "" "" "LIBS;QRC" ${ARGN})
    file(GLOB _sources CONFIGURE_DEPENDS
        "${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp"
        "${PROJECT_SOURCE_DIR}/src/${folder}/*.h")
    if(NOT _sources)
        return()
    endif()
    add_library(${target} STATIC ${_sources} ${ARG_QRC})
    brimlark_automoc_follows(${target} "${_sources}")
    target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${target} PUBLIC ${ARG_LIBS})
    brimlark_warnings(${target})
endfunction()

# brimlark_tests(<folder> <libs...>): one Qt Test program per tests/<folder>/tst_*.cpp,
# run on the offscreen platform with a fresh HOME.
function(brimlark_tests folder)
    foreach(_lib ${ARGN})
        if(NOT TARGET ${_lib})
            return()
        endif()
    endforeach()
    file(GLOB _tests CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tests/${folder}/tst_*.cpp")
    string(REPLACE "/" "_" _prefix "${folder}")
    foreach(_src ${_tests})
        get_filename_component(_name "${_src}" NAME_WE)
        set(_target "${_prefix}_${_name}")
        add_executable(${_target} "${_src}")
        target_link_libraries(${_target} PRIVATE ${ARGN} Qt6::Test)
        target_include_directories(${_target} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
        target_compile_definitions(${_target} PRIVATE
            BRIMLARK_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data")
        brimlark_warnings(${_target})
        add_test(NAME ${_target}
            COMMAND "${PROJECT_SOURCE_DIR}/tests/run-test.sh" $<TARGET_FILE:${_target}>)
        set_tests_properties(${_target} PROPERTIES TIMEOUT 300)
    endforeach()
endfunction()

# brimlark_benchmarks(<folder> <libs...>): one program per bench/<folder>/bench_*.cpp.
function(brimlark_benchmarks folder)
    foreach(_lib ${ARGN})
        if(NOT TARGET ${_lib})
            return()
        endif()
    endforeach()
    file(GLOB _benches CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/bench/${folder}/bench_*.cpp")
    string(REPLACE "/" "_" _prefix "${folder}")
    foreach(_src ${_benches})
        get_filename_component(_name "${_src}" NAME_WE)
        add_executable(${_prefix}_${_name} "${_src}")
        target_link_libraries(${_prefix}_${_name} PRIVATE ${ARGN} Qt6::Test)
        # Benchmarks share the tests' small helpers (paint counters and the like).
        target_include_directories(${_prefix}_${_name} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
    endforeach()
endfunction()
