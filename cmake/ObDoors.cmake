# One door per outside library and per class of fault: each rule below names
# what only its door may do, and ob_check_doors(<top>) fails when any other
# source of the tree does it. One idea of the tree serves every rule: every
# top folder holding sources, but build trees and hidden folders (the
# repository's own); a rule of the product leaves out tests, their helpers
# (tests, testing folders) and benchmarks, which may reach a library freely.
#
#  sqlite   Every database is opened through Database::open, which opens it
#           through the guarded file system (common/sql/GuardedVfs): the
#           engine's own open anywhere else, tests too, opens a database the
#           guard never sees.
#  libtiff  Pictures are read through one reader, which keeps the library's
#           faults and limits in one place.
#  listing  A folder is listed through common/FolderListing (ListFolder,
#           ListFolderNames, ListFolderAt), which tells a folder that could
#           not be listed from an empty one. QDir's entry lists and its
#           isEmpty/count, QDirIterator, std::filesystem's directory
#           iterators and opendir/readdir/scandir take a folder that could
#           not be read for an empty or a shorter one. Matched as written,
#           comments too; a QDir held in a variable is not followed.
#
# Called at the end of the configuration on this tree, and as a script
# (cmake -DOB_TOP=<tree> -P ObDoors.cmake); the ctest door_tests runs it on
# small trees of its own.

if(CMAKE_SCRIPT_MODE_FILE)
  cmake_policy(VERSION 3.20)
endif()

set(OB_DOOR_RULES sqlite libtiff listing)

set(OB_DOOR_sqlite_DOORS common/sql/Sqlite.cpp)
set(OB_DOOR_sqlite_SCOPE all)
set(OB_DOOR_sqlite_WAYS "sqlite3_open(16|_v2)?([^A-Za-z0-9_]|$)")
set(OB_DOOR_sqlite_TEXT "A database is opened outside Database::open (common/sql/Sqlite.cpp)")

set(OB_DOOR_libtiff_DOORS core/check/files/LibTiffPicture.cpp)
set(OB_DOOR_libtiff_SCOPE product)
set(OB_DOOR_libtiff_WAYS "#[ \t]*include[ \t]*[<\"]tiffio\\.h[>\"]")
set(OB_DOOR_libtiff_TEXT "tiffio.h is included outside its one door (core/check/files/LibTiffPicture.cpp)")

set(OB_DOOR_listing_DOORS common/FolderListing.cpp)
set(OB_DOOR_listing_SCOPE product)
set(OB_DOOR_listing_WAYS
  "entryList" "entryInfoList" "QDirIterator" "directory_iterator" "opendir" "readdir" "scandir"
  "QDir::(isEmpty|count)"
  "QDir\\(([^()\n]|\\([^()\n]*\\))*\\)[ \t]*\\.[ \t]*(isEmpty|count)[ \t]*\\(")
set(OB_DOOR_listing_TEXT
  "A folder is listed around the listing door (use ListFolder/ListFolderNames/ListFolderAt of "
  "common/FolderListing.h, which tell a folder that could not be listed from an empty one)")

# The sources of the tree below top, relative to it.
function(ob_door_sources top out)
  set(sources)
  file(GLOB entries RELATIVE ${top} ${top}/*)
  foreach(entry IN LISTS entries)
    if(NOT IS_DIRECTORY ${top}/${entry} OR entry MATCHES "^(build|\\.)" OR EXISTS ${top}/${entry}/CMakeCache.txt)
      continue()
    endif()
    file(GLOB_RECURSE found RELATIVE ${top}
      ${top}/${entry}/*.cpp ${top}/${entry}/*.cc ${top}/${entry}/*.c ${top}/${entry}/*.h ${top}/${entry}/*.hpp)
    list(APPEND sources ${found})
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# Every way of rule in the text of source, as "<source>:<line>: <what was
# written>", appended to the list named out.
function(ob_door_find_in source content rule out)
  set(found ${${out}})
  foreach(way IN LISTS OB_DOOR_${rule}_WAYS)
    set(rest "${content}")
    set(offset 0)
    string(REGEX MATCH "${way}" hit "${rest}")
    while(NOT hit STREQUAL "")
      string(FIND "${rest}" "${hit}" at)
      math(EXPR offset "${offset} + ${at}")
      string(SUBSTRING "${content}" 0 ${offset} before)
      string(REGEX MATCHALL "\n" breaks "${before}")
      list(LENGTH breaks line)
      math(EXPR line "${line} + 1")
      string(REGEX REPLACE "[ \t\n]+" " " shown "${hit}")
      string(REPLACE ";" "" shown "${shown}") # one list element
      string(STRIP "${shown}" shown)
      list(APPEND found "${source}:${line}: ${shown}")
      string(LENGTH "${hit}" length)
      math(EXPR offset "${offset} + ${length}")
      string(SUBSTRING "${content}" ${offset} -1 rest)
      string(REGEX MATCH "${way}" hit "${rest}")
    endwhile()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# The breaches of every rule in the tree below top: for each rule, the list
# <prefix>_<rule> of "<source>:<line>: <what was written>". Each file is
# read once, whole: a line holding ';' or an unpaired '[' would not stay
# one list element.
function(ob_find_door_breaches top prefix)
  ob_door_sources(${top} sources)
  foreach(rule IN LISTS OB_DOOR_RULES)
    set(found_${rule})
  endforeach()
  foreach(source IN LISTS sources)
    set(product TRUE)
    if(source MATCHES "(^|/)(tests|testing|bench)/")
      set(product FALSE)
    endif()
    set(content)
    foreach(rule IN LISTS OB_DOOR_RULES)
      if((NOT product AND OB_DOOR_${rule}_SCOPE STREQUAL "product") OR source IN_LIST OB_DOOR_${rule}_DOORS)
        continue()
      endif()
      if(NOT DEFINED content)
        file(READ ${top}/${source} content)
      endif()
      ob_door_find_in(${source} "${content}" ${rule} found_${rule})
    endforeach()
  endforeach()
  foreach(rule IN LISTS OB_DOOR_RULES)
    set(${prefix}_${rule} ${found_${rule}} PARENT_SCOPE)
  endforeach()
endfunction()

function(ob_check_doors top)
  ob_find_door_breaches(${top} breach)
  set(text)
  foreach(rule IN LISTS OB_DOOR_RULES)
    if(breach_${rule})
      list(JOIN breach_${rule} "\n  " listed)
      list(JOIN OB_DOOR_${rule}_TEXT "" what)
      string(APPEND text "${what}:\n  ${listed}\n")
    endif()
  endforeach()
  if(text)
    message(FATAL_ERROR "${text}")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE AND OB_TOP)
  ob_check_doors(${OB_TOP})
  message(STATUS "Doors: every rule holds in ${OB_TOP}")
endif()
