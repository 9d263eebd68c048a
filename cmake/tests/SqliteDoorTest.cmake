# The door check passes over the tree as it is and finds each way around
# the door in a small tree that holds them.
# cmake -DOB_TOP=<source folder> -DOB_WORK=<scratch folder> -P SqliteDoorTest.cmake

include(${OB_TOP}/cmake/ObSqliteDoor.cmake)

set(failures)
ob_find_sqlite_door_breaches(${OB_TOP} breaches)
if(breaches)
  list(APPEND failures "the tree opens a database outside the door: ${breaches}")
endif()

file(REMOVE_RECURSE ${OB_WORK})
file(WRITE ${OB_WORK}/common/sql/Sqlite.cpp "int a = sqlite3_open_v2(p, &db, f, v);\n")
file(WRITE ${OB_WORK}/core/a.cpp "// fine\nsqlite3_open(p, &db);\n")
file(WRITE ${OB_WORK}/desk/tests/b.h "auto open = sqlite3_open_v2;\nsqlite3_open16 (p, &db);\nsqlite3_open_v3_x(p);\n")
file(WRITE ${OB_WORK}/build/c.cpp "sqlite3_open(p, &db);\n")
ob_find_sqlite_door_breaches(${OB_WORK} found)
set(expected "core/a.cpp:2;desk/tests/b.h:1;desk/tests/b.h:2")
if(NOT found STREQUAL expected)
  list(APPEND failures "found '${found}', expected '${expected}'")
endif()

if(failures)
  string(REPLACE ";" "\n" text "${failures}")
  message(FATAL_ERROR "${text}")
endif()
