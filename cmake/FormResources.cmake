# Form descriptions compiled into a program as RT_RCDATA resources, each
# named after its form class, upper-cased: the class on the description's
# first line ("object MainForm: TMainForm" gives TMAINFORM), which is what
# InitInheritedComponent and ReadComponentRes look for.
#
#   add_form_resources(Cuebench ${CMAKE_SOURCE_DIR}/resources/forms/CuebenchMain.form)
#
# Call it once per target, with all of its descriptions.
function(add_form_resources target)
  set(rc "${CMAKE_CURRENT_BINARY_DIR}/${target}_forms.rc")
  set(content "")
  set(files "")
  foreach(file IN LISTS ARGN)
    get_filename_component(path "${file}" ABSOLUTE)
    file(STRINGS "${path}" header LIMIT_COUNT 1 REGEX "[^ \t\r]")
    if(NOT header MATCHES "^[ \t]*(object|inherited|inline)[ \t]+([A-Za-z_][A-Za-z0-9_]*[ \t]*:[ \t]*)?([A-Za-z_][A-Za-z0-9_]*)")
      message(FATAL_ERROR "${path}: a form description begins with 'object <Name>: <TClass>'")
    endif()
    string(TOUPPER "${CMAKE_MATCH_3}" name)
    string(APPEND content "${name} RCDATA \"${path}\"\n")
    list(APPEND files "${path}")
    # The resource name comes from the file: read it again when it changes.
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${path}")
  endforeach()
  set(old "")
  if(EXISTS "${rc}")
    file(READ "${rc}" old)
  endif()
  if(NOT old STREQUAL content)
    file(WRITE "${rc}" "${content}")
  endif()
  set_source_files_properties("${rc}" PROPERTIES OBJECT_DEPENDS "${files}")
  target_sources(${target} PRIVATE "${rc}")
endfunction()
