# Runs PROGRAM on TREE and checks its exit code (RC) and that its output holds TEXT.
execute_process(COMMAND ${PROGRAM} ${TREE} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL RC)
  message(FATAL_ERROR "exit code ${rc}, expected ${RC}:\n${out}")
endif()
string(FIND "${out}" "${TEXT}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "output lacks \"${TEXT}\":\n${out}")
endif()
