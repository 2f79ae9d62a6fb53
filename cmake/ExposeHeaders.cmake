# Each library shows its users only its own headers. Its headers get a root of their own in
# the build tree, ROOT/<folder>/<name>.h, each a one-line header that includes the real one,
# and that root is the library's public include path instead of the source tree. A source
# can then include another folder's header only through a library it links, so an include
# against the direction of the dependencies fails to build.
#
#   lomaris_expose_headers(TARGET [FOLDER folder])
# exposes the headers among TARGET's sources as "folder/name.h" (FOLDER defaults to the
# target's folder relative to the project); the function may be called again for a
# second library in the same folder.
function(lomaris_expose_headers target)
  cmake_parse_arguments(PARSE_ARGV 1 _arg "" "FOLDER" "")
  get_target_property(_source_dir ${target} SOURCE_DIR)
  if(_arg_FOLDER)
    set(_folder "${_arg_FOLDER}")
  else()
    file(RELATIVE_PATH _folder "${PROJECT_SOURCE_DIR}" "${_source_dir}")
  endif()
  set(_root "${CMAKE_BINARY_DIR}/exposed/${target}")
  get_target_property(_type ${target} TYPE)
  if(_type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(_sources ${target} INTERFACE_SOURCES)
    set(_scope INTERFACE)
  else()
    get_target_property(_sources ${target} SOURCES)
    set(_scope PUBLIC)
  endif()
  foreach(_source IN LISTS _sources)
    if(NOT _source MATCHES "\\.h$")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH _source BASE_DIRECTORY "${_source_dir}" OUTPUT_VARIABLE _real)
    cmake_path(GET _real FILENAME _name)
    # Written only when it changes, so that configuring again rebuilds nothing.
    file(CONFIGURE OUTPUT "${_root}/${_folder}/${_name}"
         CONTENT "#include \"${_real}\"  // generated: ${_folder}/${_name} of ${target}\n")
  endforeach()
  target_include_directories(${target} ${_scope} "${_root}")
endfunction()
