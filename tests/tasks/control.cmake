tarvo_add_test(tarvo_tasks_control_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/TaskControlTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TaskBarStateTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ImportTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EngineErrorTextTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WatermarkBurnTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FormatsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SharedMediaImportTest.cpp
  LIBS tarvo_tasks_control)
