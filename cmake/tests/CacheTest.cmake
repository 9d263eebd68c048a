# The compiler cache serves a clone of the tree in another folder: two copies
# of the tree in folders of different names and lengths, the common library
# built in each with one empty cache of the test's own, and at least 90 % of
# the second copy's compilations come from the cache. The cache settings are
# only those the configuration gives the compiler launcher; this test sets
# none of its own.
# cmake -DOB_TOP=<source folder> -DOB_WORK=<scratch folder> -DOB_GENERATOR=<generator>
#   -DOB_MAKE_PROGRAM=<make program> -DOB_BUILD_TYPE=<build type> -P CacheTest.cmake

find_program(CCACHE_PROGRAM ccache)
if(NOT CCACHE_PROGRAM)
  message(FATAL_ERROR "ccache is not installed (scripts/setup installs it): the build has no compiler cache")
endif()

file(REMOVE_RECURSE ${OB_WORK})
set(ENV{CCACHE_DIR} ${OB_WORK}/cache)
# What the calling shell may have set for its own cache stays out of this one.
foreach(variable CCACHE_DISABLE CCACHE_RECACHE CCACHE_READONLY CCACHE_BASEDIR CCACHE_NOHASHDIR
    CCACHE_CONFIGPATH CCACHE_PREFIX)
  unset(ENV{${variable}})
endforeach()
file(MAKE_DIRECTORY $ENV{CCACHE_DIR})

# The tree as it is (changes not yet committed too), less its build trees
# (a folder that holds a CMakeCache.txt) and hidden folders.
file(GLOB entries RELATIVE ${OB_TOP} ${OB_TOP}/*)
function(copy_tree destination)
  file(MAKE_DIRECTORY ${destination})
  foreach(entry IN LISTS entries)
    if(entry MATCHES "^\\." OR EXISTS ${OB_TOP}/${entry}/CMakeCache.txt)
      continue()
    endif()
    file(COPY ${OB_TOP}/${entry} DESTINATION ${destination})
  endforeach()
endfunction()

function(build_common_library tree)
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${tree} -B ${tree}/build -G ${OB_GENERATOR}
      -DCMAKE_MAKE_PROGRAM=${OB_MAKE_PROGRAM} -DCMAKE_BUILD_TYPE=${OB_BUILD_TYPE}
      -DOB_WERROR=ON -DOB_SANITIZE=OFF
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "configuring ${tree} failed:\n${output}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${tree}/build --target obcommon -j 2
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "building the common library in ${tree} failed:\n${output}")
  endif()
endfunction()

# ccache --print-stats gives one "name<TAB>count" a line.
function(cache_counts hits_var misses_var)
  execute_process(COMMAND ${CCACHE_PROGRAM} --print-stats OUTPUT_VARIABLE stats RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "ccache --print-stats failed")
  endif()
  set(hits 0)
  set(misses 0)
  foreach(name direct_cache_hit preprocessed_cache_hit cache_miss)
    set(${name} 0)
    if(stats MATCHES "(^|\n)${name}\t([0-9]+)")
      set(${name} ${CMAKE_MATCH_2})
    endif()
  endforeach()
  math(EXPR hits "${direct_cache_hit} + ${preprocessed_cache_hit}")
  set(${hits_var} ${hits} PARENT_SCOPE)
  set(${misses_var} ${cache_miss} PARENT_SCOPE)
endfunction()

set(first ${OB_WORK}/clone)
set(second ${OB_WORK}/another/clone-in-a-longer-folder)
copy_tree(${first})
copy_tree(${second})

build_common_library(${first})
cache_counts(hits misses)
if(misses EQUAL 0)
  message(FATAL_ERROR "the first build compiled nothing through the cache (${hits} hits, 0 misses): "
    "the compiler launcher is not ccache")
endif()
execute_process(COMMAND ${CCACHE_PROGRAM} --zero-stats OUTPUT_QUIET)

build_common_library(${second})
cache_counts(hits misses)
math(EXPR calls "${hits} + ${misses}")
if(calls EQUAL 0)
  message(FATAL_ERROR "the second build compiled nothing through the cache")
endif()
math(EXPR percent "100 * ${hits} / ${calls}")
message(STATUS "second clone: ${hits} of ${calls} compilations from the cache (${percent} %)")
if(percent LESS 90)
  message(FATAL_ERROR "only ${hits} of ${calls} compilations of the second clone came from the cache "
    "(${percent} %, at least 90 % expected): something on the compile lines names the clone's folder")
endif()
file(REMOVE_RECURSE ${OB_WORK})
