# Run by cpack on the files about to be packed: strips the programs the way dh_strip does.
find_program(STRIP_PROGRAMA strip REQUIRED)
file(GLOB programas ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin/*)
foreach(programa ${programas})
  execute_process(COMMAND ${STRIP_PROGRAMA} --remove-section=.comment --remove-section=.note
                          ${programa}
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
