# One door per outside library and per class of fault: each rule below names
# what only its door may do, and ob_check_doors(<top>) fails when any other
# source of the tree does it. One idea of the tree serves every rule: the
# product's top folders, each a folder that adds itself to the build (it
# holds a CMakeLists.txt; a build tree, which holds a CMakeCache.txt, and a
# hidden folder never count), and every C and C++ source or header below
# them; a rule of the product leaves out tests, their helpers (tests,
# testing folders) and benchmarks, which may reach a library freely.
#
#  sqlite     Every database is opened through Database::open, which opens
#             it through the guarded file system (common/sql/GuardedVfs):
#             the engine's own open anywhere else, tests too, opens a
#             database the guard never sees.
#  libtiff    Pictures are read through one reader, which keeps the
#             library's faults and limits in one place.
#  listing    A folder is listed through common/FolderListing (ListFolder,
#             ListFolderNames, ListFolderAt), which tells a folder that could
#             not be listed from an empty one. QDir's entry lists and its
#             isEmpty/count, QDirIterator, QDirListing, std::filesystem's
#             directory iterators, opendir/readdir/scandir, glob, ftw/nftw,
#             fts_open and the getdents calls take a folder that could not
#             be read for an empty or a shorter one. Matched as written,
#             comments too; isEmpty/count are followed on a QDir made in
#             place and on every name the file declares a QDir (by textual
#             declaration, "QDir name", "QDir& name", "auto name = QDir(").
#  filemodel  QFileSystemModel reads folders on its own thread and shows an
#             unreadable one as empty: it may only serve what decides
#             nothing, the file dialog's column widths
#             (common/ui/FileDialogColumns.cpp).
#  noreplace  A name is taken only while nothing stands there through
#             common/NoReplace (RenameNoReplace), which works on every file
#             system: the kernel's no-replace flag alone is refused on NFS
#             and FUSE mounts (EINVAL), tests too.
#
# Called at the end of the configuration on this tree, and as a script
# (cmake -DOB_TOP=<tree> -P ObDoors.cmake); the ctest door_tests runs it on
# small trees of its own.

if(CMAKE_SCRIPT_MODE_FILE)
  cmake_policy(VERSION 3.20)
endif()

set(OB_DOOR_RULES sqlite libtiff listing filemodel noreplace)

# A name as a whole word: what stands before it is no part of a name.
set(OB_DOOR_WORD "(^|[^A-Za-z0-9_])")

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
  "entryList" "entryInfoList" "QDirIterator" "QDirListing" "directory_iterator" "opendir" "readdir" "scandir"
  "fts_open" "getdents"
  "${OB_DOOR_WORD}glob(64)?[ \t]*\\(" "${OB_DOOR_WORD}n?ftw(64)?[ \t]*\\("
  "QDir::(isEmpty|count)"
  "QDir\\(([^()\n]|\\([^()\n]*\\))*\\)[ \t]*\\.[ \t]*(isEmpty|count)[ \t]*\\(")
# The names a file declares of this class, and the calls refused on them.
set(OB_DOOR_listing_HELD QDir)
set(OB_DOOR_listing_HELD_CALLS "isEmpty|count")
set(OB_DOOR_listing_TEXT
  "A folder is listed around the listing door (use ListFolder/ListFolderNames/ListFolderAt of "
  "common/FolderListing.h, which tell a folder that could not be listed from an empty one)")

set(OB_DOOR_filemodel_DOORS common/ui/FileDialogColumns.cpp)
set(OB_DOOR_filemodel_SCOPE product)
set(OB_DOOR_filemodel_WAYS "QFileSystemModel")
set(OB_DOOR_filemodel_TEXT
  "A folder is read through QFileSystemModel, which shows one that could not be read as empty "
  "(allowed only for the file dialog's column widths, common/ui/FileDialogColumns.cpp)")

set(OB_DOOR_noreplace_DOORS common/NoReplace.cpp)
set(OB_DOOR_noreplace_SCOPE all)
set(OB_DOOR_noreplace_WAYS "renameat2" "RENAME_NOREPLACE")
set(OB_DOOR_noreplace_TEXT
  "A rename that must not replace is made around RenameNoReplace (common/NoReplace.h), "
  "which also works where a file system refuses the kernel's no-replace flag")

# The extensions of C and C++ sources and headers.
set(OB_DOOR_EXTENSIONS c cc cpp cxx h hh hpp hxx inl ipp tcc)

# The product's top folders below top: those that add themselves to the
# build, hidden folders and build trees apart.
function(ob_door_top_folders top out)
  set(kept)
  file(GLOB entries RELATIVE ${top} ${top}/*)
  foreach(entry IN LISTS entries)
    if(IS_DIRECTORY ${top}/${entry} AND NOT entry MATCHES "^\\." AND EXISTS ${top}/${entry}/CMakeLists.txt
       AND NOT EXISTS ${top}/${entry}/CMakeCache.txt)
      list(APPEND kept ${entry})
    endif()
  endforeach()
  set(${out} ${kept} PARENT_SCOPE)
endfunction()

# The sources of the tree below top, relative to it.
function(ob_door_sources top out)
  set(sources)
  ob_door_top_folders(${top} folders)
  foreach(entry IN LISTS folders)
    set(patterns)
    foreach(extension IN LISTS OB_DOOR_EXTENSIONS)
      list(APPEND patterns ${top}/${entry}/*.${extension})
    endforeach()
    file(GLOB_RECURSE found RELATIVE ${top} ${patterns})
    list(APPEND sources ${found})
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# The ways of rule for one file's text: its own, and for a rule that follows
# a class's variables (<rule>_HELD), the refused calls on every name content
# declares of that class.
function(ob_door_ways_for content rule out)
  set(ways ${OB_DOOR_${rule}_WAYS})
  if(DEFINED OB_DOOR_${rule}_HELD)
    set(class ${OB_DOOR_${rule}_HELD})
    string(REGEX MATCHALL "${OB_DOOR_WORD}${class}[ \t]*[&*]?[ \t]+[A-Za-z_][A-Za-z0-9_]*" declared "${content}")
    string(REGEX MATCHALL "${OB_DOOR_WORD}auto[ \t]*[&*]?[ \t]+[A-Za-z_][A-Za-z0-9_]*[ \t]*=[ \t]*${class}[ \t]*\\("
      made "${content}")
    set(names)
    foreach(hit IN LISTS declared made)
      string(REGEX REPLACE "^[^A-Za-z_]*(${class}|auto)[ \t]*[&*]?[ \t]+" "" name "${hit}")
      string(REGEX REPLACE "[^A-Za-z0-9_].*$" "" name "${name}")
      if(NOT name STREQUAL "" AND NOT name STREQUAL "const")
        list(APPEND names ${name})
      endif()
    endforeach()
    list(REMOVE_DUPLICATES names)
    foreach(name IN LISTS names)
      list(APPEND ways "${OB_DOOR_WORD}${name}[ \t]*(\\.|->)[ \t]*(${OB_DOOR_${rule}_HELD_CALLS})[ \t]*\\(")
    endforeach()
  endif()
  set(${out} ${ways} PARENT_SCOPE)
endfunction()

# Every way of rule in the text of source, as "<source>:<line>: <what was
# written>", appended to the list named out. What a way matched before a
# name (the mark of a whole word) is not shown, nor counted in the line.
function(ob_door_find_in source content rule out)
  set(found ${${out}})
  ob_door_ways_for("${content}" ${rule} ways)
  foreach(way IN LISTS ways)
    set(rest "${content}")
    set(offset 0)
    string(REGEX MATCH "${way}" hit "${rest}")
    while(NOT hit STREQUAL "")
      string(FIND "${rest}" "${hit}" at)
      string(LENGTH "${hit}" length)
      string(REGEX MATCH "^[^A-Za-z0-9_#]+" lead "${hit}")
      string(LENGTH "${lead}" skipped)
      math(EXPR start "${offset} + ${at} + ${skipped}")
      string(SUBSTRING "${content}" 0 ${start} before)
      string(REGEX MATCHALL "\n" breaks "${before}")
      list(LENGTH breaks line)
      math(EXPR line "${line} + 1")
      string(SUBSTRING "${hit}" ${skipped} -1 shown)
      string(REGEX REPLACE "[ \t\n]+" " " shown "${shown}")
      string(REPLACE ";" "" shown "${shown}") # one list element
      string(STRIP "${shown}" shown)
      list(APPEND found "${source}:${line}: ${shown}")
      math(EXPR offset "${offset} + ${at} + ${length}")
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
