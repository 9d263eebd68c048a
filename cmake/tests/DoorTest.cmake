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
  if(ARGC GREATER 2)
    string(APPEND text "${ARGV2}") # a second line of text
  endif()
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
# The ways the listing door was passed by before: a C glob, a tree walk, a
# QDir held in a variable, a header of inline parts, and a product folder
# whose name a build tree's might have.
plant(xmlio_c/export/Glob.cpp "glob_t g;\nif (::glob(pattern, 0, nullptr, &g) == 0) {}\nint global = globals(); globfree(&g);\n")
plant(core/Walk.cxx "int a;\nnftw(path, visit, 16, FTW_PHYS);\nftw (path, visit, 4); left(x);\n")
plant(desk/dialogs/Held.cpp
  "QDir d(folder);\nif (d.isEmpty()) {}\nconst QDir& other = d;\nint n = other . count();\nQDir* p = &d; p->count();\n"
  "QString s; if (s.isEmpty() || bad.count()) {}\nauto made = QDir(x);\nmade.isEmpty();\n")
plant(photoed/Detail.inl "QDirIterator it(f);\n")
plant(buildinfo/Info.cpp "DIR* d = opendir(p);\n")
plant(verify/engine/Odd.hpp "fts_open(paths, 0, nullptr);\nfor (const auto& e : QDirListing(p)) {}\nsyscall(SYS_getdents64, fd, b, n);\n")
plant(notes/Sketch.cpp "DIR* d = opendir(p);\n")
# The file model only where it decides nothing; listings there are still refused.
plant(common/ui/FileDialogColumns.cpp "auto* model = dialog.findChild<QFileSystemModel*>();\nQDir(f).entryList();\n")
plant(desk/dialogs/Model.cpp "auto* m = new QFileSystemModel;\n")
plant(common/ui/tests/Probe.cpp "QFileSystemModel model;\n")
# The no-replace rename only in its door, tests included.
plant(common/NoReplace.cpp "renameat2(a, b, c, d, RENAME_NOREPLACE);\n")
plant(core/staging/Move.cpp "int a;\nif (::renameat2(a, b, c, d, RENAME_NOREPLACE) != 0) {}\n")
plant(common/tests/RenameTest.cpp "renameat2(a, b, c, d, 1);\n")
file(WRITE ${planted}/build-debug/CMakeCache.txt "")
# Top folders count when they add themselves to the build; a build tree
# does not even when it holds a CMakeLists.txt.
foreach(top common core desk xmlio_c verify photoed mgmtinfo bench buildinfo build-debug)
  file(WRITE ${planted}/${top}/CMakeLists.txt "")
endforeach()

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
  "xmlio_c/photo/ListData.cpp:2: entryList"
  "xmlio_c/export/Glob.cpp:2: glob("
  "core/Walk.cxx:2: nftw(" "core/Walk.cxx:3: ftw ("
  "desk/dialogs/Held.cpp:2: d.isEmpty(" "desk/dialogs/Held.cpp:4: other . count("
  "desk/dialogs/Held.cpp:5: p->count(" "desk/dialogs/Held.cpp:8: made.isEmpty("
  "photoed/Detail.inl:1: QDirIterator"
  "buildinfo/Info.cpp:1: opendir"
  "verify/engine/Odd.hpp:1: fts_open" "verify/engine/Odd.hpp:2: QDirListing" "verify/engine/Odd.hpp:3: getdents"
  "common/ui/FileDialogColumns.cpp:2: entryList")
set(expected_filemodel "desk/dialogs/Model.cpp:1: QFileSystemModel")
set(expected_noreplace
  "core/staging/Move.cpp:2: renameat2" "core/staging/Move.cpp:2: RENAME_NOREPLACE"
  "common/tests/RenameTest.cpp:1: renameat2")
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
              "listed around the listing door" "desk/shell/Backup.cpp:1: QDirIterator"
              "buildinfo/Info.cpp:1: opendir" "through QFileSystemModel" "desk/dialogs/Model.cpp:1"
              "around RenameNoReplace" "core/staging/Move.cpp:2: renameat2")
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
