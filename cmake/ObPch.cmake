# Precompiled headers: most of a compile of this tree is the parsing of Qt's,
# the standard library's and GoogleTest's headers, the same in every file.
# They are parsed once per kind of target into a precompiled header that
# every target of that kind reuses: a kind is what the target compiles
# against (QtCore alone or QtWidgets too, GoogleTest or not) and whether its
# symbols are hidden, so that the header is compiled with the flags of the
# targets that use it. A header that does not fit a target's flags fails its
# compile (-Winvalid-pch with -Werror) rather than slowing it silently.
#
# A file that includes GLib's headers is compiled without: they name members
# "signals", which is a keyword of Qt's headers once those came first.
#
# ob_precompile_headers() is called once, after every target is defined.

# Every target compiles as threaded code (Qt is), so that one header fits
# the targets that link the thread library and those that do not.
add_compile_options(-pthread)

set(OB_PCH_CORE
  <algorithm> <functional> <map> <memory> <optional> <utility> <vector>
  <QByteArray> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QMap>
  <QSet> <QString> <QStringList> <QVariant>)
set(OB_PCH_WIDGETS
  <QApplication> <QCheckBox> <QComboBox> <QDialog> <QHBoxLayout> <QKeyEvent>
  <QLabel> <QLineEdit> <QPushButton> <QTimer> <QTreeWidget> <QVBoxLayout> <QWidget>)
set(OB_PCH_TESTS <gtest/gtest.h> <QTemporaryDir>)

# Whether <target> links <wanted> directly or through the libraries it links
# (the link rules' reading of the link properties, cmake/ObLinkRules.cmake).
function(_ob_pch_links target wanted out)
  set(seen)
  set(pending ${target})
  while(pending)
    list(POP_FRONT pending current)
    if(current IN_LIST seen OR NOT TARGET ${current})
      continue()
    endif()
    list(APPEND seen ${current})
    get_target_property(aliased ${current} ALIASED_TARGET)
    if(aliased)
      set(current ${aliased})
    endif()
    if(current STREQUAL wanted)
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
    _ob_direct_links(${current} links)
    list(APPEND pending ${links})
  endwhile()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

# The target that compiles the precompiled header of one kind, made the first
# time a target of that kind asks for it.
function(_ob_pch_donor widgets tests hidden out)
  # Named as a window target where it compiles against QtWidgets (the link
  # rules' naming).
  set(name ob_pch)
  set(headers ${OB_PCH_CORE})
  set(links Qt6::Core)
  if(widgets)
    list(APPEND headers ${OB_PCH_WIDGETS})
    list(APPEND links Qt6::Widgets)
  endif()
  if(tests)
    string(APPEND name _tests)
    list(APPEND headers ${OB_PCH_TESTS})
    list(APPEND links GTest::gtest)
  endif()
  if(hidden)
    string(APPEND name _hidden)
  endif()
  if(widgets)
    string(APPEND name _gui)
  endif()
  if(NOT TARGET ${name})
    set(source ${CMAKE_BINARY_DIR}/pch/${name}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "// The precompiled header's own compile.\n")
    add_library(${name} OBJECT ${source})
    target_link_libraries(${name} PRIVATE ${links})
    target_precompile_headers(${name} PRIVATE ${headers})
    if(hidden)
      set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
    endif()
  endif()
  set(${out} ${name} PARENT_SCOPE)
endfunction()

function(ob_precompile_headers)
  _ob_collect_targets(${CMAKE_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$"
        OR target MATCHES "^ob_pch")
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    if(NOT sources MATCHES "\\.cpp(;|$)")
      continue()
    endif()
    _ob_pch_links(${target} Qt6::Core core)
    if(NOT core)
      continue()
    endif()
    _ob_pch_links(${target} Qt6::Widgets widgets)
    _ob_pch_links(${target} GTest::gtest tests)
    get_target_property(visibility ${target} CXX_VISIBILITY_PRESET)
    set(hidden FALSE)
    if(visibility STREQUAL "hidden")
      set(hidden TRUE)
    endif()
    _ob_pch_donor(${widgets} ${tests} ${hidden} donor)
    set_property(TARGET ${target} PROPERTY PRECOMPILE_HEADERS_REUSE_FROM ${donor})
    get_target_property(folder ${target} SOURCE_DIR)
    foreach(source IN LISTS sources)
      if(NOT source MATCHES "\\.cpp$" OR source MATCHES "^\\$<")
        continue()
      endif()
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${folder} OUTPUT_VARIABLE file)
      if(EXISTS ${file})
        file(STRINGS ${file} glib REGEX "^[ \t]*#[ \t]*include[ \t]*<(glib|gio)")
        if(glib)
          set_property(SOURCE ${file} TARGET_DIRECTORY ${target} PROPERTY SKIP_PRECOMPILE_HEADERS ON)
        endif()
      endif()
    endforeach()
  endforeach()
endfunction()
