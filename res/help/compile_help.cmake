# Compiles one help project with chmcmd into OUTPUT. chmcmd writes into its working folder
# and can end with a broken or empty file (exit 217 when a listed file's letter case differs
# from the disk's), so the file is compiled aside and moved into place only when chmcmd
# succeeded and said nothing of missing files.
#   cmake -DCHMCMD=... -DPROJECT=<.hhp> -DCOMPILED=<name the project gives> -DOUTPUT=<file>
#         -DWORK=<scratch folder> -P compile_help.cmake
foreach(_variable CHMCMD PROJECT COMPILED OUTPUT WORK)
  if(NOT DEFINED ${_variable})
    message(FATAL_ERROR "compile_help.cmake: ${_variable} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(
  COMMAND "${CHMCMD}" "${PROJECT}"
  WORKING_DIRECTORY "${WORK}"
  RESULT_VARIABLE _status
  OUTPUT_VARIABLE _output
  ERROR_VARIABLE _output)
set(_compiled "${WORK}/${COMPILED}")
if(NOT _status EQUAL 0)
  message(FATAL_ERROR "chmcmd ended with ${_status} on ${PROJECT}:\n${_output}")
endif()
if(_output MATCHES "(Error|Warning)")
  message(FATAL_ERROR "chmcmd complained about ${PROJECT}:\n${_output}")
endif()
if(NOT EXISTS "${_compiled}")
  message(FATAL_ERROR "chmcmd wrote no ${COMPILED} for ${PROJECT}:\n${_output}")
endif()
file(SIZE "${_compiled}" _size)
if(_size EQUAL 0)
  message(FATAL_ERROR "chmcmd wrote an empty ${COMPILED} for ${PROJECT}:\n${_output}")
endif()
file(RENAME "${_compiled}" "${OUTPUT}")
file(REMOVE_RECURSE "${WORK}")
