# The waiting tasks kept in the data folder between runs.
add_library(tarvo_tasks_store STATIC ${CMAKE_CURRENT_LIST_DIR}/TaskStore.cpp)
target_include_directories(tarvo_tasks_store PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(tarvo_tasks_store PUBLIC tarvo_tasks_model tarvo_core)
tarvo_warnings(tarvo_tasks_store)
