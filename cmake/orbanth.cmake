# Shared helpers of the build.

# Adds each listed folder that has a CMakeLists.txt; folders appear as they get code.
function(orbanth_add_optional_subdirectories)
  foreach(dir IN LISTS ARGN)
    if(EXISTS ${PROJECT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${PROJECT_SOURCE_DIR}/${dir} ${PROJECT_BINARY_DIR}/${dir})
    endif()
  endforeach()
endfunction()

# What the test programs precompile (see orbanth_add_tests).
set(ORBANTH_TEST_PCH <gtest/gtest.h> <algorithm> <cmath> <cstring> <filesystem> <fstream> <functional> <memory>
    <string> <vector>)

# The standard headers most files of the large libraries read, precompiled once per library.
set(ORBANTH_LIBRARY_PCH <algorithm> <array> <cmath> <cstdint> <cstdio> <cstring> <memory> <optional> <span> <string>
    <utility> <vector>)

# The windows' test cases of one ctest run share one set of empty work files
# (core/data/tests/shared_work_files.h) in the temporary folder, named after this build; the
# tests orbanth_add_shared_work_files_clearing adds remove it before the run's first case and
# after its last.
string(MD5 ORBANTH_SHARED_WORK_FILES "${PROJECT_BINARY_DIR}")
string(SUBSTRING "${ORBANTH_SHARED_WORK_FILES}" 0 12 ORBANTH_SHARED_WORK_FILES)

function(orbanth_add_shared_work_files_clearing)
  # The folder as the cases name it: the temporary folder as std::filesystem finds it, the
  # build, the user; with the lock of its making and the half-made copy of a case that ended
  # before it had published its own.
  set(folder [=["${TMPDIR:-${TMP:-${TEMP:-${TEMPDIR:-/tmp}}}}/orbanth-work-files-]=])
  string(APPEND folder "${ORBANTH_SHARED_WORK_FILES}" [=[-$(id -u)"]=])
  foreach(when IN ITEMS before after)
    add_test(NAME shared_work_files.clear_${when} COMMAND sh -c "rm -rf ${folder} ${folder}.lock ${folder}.making-*")
  endforeach()
  set_tests_properties(shared_work_files.clear_before PROPERTIES FIXTURES_SETUP shared_work_files)
  set_tests_properties(shared_work_files.clear_after PROPERTIES FIXTURES_CLEANUP shared_work_files)
endfunction()

# orbanth_add_tests(<name> SOURCES <files...> LIBS <targets...>)
# One GoogleTest executable per folder, its cases registered one by one with CTest.
# Tests run headless and in a private drive root so they never touch the user's data.
function(orbanth_add_tests name)
  if(NOT ORBANTH_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES} ${PROJECT_SOURCE_DIR}/cmake/test_thread_cap.cpp
                         ${PROJECT_SOURCE_DIR}/cmake/test_private_root.cpp)
  if(ORBANTH_SANITIZE)
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/sanitizer_suppressions.cpp)
  endif()
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  # GoogleTest and the standard headers nearly every case file reads, compiled once per program
  # instead of once per file; a program of a few files would gain less than the header's disk.
  list(LENGTH T_SOURCES count)
  if(ORBANTH_PCH AND count GREATER 10)
    target_precompile_headers(${name} PRIVATE ${ORBANTH_TEST_PCH})
  endif()
  target_compile_definitions(${name} PRIVATE ORBANTH_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
  # The discovered tests' properties lose list separators on their way to CTest, so only
  # one variable goes here; the test preset sets the sanitizer options.
  gtest_discover_tests(${name}
    TEST_PREFIX "${name}."
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES
      ENVIRONMENT QT_QPA_PLATFORM=offscreen
      ENVIRONMENT_MODIFICATION ORBANTH_SHARED_WORK_FILES=set:${ORBANTH_SHARED_WORK_FILES}
      FIXTURES_REQUIRED shared_work_files
      TIMEOUT 300)
endfunction()

# orbanth_long_tests(<test program> <regex>...)
# The long end-to-end cases of a test program, matched by their CTest names ("<program>.<suite>.
# <case>"), carry the label "long": the dev and clang runs leave them out, and they run in the
# release tree (ctest --preset release-long), where they take a fraction of the time. Their
# program joins the target orbanth_long_tests, which builds what that run needs. Call it in the
# folder that added the program, after it.
function(orbanth_long_tests name)
  if(NOT ORBANTH_BUILD_TESTS)
    return()
  endif()
  list(JOIN ARGN "|" pattern)
  # Read by CTest after the program's discovered cases, whose names it lists in <program>_TESTS.
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${name}_long_tests.cmake)
  file(WRITE ${script}
    "foreach(test IN LISTS ${name}_TESTS)\n"
    "  if(test MATCHES [==[${pattern}]==])\n"
    "    set_tests_properties(\"\${test}\" PROPERTIES LABELS long)\n"
    "  endif()\n"
    "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
  add_dependencies(orbanth_long_tests ${name})
endfunction()

# orbanth_folder_library(<target> [TESTS <test target>] [LIBS <targets...>] [TEST_LIBS <targets...>]
#                        [EXCLUDE <sub-folders...>])
# One static library per top-level folder, made of every .cpp below it except those in
# tests/ folders; the *_test.cpp files of every tests/ folder below it form one test program.
# EXCLUDE leaves out sub-folders that form a library of their own.
function(orbanth_folder_library target)
  cmake_parse_arguments(F "" "TESTS" "LIBS;TEST_LIBS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(dir IN LISTS F_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "^${dir}/")
  endforeach()
  set(lib_sources)
  set(test_sources)
  foreach(src IN LISTS sources)
    if(src MATCHES "(^|/)tests/")
      list(APPEND test_sources ${src})
    else()
      list(APPEND lib_sources ${src})
    endif()
  endforeach()
  if(lib_sources)
    add_library(${target} STATIC ${lib_sources})
    target_link_libraries(${target} PUBLIC ${F_LIBS})
    list(LENGTH lib_sources count)
    if(ORBANTH_PCH AND count GREATER 20)
      target_precompile_headers(${target} PRIVATE ${ORBANTH_LIBRARY_PCH})
    endif()
  else()
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE ${F_LIBS})
  endif()
  if(F_TESTS AND test_sources)
    orbanth_add_tests(${F_TESTS} SOURCES ${test_sources} LIBS ${target} ${F_TEST_LIBS})
  endif()
endfunction()
