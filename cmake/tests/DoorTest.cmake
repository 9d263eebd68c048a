# The door check passes over the tree as it is, finds each way around each
# door in small trees that hold them (naming the file, the line and what was
# written), leaves the doors themselves, tests and benchmarks where a rule
# lets them, and fails the configuration on a planted call.
# cmake -DOB_TOP=<source folder> -DOB_WORK=<scratch folder> -P DoorTest.cmake

include(${OB_TOP}/cmake/ObDoors.cmake)

set(failures)
ob_find_door_breaches(${OB_TOP} tree)
foreach(rule IN LISTS OB_DOOR_RULES)
  if(tree_${rule})
    list(APPEND failures "the tree goes around the ${rule} door: ${tree_${rule}}")
  endif()
endforeach()

file(REMOVE_RECURSE ${OB_WORK})
set(planted ${OB_WORK}/planted)
function(plant file text)
  file(WRITE ${planted}/${file} "${text}")
endfunction()
plant(common/sql/Sqlite.cpp "int a = sqlite3_open_v2(p, &db, f, v);\n")
plant(core/a.cpp "// fine\nsqlite3_open(p, &db);\n")
plant(desk/tests/b.h "auto open = sqlite3_open_v2;\nsqlite3_open16 (p, &db);\nsqlite3_open_v3_x(p);\n")
plant(build/c.cpp "sqlite3_open(p, &db); QDir(f).entryList();\n")
plant(build-debug/c.cpp "QDir(f).entryList();\n")
plant(.git/c.cpp "QDir(f).entryList();\n")
plant(core/check/files/LibTiffPicture.cpp "#include <tiffio.h>\n")
plant(core/check/tests/TiffTest.cpp "#include <tiffio.h>\n")
plant(xmlio_c/photo/Tiff.cpp "int a;\n  #  include \"tiffio.h\"\n")
plant(common/FolderListing.cpp "DIR* d = ::fdopendir(fd);\nwhile (readdir(d)) {}\n")
plant(common/Sound.cpp "const auto names = ob::ListFolderNames(folder, &error); if (x.isEmpty()) {}\n")
plant(xmlio_c/photo/tests/FixtureTest.cpp "QDir(folder).entryList();\n")
plant(core/testing/Helper.h "QDirIterator it(f);\n")
plant(bench/Walk.cpp "for (auto& e : std::filesystem::directory_iterator(p)) {}\n")
plant(desk/shell/Backup.cpp "QDirIterator it(from);\n")
plant(xmlio_c/photo/ListData.cpp "int a;\nconst QStringList l = QDir(f).entryList();\n")
plant(core/staging/Odd.cpp "char a[4]; int b;\nx = y[2;\n\nQDir(f).entryInfoList(); // [\n")
plant(verify/engine/Walk.cpp "for (auto& e : std::filesystem::recursive_directory_iterator(p)) {}\n")
plant(common/Names.h "DIR* d = opendir(p);\nscandir(p, &list, nullptr, alphasort);\n")
plant(desk/dialogs/Empty.cpp "if (QDir(folder).isEmpty()) {}\nint n = QDir(dir.path()).count ();\n")
plant(photoed/Member.cpp "auto f = &QDir::isEmpty;\nauto g = QDir::count;\n")
plant(mgmtinfo/Fine.cpp "QString p = QDir(folder).filePath(name); if (p.isEmpty() || QDir(a).exists()) {}\n")
file(WRITE ${planted}/build-debug/CMakeCache.txt "")

ob_find_door_breaches(${planted} found)
set(expected_sqlite
  "core/a.cpp:2: sqlite3_open(" "desk/tests/b.h:1: sqlite3_open_v2" "desk/tests/b.h:2: sqlite3_open16")
set(expected_libtiff "xmlio_c/photo/Tiff.cpp:2: # include \"tiffio.h\"")
set(expected_listing
  "common/Names.h:1: opendir" "common/Names.h:2: scandir"
  "core/staging/Odd.cpp:4: entryInfoList"
  "desk/dialogs/Empty.cpp:1: QDir(folder).isEmpty("
  "desk/dialogs/Empty.cpp:2: QDir(dir.path()).count ("
  "desk/shell/Backup.cpp:1: QDirIterator"
  "photoed/Member.cpp:1: QDir::isEmpty" "photoed/Member.cpp:2: QDir::count"
  "verify/engine/Walk.cpp:1: directory_iterator"
  "xmlio_c/photo/ListData.cpp:2: entryList")
foreach(rule IN LISTS OB_DOOR_RULES)
  list(SORT found_${rule})
  list(SORT expected_${rule})
  if(NOT "${found_${rule}}" STREQUAL "${expected_${rule}}")
    list(APPEND failures "${rule}: found '${found_${rule}}', expected '${expected_${rule}}'")
  endif()
endforeach()

# The check itself refuses the planted tree, naming a breach of each rule.
execute_process(COMMAND ${CMAKE_COMMAND} -DOB_TOP=${planted} -P ${OB_TOP}/cmake/ObDoors.cmake
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 0)
  list(APPEND failures "the check accepted the planted tree")
endif()
foreach(told "Database::open" "core/a.cpp:2" "tiffio.h is included" "xmlio_c/photo/Tiff.cpp:2"
              "listed around the listing door" "desk/shell/Backup.cpp:1: QDirIterator")
  string(FIND "${err}" "${told}" at)
  if(at EQUAL -1)
    list(APPEND failures "the refusal does not say '${told}':\n${err}")
  endif()
endforeach()

if(failures)
  string(REPLACE ";" "\n" text "${failures}")
  message(FATAL_ERROR "${text}")
endif()
message(STATUS "Doors: the tree keeps every door, and each way around one is refused")
