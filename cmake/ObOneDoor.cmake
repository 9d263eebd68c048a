# ob_check_one_door(header door...): fails the configuration when a source of
# the program other than the door files includes header. An outside library
# reached from one place keeps its faults and limits in one place; tests and
# their helpers (tests, testing folders) and benchmarks may reach it freely.
function(ob_check_one_door header)
  set(doors ${ARGN})
  file(GLOB_RECURSE sources RELATIVE ${CMAKE_SOURCE_DIR} CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/*.cpp ${CMAKE_SOURCE_DIR}/*.h)
  string(REPLACE "." "\\." pattern "${header}")
  foreach(source IN LISTS sources)
    if(source MATCHES "(^|/)(tests|testing|build[^/]*|bench)/" OR source IN_LIST doors)
      continue()
    endif()
    file(STRINGS ${CMAKE_SOURCE_DIR}/${source} hits REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]${pattern}[>\"]")
    if(hits)
      message(FATAL_ERROR "${source} includes ${header}: only ${doors} may (the one door to that library)")
    endif()
  endforeach()
endfunction()
