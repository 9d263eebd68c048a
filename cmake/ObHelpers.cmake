# The sanitizers' settings for every test of the sanitizer build: any report
# fails the test, and only the libraries outside the project named in the
# suppression files are let off.
set(OB_SANITIZE_ENV "")
if(OB_SANITIZE)
  set(_supp ${CMAKE_SOURCE_DIR}/cmake/sanitizers)
  set(OB_SANITIZE_ENV
    "ASAN_OPTIONS=detect_leaks=1:suppressions=${_supp}/asan.supp"
    "LSAN_OPTIONS=suppressions=${_supp}/lsan.supp:print_suppressions=0"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:suppressions=${_supp}/ubsan.supp")
endif()

# ob_add_test(<name> [GUI] SOURCES ... LIBS ...)
# One GoogleTest executable per tests folder. Every test runs with its own
# configuration and data folders so that it never touches a user's settings,
# and with the staged installation as the application folder.
function(ob_add_test name)
  cmake_parse_arguments(T "GUI" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  if(T_GUI)
    target_link_libraries(${name} PRIVATE ${T_LIBS} obtestmain_gui GTest::gtest)
  else()
    target_link_libraries(${name} PRIVATE ${T_LIBS} obtestmain GTest::gtest)
  endif()
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "OB_APP_DIR=${OB_APP_DIR};QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8"
    TIMEOUT 600)
  if(OB_SANITIZE)
    # A test runs two to three times slower under the sanitizers.
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT ${OB_SANITIZE_ENV})
    set_tests_properties(${name} PROPERTIES TIMEOUT 1500)
  endif()
endfunction()

# ob_test_tree_paths(<target> <MACRO> <path> [<MACRO> <path> ...])
# Gives a test the folders or files of the tree it reads or writes beside its
# build (fixtures, golden files, renders) as macros that name each relative
# to the folder of the test executables; ob::test::TreePath
# (common/testing/TreePath.h) makes it whole at run time. No compile line
# then holds the folder of the clone, and a clone in another folder compiles
# from the compiler cache of the first.
function(ob_test_tree_paths target)
  set(definitions)
  while(ARGN)
    list(POP_FRONT ARGN macro path)
    file(RELATIVE_PATH relative ${CMAKE_BINARY_DIR}/tests ${path})
    list(APPEND definitions "${macro}=\"${relative}\"")
  endwhile()
  target_compile_definitions(${target} PRIVATE ${definitions})
endfunction()
