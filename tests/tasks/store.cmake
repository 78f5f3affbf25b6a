tarvo_add_test(tarvo_tasks_store_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/TaskStoreTest.cpp
  LIBS tarvo_tasks_store)
