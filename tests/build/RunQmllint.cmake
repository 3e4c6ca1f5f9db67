# cmake -DBUILD_DIR=... -DTARGET=cinecue_lib_qmllint -P RunQmllint.cmake
# Builds the module's qmllint target and fails when qmllint reports anything. Qt 6.4's qmllint exits
# with 1 on a warning but with 0 when its findings are all of "info" level (unused imports, multi-line
# strings), so its output is read as well as its status.
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${TARGET}
                OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
message("${output}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${TARGET} failed (exit status ${status})")
endif()
if(output MATCHES "(Warning|Info|Error|Critical): ")
  message(FATAL_ERROR "qmllint reported findings")
endif()
