tarvo_add_test(tarvo_cli_convert_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ProgressLineTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ConvertCliTest.cpp
  LIBS tarvo_cli_run)
add_dependencies(tarvo_cli_convert_tests tarvo-convert)
