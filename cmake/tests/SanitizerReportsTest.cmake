# The sanitizer pass's report step (scripts/sanitizer-reports) on reports
# that a forked child writes while its parent ends well, as a test that never
# reads its child's status does: an over-read, an undefined behaviour and a
# leak of a child ending through EndChild each leave a report file in the
# folder log_path names, and the step fails naming it; a child that does
# nothing wrong leaves the folder empty, and the step passes. Only the
# sanitizer build registers it; it writes its reports into its own folders,
# never the pass's.
# cmake -DOB_TOP=<source folder> -DOB_PROBE=<ob_report_probe> -DOB_WORK=<scratch folder>
#       -P SanitizerReportsTest.cmake

cmake_minimum_required(VERSION 3.25)
set(failures)
file(REMOVE_RECURSE ${OB_WORK})

# mode, the child's exit code, the text its report holds ("" for none)
set(cases
  "overread|1|ERROR: AddressSanitizer: heap-buffer-overflow"
  "undefined|1|runtime error: signed integer overflow"
  "leak|23|ERROR: LeakSanitizer: detected memory leaks"
  "clean|0|")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 mode)
  list(GET fields 1 code)
  list(GET fields 2 text)
  set(folder ${OB_WORK}/${mode})
  file(MAKE_DIRECTORY ${folder})
  set(log log_path=${folder}/probe)
  set(ENV{ASAN_OPTIONS} "detect_leaks=1:${log}")
  set(ENV{LSAN_OPTIONS} "${log}")
  set(ENV{UBSAN_OPTIONS} "${log}:print_stacktrace=1:halt_on_error=1")
  execute_process(COMMAND ${OB_PROBE} ${mode} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    list(APPEND failures "${mode}: the parent ended with ${rc}, not 0: ${err}")
  endif()
  if(NOT out MATCHES "child exit ${code}\n")
    list(APPEND failures "${mode}: the child did not end with ${code}: ${out}")
  endif()
  if(NOT err STREQUAL "")
    list(APPEND failures "${mode}: a report went to stderr, not to the folder: ${err}")
  endif()
  file(GLOB reports ${folder}/*)
  list(LENGTH reports count)
  if(text STREQUAL "")
    set(want_rc 0)
    if(NOT count EQUAL 0)
      list(APPEND failures "${mode}: reports where none was due: ${reports}")
    endif()
  else()
    set(want_rc 1)
    if(NOT count EQUAL 1)
      list(APPEND failures "${mode}: ${count} report files, not 1: ${reports}")
    else()
      file(READ ${reports} report)
      string(FIND "${report}" "${text}" at)
      if(at LESS 0)
        list(APPEND failures "${mode}: the report does not say '${text}': ${report}")
      endif()
    endif()
  endif()

  unset(ENV{ASAN_OPTIONS})
  unset(ENV{LSAN_OPTIONS})
  unset(ENV{UBSAN_OPTIONS})
  execute_process(COMMAND bash ${OB_TOP}/scripts/sanitizer-reports ${folder}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL want_rc)
    list(APPEND failures "${mode}: the report step ended with ${rc}, not ${want_rc}: ${out}${err}")
  endif()
  foreach(report IN LISTS reports)
    string(FIND "${err}" "  ${report}\n" at)
    if(at LESS 0)
      list(APPEND failures "${mode}: the report step does not name ${report}: ${err}")
    endif()
  endforeach()
endforeach()

# A folder that is not there is no empty one: the step fails.
execute_process(COMMAND bash ${OB_TOP}/scripts/sanitizer-reports ${OB_WORK}/missing
  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
if(rc EQUAL 0)
  list(APPEND failures "a missing folder passed the report step")
endif()

if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "${text}")
endif()
