tarvo_add_test(tarvo_tasks_model_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/OptionStringTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OutputNameTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TaskListTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProgressTextTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SizeEstimateTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TimeLeftTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FrameCountTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WatermarkBoardTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OutputFileTest.cpp
  LIBS tarvo_tasks_model)
