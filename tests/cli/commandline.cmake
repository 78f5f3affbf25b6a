tarvo_add_test(tarvo_cli_args_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/CommandLineTest.cpp
  LIBS tarvo_cli_args)
