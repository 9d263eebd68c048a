# ob_check_link_rules(): fails the configuration when a link points the wrong
# way through the tiers. Call it once, after every folder has been added.
#
#   - a target under a component folder (OB_COMPONENT_FOLDERS) links a target
#     under desk/: components reach the main program only through the
#     interfaces in their include/ folders;
#   - a target under core/ links a target of this build outside common/ and
#     core/;
#   - a logic target reaches QtWidgets, directly or through what it links.
#     Window targets are those in a ui folder or named *_ui / *_gui, tests and
#     their helpers (in tests or testing folders), executables, modules, and
#     targets that assemble logic and windows into one deliverable (property
#     OB_ASSEMBLY, e.g. a component library).
#
# Folders are taken relative to OB_LINK_RULES_ROOT (default: the top source
# folder), so the check can be run on a small project of its own.

set(OB_COMPONENT_FOLDERS xmlio_c xmldtchk_c sxfchk_c mgmtinfo photoed verify)
define_property(TARGET PROPERTY OB_ASSEMBLY
  BRIEF_DOCS "Assembles logic and windows into one deliverable"
  FULL_DOCS "A target with OB_ASSEMBLY set may link QtWidgets.")
define_property(TARGET PROPERTY OB_BUILD_WIDE
  BRIEF_DOCS "Linked into every target of the build, in no tier"
  FULL_DOCS "A target with OB_BUILD_WIDE set (the sanitizer build's report hand-over) is no link between tiers.")

function(_ob_collect_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _ob_collect_targets(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# The targets a target names in its link properties, generator expressions
# reduced to the names they hold ($<LINK_ONLY:x> → x); others are skipped.
function(_ob_direct_links target out)
  get_target_property(type ${target} TYPE)
  set(links)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(l ${target} LINK_LIBRARIES)
    if(l)
      list(APPEND links ${l})
    endif()
  endif()
  get_target_property(il ${target} INTERFACE_LINK_LIBRARIES)
  if(il)
    list(APPEND links ${il})
  endif()
  set(result)
  foreach(item IN LISTS links)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
    if(item MATCHES "^\\$<" OR item STREQUAL "")
      continue()
    endif()
    list(APPEND result ${item})
  endforeach()
  list(REMOVE_DUPLICATES result)
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Folder of a target relative to the root; empty for targets outside it.
function(_ob_target_folder target root out)
  get_target_property(src ${target} SOURCE_DIR)
  file(RELATIVE_PATH rel ${root} ${src})
  if(rel MATCHES "^\\.\\.")
    set(rel "")
  endif()
  set(${out} "${rel}" PARENT_SCOPE)
endfunction()

function(_ob_tier folder out)
  string(REGEX MATCH "^[^/]+" top "${folder}")
  if(top IN_LIST OB_COMPONENT_FOLDERS)
    set(${out} component PARENT_SCOPE)
  elseif(top STREQUAL "common" OR top STREQUAL "core" OR top STREQUAL "desk")
    set(${out} ${top} PARENT_SCOPE)
  else()
    set(${out} other PARENT_SCOPE)
  endif()
endfunction()

function(_ob_is_window_target target folder out)
  get_target_property(type ${target} TYPE)
  get_target_property(assembly ${target} OB_ASSEMBLY)
  set(window FALSE)
  if(type STREQUAL "EXECUTABLE" OR type STREQUAL "MODULE_LIBRARY" OR type STREQUAL "UTILITY" OR assembly)
    set(window TRUE)
  elseif(target MATCHES "_(ui|gui)$")
    set(window TRUE)
  elseif("/${folder}/" MATCHES "/(ui|tests|testing)/")
    set(window TRUE)
  endif()
  set(${out} ${window} PARENT_SCOPE)
endfunction()

function(ob_check_link_rules)
  if(DEFINED OB_LINK_RULES_ROOT)
    set(root ${OB_LINK_RULES_ROOT})
  else()
    set(root ${CMAKE_SOURCE_DIR})
  endif()
  _ob_collect_targets(${CMAKE_SOURCE_DIR} targets)
  set(problems)

  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "UTILITY")
      continue()
    endif()
    _ob_target_folder(${target} ${root} folder)
    _ob_tier("${folder}" tier)
    _ob_direct_links(${target} links)
    foreach(dep IN LISTS links)
      if(NOT TARGET ${dep})
        continue()
      endif()
      get_target_property(imported ${dep} IMPORTED)
      get_target_property(wide ${dep} OB_BUILD_WIDE)
      if(imported OR wide)
        continue()
      endif()
      _ob_target_folder(${dep} ${root} depFolder)
      _ob_tier("${depFolder}" depTier)
      if(tier STREQUAL "component" AND depTier STREQUAL "desk")
        list(APPEND problems "${target} (${folder}) links ${dep} (${depFolder}): a component reaches the main program only through its include/ interfaces")
      elseif(tier STREQUAL "core" AND NOT depTier STREQUAL "common" AND NOT depTier STREQUAL "core")
        list(APPEND problems "${target} (${folder}) links ${dep} (${depFolder}): core links only common and core")
      endif()
    endforeach()

    # QtWidgets through anything the target links.
    _ob_is_window_target(${target} "${folder}" window)
    if(NOT window)
      set(seen ${target})
      set(queue ${links})
      set(path_to_widgets "")
      while(queue)
        list(POP_FRONT queue dep)
        if(dep IN_LIST seen)
          continue()
        endif()
        list(APPEND seen ${dep})
        if(dep MATCHES "^Qt[0-9]*::Widgets$")
          set(path_to_widgets ${dep})
          break()
        endif()
        if(TARGET ${dep})
          get_target_property(aliased ${dep} ALIASED_TARGET)
          if(aliased)
            list(APPEND queue ${aliased})
          endif()
          _ob_direct_links(${dep} more)
          list(APPEND queue ${more})
        endif()
      endwhile()
      if(path_to_widgets)
        list(APPEND problems "${target} (${folder}) reaches ${path_to_widgets}: logic targets are QtCore only (windows live in ui folders)")
      endif()
    endif()
  endforeach()

  if(problems)
    list(JOIN problems "\n  " text)
    message(FATAL_ERROR "Link rules broken:\n  ${text}")
  endif()
endfunction()
