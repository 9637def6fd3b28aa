# Checks a scrambled Config/ folder: each file starts with the marker, differs from its source,
# and the tool's --unscramble gives the source back byte for byte. EMULATOR, when set, is the
# command line that runs the tool (a cross build's user-mode emulator).
separate_arguments(emulator UNIX_COMMAND "${EMULATOR}")
file(GLOB sources ${SOURCE}/*.xml)
if(NOT sources)
  message(FATAL_ERROR "no files in ${SOURCE}")
endif()
file(MAKE_DIRECTORY ${WORK})
foreach(source ${sources})
  get_filename_component(name ${source} NAME)
  set(scrambled ${SCRAMBLED}/${name})
  # The marker "!T@H#E$n%c", compared as hex so that no byte is read as CMake syntax.
  file(READ ${scrambled} head LIMIT 10 HEX)
  if(NOT head STREQUAL "215440482345246e2563")
    message(FATAL_ERROR "${scrambled} does not start with the marker")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${source} ${scrambled}
                  RESULT_VARIABLE same)
  if(same EQUAL 0)
    message(FATAL_ERROR "${scrambled} is not scrambled")
  endif()
  execute_process(COMMAND ${emulator} ${TOOL} --unscramble ${scrambled} ${WORK}/${name} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "unscrambling ${scrambled} failed")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${source} ${WORK}/${name}
                  RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "${name} does not unscramble to its source")
  endif()
endforeach()
list(LENGTH sources count)
message(STATUS "${count} files scramble and unscramble")
