# The converter driver and the task page's control logic over the real engine.
add_library(tarvo_tasks_control STATIC
  ${CMAKE_CURRENT_LIST_DIR}/Converter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ConverterProbe.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EngineErrorText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LoadThread.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SourceProblem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TaskBarState.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TaskControl.cpp)
target_include_directories(tarvo_tasks_control PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(tarvo_tasks_control PUBLIC tarvo_tasks_model tarvo_engine tarvo_model tarvo_i18n)
tarvo_warnings(tarvo_tasks_control)
