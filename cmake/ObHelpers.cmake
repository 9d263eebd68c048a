# The sanitizers' settings for every test of the sanitizer build: any report
# fails the test, and only the libraries outside the project named in the
# suppression files are let off. Reports go to files in one folder of the
# build, OB_SANITIZE_REPORTS, named after the test (<test>.<pid>): the
# environment reaches every process a test starts (a forked child, the
# product's programs), so a report from one whose status no test reads is
# still kept, and the pass fails on any file there (scripts/sanitizer-reports).
# The report no longer goes to stderr, but a process still ends as it did on
# one: AddressSanitizer and UBSan (halt_on_error) stop it at the first report
# with exit code 1, LeakSanitizer fails its end with 1 the same way.
set(OB_SANITIZE_REPORTS ${CMAKE_BINARY_DIR}/sanitizer-reports)
function(ob_sanitize_env out name)
  set(_supp ${CMAKE_SOURCE_DIR}/cmake/sanitizers)
  set(_log log_path=${OB_SANITIZE_REPORTS}/${name})
  set(${out}
    "ASAN_OPTIONS=detect_leaks=1:${_log}:suppressions=${_supp}/asan.supp"
    "LSAN_OPTIONS=${_log}:suppressions=${_supp}/lsan.supp:print_suppressions=0"
    "UBSAN_OPTIONS=${_log}:print_stacktrace=1:halt_on_error=1:suppressions=${_supp}/ubsan.supp"
    PARENT_SCOPE)
endfunction()
if(OB_SANITIZE)
  file(MAKE_DIRECTORY ${OB_SANITIZE_REPORTS})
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
    ob_sanitize_env(env ${name})
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT ${env})
    # The report folder is emptied before and checked after (common/tests).
    set_property(TEST ${name} APPEND PROPERTY FIXTURES_REQUIRED ob_sanitizer_reports)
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
