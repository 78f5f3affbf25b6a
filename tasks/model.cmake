# The task model without windows: records, the observable task list, option strings and names,
# progress texts, frame estimates.
add_library(tarvo_tasks_model STATIC
  ${CMAKE_CURRENT_LIST_DIR}/FailureQueue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrameCount.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OptionString.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OutputFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProgressText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SizeEstimate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TaskList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TimeLeft.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WatermarkBoard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WatermarkPlace.cpp)
target_include_directories(tarvo_tasks_model PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(tarvo_tasks_model PUBLIC tarvo_media_pictures tarvo_profiles ffmpeg_headers Threads::Threads)
tarvo_warnings(tarvo_tasks_model)
