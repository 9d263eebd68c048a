# Configures small projects laid out like this one and checks that the link
# rules accept the right links and refuse each wrong one.
# cmake -DOB_TOP=<source folder> -DOB_WORK=<scratch folder> -P LinkRulesTest.cmake

file(REMOVE_RECURSE ${OB_WORK})

# project(<name> <links of each target>): common/obc, core/obk, desk/obd,
# desk/ui/obd_ui, xmlio_c/obx; WIDGETS stands for QtWidgets.
function(write_case name core_links desk_links component_links desk_ui_links)
  set(src ${OB_WORK}/${name}/src)
  file(WRITE ${src}/CMakeLists.txt "cmake_minimum_required(VERSION 3.25)
project(linkrules LANGUAGES NONE)
include(${OB_TOP}/cmake/ObLinkRules.cmake)
add_library(Qt6::Widgets INTERFACE IMPORTED)
add_library(Qt6::Core INTERFACE IMPORTED)
foreach(dir common core desk desk/ui xmlio_c)
  add_subdirectory(\${dir})
endforeach()
ob_check_link_rules()
")
  file(WRITE ${src}/common/CMakeLists.txt "add_library(obc INTERFACE)\ntarget_link_libraries(obc INTERFACE Qt6::Core)\n")
  file(WRITE ${src}/core/CMakeLists.txt "add_library(obk INTERFACE)\ntarget_link_libraries(obk INTERFACE ${core_links})\n")
  file(WRITE ${src}/desk/CMakeLists.txt "add_library(obd INTERFACE)\ntarget_link_libraries(obd INTERFACE ${desk_links})\n")
  file(WRITE ${src}/desk/ui/CMakeLists.txt "add_library(obd_ui INTERFACE)\ntarget_link_libraries(obd_ui INTERFACE ${desk_ui_links})\n")
  file(WRITE ${src}/xmlio_c/CMakeLists.txt "add_library(obx INTERFACE)\ntarget_link_libraries(obx INTERFACE ${component_links})\n")
endfunction()

set(failures)
function(expect name result expected_text)
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${OB_WORK}/${name}/src -B ${OB_WORK}/${name}/build
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(result STREQUAL "accepted")
    if(NOT rc EQUAL 0)
      set(failures "${failures}\n${name}: refused a right layout:\n${err}" PARENT_SCOPE)
    endif()
  else()
    if(rc EQUAL 0)
      set(failures "${failures}\n${name}: accepted a wrong link" PARENT_SCOPE)
    elseif(NOT err MATCHES "${expected_text}")
      set(failures "${failures}\n${name}: refused without naming the rule:\n${err}" PARENT_SCOPE)
    endif()
  endif()
endfunction()

#          name                 core       desk         component    desk/ui
write_case(right              "obc"       "obk obc"    "obk obc"    "obd Qt6::Widgets")
write_case(component_to_desk  "obc"       "obk"        "obk obd"    "obd")
write_case(core_to_desk       "obc obd"   "obc"        "obk"        "obd")
write_case(core_to_component  "obx"       "obc"        "obc"        "obd")
write_case(logic_widgets      "obc"       "obc Qt6::Widgets" "obc"  "obd")
write_case(logic_via_ui       "obc"       "obc"        "obc obd_ui" "obd Qt6::Widgets")

expect(right accepted "")
expect(component_to_desk refused "obx \\(xmlio_c\\) links obd \\(desk\\)")
expect(core_to_desk refused "obk \\(core\\) links obd \\(desk\\): core links only common and core")
expect(core_to_component refused "obk \\(core\\) links obx \\(xmlio_c\\)")
expect(logic_widgets refused "obd \\(desk\\) reaches Qt6::Widgets")
expect(logic_via_ui refused "obx \\(xmlio_c\\) reaches Qt6::Widgets")

if(failures)
  message(FATAL_ERROR "Link rule cases failed:${failures}")
endif()
message(STATUS "Link rules: the right layout configures, each wrong link fails the configuration")
