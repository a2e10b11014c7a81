# Shared helpers of the build.

# Adds each listed folder that has a CMakeLists.txt; folders appear as they get code.
function(orbanth_add_optional_subdirectories)
  foreach(dir IN LISTS ARGN)
    if(EXISTS ${PROJECT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${PROJECT_SOURCE_DIR}/${dir} ${PROJECT_BINARY_DIR}/${dir})
    endif()
  endforeach()
endfunction()

# orbanth_add_tests(<name> SOURCES <files...> LIBS <targets...>)
# One GoogleTest executable per folder, its cases registered one by one with CTest.
# Tests run headless and in a private drive root so they never touch the user's data.
function(orbanth_add_tests name)
  if(NOT ORBANTH_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES} ${PROJECT_SOURCE_DIR}/cmake/test_thread_cap.cpp)
  if(ORBANTH_SANITIZE)
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/sanitizer_suppressions.cpp)
  endif()
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE ORBANTH_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
  # The discovered tests' properties lose list separators on their way to CTest, so only
  # one variable goes here; the test preset sets the sanitizer options.
  gtest_discover_tests(${name}
    TEST_PREFIX "${name}."
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES
      ENVIRONMENT QT_QPA_PLATFORM=offscreen
      TIMEOUT 300)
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
  else()
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE ${F_LIBS})
  endif()
  if(F_TESTS AND test_sources)
    orbanth_add_tests(${F_TESTS} SOURCES ${test_sources} LIBS ${target} ${F_TEST_LIBS})
  endif()
endfunction()
