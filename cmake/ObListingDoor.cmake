# ob_check_listing_door(<top>): fails when a source file of the folders that
# read a user's or a run's folders (the imports, the photo and staging code,
# the export) lists a folder any other way than through the one listing door
# (common/FolderListing: ListFolderAt, ListFolder, ListFolderNames). Every
# other way -- QDir's entry lists, QDirIterator, std::filesystem's directory
# iterators, opendir/readdir/scandir, and common's SortedEntries, which lists
# through QDir -- takes a folder that could not be read for an empty or a
# shorter one. Tests (a tests or testing folder) may list as they like.
#
# Called at the end of the configuration on this tree; the ctest
# listing_door_tests runs it on small trees of its own.

set(OB_LISTING_DOOR_FOLDERS core/photo core/staging xmlio_c/import xmlio_c/photo xmlio_c/shared xmlio_c/export)
set(OB_LISTING_DOOR_WAYS
  "entryList" "entryInfoList" "QDirIterator" "directory_iterator" "opendir" "readdir" "scandir" "SortedEntries")

function(ob_find_listings_around_door top out)
  set(found)
  foreach(folder IN LISTS OB_LISTING_DOOR_FOLDERS)
    file(GLOB_RECURSE sources RELATIVE ${top}
      ${top}/${folder}/*.cpp ${top}/${folder}/*.h ${top}/${folder}/*.hpp ${top}/${folder}/*.cc)
    foreach(source IN LISTS sources)
      if(source MATCHES "(^|/)(tests|testing)/")
        continue()
      endif()
      # Read whole: a line holding ';' or an unpaired '[' would not stay one
      # list element.
      file(READ ${top}/${source} content)
      foreach(way IN LISTS OB_LISTING_DOOR_WAYS)
        set(rest "${content}")
        set(offset 0)
        string(FIND "${rest}" "${way}" at)
        while(at GREATER -1)
          math(EXPR offset "${offset} + ${at}")
          string(SUBSTRING "${content}" 0 ${offset} before)
          string(REGEX MATCHALL "\n" breaks "${before}")
          list(LENGTH breaks line)
          math(EXPR line "${line} + 1")
          list(APPEND found "${source}:${line}: ${way}")
          string(LENGTH "${way}" length)
          math(EXPR offset "${offset} + ${length}")
          string(SUBSTRING "${content}" ${offset} -1 rest)
          string(FIND "${rest}" "${way}" at)
        endwhile()
      endforeach()
    endforeach()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(ob_check_listing_door top)
  ob_find_listings_around_door(${top} found)
  if(found)
    list(JOIN found "\n  " text)
    message(FATAL_ERROR "A folder is listed around the listing door (use ListFolder/ListFolderNames/ListFolderAt of "
                        "common/FolderListing.h, which tell a folder that could not be listed from an empty one):\n  ${text}")
  endif()
endfunction()

# As a script: cmake -DOB_TOP=<tree> -P ObListingDoor.cmake
if(CMAKE_SCRIPT_MODE_FILE AND OB_TOP)
  ob_check_listing_door(${OB_TOP})
  message(STATUS "Listing door: no folder of ${OB_TOP} is listed around it")
endif()
