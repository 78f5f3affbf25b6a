# The option parser of the transcoder: tokenizer, option table, handlers, presets.
add_library(tarvo_engine_options STATIC
  ${CMAKE_CURRENT_LIST_DIR}/FFOptionTokenizer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FFmpegOptContext.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FFmpegOpt.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FFmpegOptTable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FFmpegOptHandlers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FFmpegOptDefault.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FFmpegOptPresets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FFmpegOptTarget.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FFmpegOptAttachments.cpp)
target_include_directories(tarvo_engine_options PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(tarvo_engine_options PUBLIC tarvo_engine_core)
tarvo_warnings(tarvo_engine_options)
