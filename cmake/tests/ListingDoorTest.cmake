# Runs the listing door check on small trees laid out like this one: a tree
# that lists only through the door passes, and each way around it, in each
# kind of folder the check guards, fails naming the file and the way.
# cmake -DOB_TOP=<source folder> -DOB_WORK=<scratch folder> -P ListingDoorTest.cmake

file(REMOVE_RECURSE ${OB_WORK})

set(failures)
# case(<name> <file below the tree> <its text> <accepted|refused> <expected text>)
function(case name file text result expected)
  set(tree ${OB_WORK}/${name})
  # Every tree has a sound file, and a test that lists as it likes.
  file(WRITE ${tree}/core/photo/Sound.cpp "const auto names = ob::ListFolderNames(folder, &error);\n")
  file(WRITE ${tree}/xmlio_c/photo/tests/FixtureTest.cpp "QDir(folder).entryList();\n")
  if(file)
    file(WRITE ${tree}/${file} "${text}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -DOB_TOP=${tree} -P ${OB_TOP}/cmake/ObListingDoor.cmake
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(result STREQUAL "accepted")
    if(NOT rc EQUAL 0)
      set(failures "${failures}\n${name}: refused a tree that lists through the door:\n${err}" PARENT_SCOPE)
    endif()
  elseif(rc EQUAL 0)
    set(failures "${failures}\n${name}: accepted a listing around the door" PARENT_SCOPE)
  elseif(NOT err MATCHES "${expected}")
    set(failures "${failures}\n${name}: refused without naming the file and the way:\n${err}" PARENT_SCOPE)
  endif()
endfunction()

case(sound "" "" accepted "")
case(outside_guard desk/shell/Backup.cpp "QDirIterator it(from);\n" accepted "")
case(entry_list xmlio_c/photo/ListData.cpp "int a;\nconst QStringList l = QDir(f).entryList();\n" refused
     "xmlio_c/photo/ListData.cpp:2: entryList")
# Lines holding ';' or an unpaired '[' are read as they stand.
case(brackets core/staging/Odd.cpp "char a[4]; int b;\nx = y[2;\n\nQDir(f).entryList(); // [\n" refused
     "core/staging/Odd.cpp:4: entryList")
case(entry_info_list xmlio_c/shared/Leftovers.cpp "QDir(f).entryInfoList({}, QDir::Files);\n" refused
     "xmlio_c/shared/Leftovers.cpp:1: entryInfoList")
case(dir_iterator xmlio_c/export/ui/Pick.cpp "QDirIterator it(f);\n" refused "xmlio_c/export/ui/Pick.cpp:1: QDirIterator")
case(filesystem core/staging/Walk.cpp "for (auto& e : std::filesystem::recursive_directory_iterator(p)) {}\n" refused
     "core/staging/Walk.cpp:1: directory_iterator")
case(opendir core/photo/Names.h "DIR* d = opendir(p);\n" refused "core/photo/Names.h:1: opendir")
case(fdopendir xmlio_c/import/Media.cpp "DIR* d = ::fdopendir(fd);\n" refused "xmlio_c/import/Media.cpp:1: opendir")
case(readdir xmlio_c/import/Media2.cpp "while (readdir(d)) {}\n" refused "xmlio_c/import/Media2.cpp:1: readdir")
case(scandir core/staging/Scan.cpp "scandir(p, &list, nullptr, alphasort);\n" refused "core/staging/Scan.cpp:1: scandir")
case(sorted_entries xmlio_c/export/records/Drawing.cpp "SortedEntries(folder, QDir::Files);\n" refused
     "xmlio_c/export/records/Drawing.cpp:1: SortedEntries")

if(failures)
  message(FATAL_ERROR "Listing door cases failed:${failures}")
endif()
message(STATUS "Listing door: a tree that lists through the door passes, each way around it fails")
