# Every database is opened through Database::open (common/sql/Sqlite.cpp),
# which opens it through the guarded file system (common/sql/GuardedVfs):
# a call of the engine's own open anywhere else would open a database the
# guard never sees. ob_find_sqlite_door_breaches(<top> <out>) lists, as
# "<file>:<line>", every source under top that calls one outside that door.

set(OB_SQLITE_DOOR common/sql/Sqlite.cpp)

function(ob_find_sqlite_door_breaches top out)
  set(breaches)
  file(GLOB entries RELATIVE ${top} ${top}/*)
  foreach(entry IN LISTS entries)
    # Build folders and hidden ones (the repository's own) hold no sources.
    if(NOT IS_DIRECTORY ${top}/${entry} OR entry MATCHES "^(build|\\.)" OR EXISTS ${top}/${entry}/CMakeCache.txt)
      continue()
    endif()
    file(GLOB_RECURSE sources RELATIVE ${top}
      ${top}/${entry}/*.cpp ${top}/${entry}/*.cc ${top}/${entry}/*.c ${top}/${entry}/*.h ${top}/${entry}/*.hpp)
    foreach(source IN LISTS sources)
      if(source STREQUAL OB_SQLITE_DOOR)
        continue()
      endif()
      file(STRINGS ${top}/${source} lines REGEX "sqlite3_open")
      if(NOT lines)
        continue()
      endif()
      file(STRINGS ${top}/${source} all)
      set(number 0)
      foreach(line IN LISTS all)
        math(EXPR number "${number} + 1")
        if(line MATCHES "sqlite3_open(16|_v2)?([^A-Za-z0-9_]|$)")
          list(APPEND breaches "${source}:${number}")
        endif()
      endforeach()
    endforeach()
  endforeach()
  set(${out} ${breaches} PARENT_SCOPE)
endfunction()

function(ob_check_sqlite_door)
  ob_find_sqlite_door_breaches(${CMAKE_SOURCE_DIR} breaches)
  if(breaches)
    string(REPLACE ";" "\n  " listed "${breaches}")
    message(FATAL_ERROR "A database is opened outside Database::open (${OB_SQLITE_DOOR}):\n  ${listed}")
  endif()
endfunction()
