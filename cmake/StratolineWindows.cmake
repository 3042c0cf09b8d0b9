# strato_add_window_layouts(<target> NAMESPACE <namespace> FUNCTION <function> HEADER <header>)
#
# A static library of the Designer layouts (*.ui) in the calling folder, each registered under its
# file's name by <namespace>::<function>(), which <header> of that folder declares. The
# registration source is written at configure time from the folder's layouts, so a new window
# needs no other change; each layout's generated header is a rule of its own, so that a layout
# added to the folder is compiled by the next build.
set(STRATO_WINDOW_REGISTRATION_TEMPLATE ${CMAKE_CURRENT_LIST_DIR}/window_registration.cpp.in)

function(strato_add_window_layouts target)
  cmake_parse_arguments(ARG "" "NAMESPACE;FUNCTION;HEADER" "" ${ARGN})
  find_package(Qt6 REQUIRED COMPONENTS Widgets)
  file(GLOB layouts CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.ui)
  set(layout_includes "")
  set(layout_entries "")
  foreach(layout ${layouts})
    get_filename_component(name ${layout} NAME_WE)
    string(APPEND layout_includes "#include \"ui_${name}.h\"\n")
    string(APPEND layout_entries
           "    ui::registerWindowLayout(\"${name}\", buildTop<Ui::${name}>);\n")
  endforeach()
  file(RELATIVE_PATH registration_folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(registration_header ${ARG_HEADER})
  set(registration_namespace ${ARG_NAMESPACE})
  set(registration_function ${ARG_FUNCTION})
  set(registration ${CMAKE_CURRENT_BINARY_DIR}/${target}_registration.cpp)
  configure_file(${STRATO_WINDOW_REGISTRATION_TEMPLATE} ${registration} @ONLY)

  qt6_wrap_ui(layout_headers ${layouts})
  add_library(${target} STATIC ${registration} ${layout_headers})
  target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}
                                       PRIVATE ${CMAKE_CURRENT_BINARY_DIR})
  target_link_libraries(${target} PUBLIC ui_qt)
  # The generated building of every window is long straight-line code, which the optimiser of a
  # sanitized build takes far longer over than the windows take to build unoptimised.
  if(SANITIZE)
    set_source_files_properties(${registration} PROPERTIES COMPILE_OPTIONS $<$<CONFIG:Debug>:-O0>)
  endif()
endfunction()
