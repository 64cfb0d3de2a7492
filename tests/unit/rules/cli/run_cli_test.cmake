# Pipes the request lines through rules-cli and compares its answer with the expected lines.
# Usage: cmake -DCLI=<rules-cli> -DREQUESTS=<file> -DEXPECTED=<file> -P run_cli_test.cmake
execute_process(
    COMMAND ${CLI}
    INPUT_FILE ${REQUESTS}
    OUTPUT_VARIABLE answer
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "rules-cli exited with ${status}")
endif()
file(READ ${EXPECTED} expected)
if(NOT answer STREQUAL expected)
  message(FATAL_ERROR "rules-cli answered:\n${answer}\nexpected:\n${expected}")
endif()
