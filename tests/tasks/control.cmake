tarvo_add_test(tarvo_tasks_control_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/TaskControlTest.cpp
  LIBS tarvo_tasks_control)
