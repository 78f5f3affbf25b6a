# The option parser of the transcoder: tokenizer, option table, handlers, presets.
add_library(tarvo_engine_options STATIC
  ${CMAKE_CURRENT_LIST_DIR}/options/FFOptionTokenizer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/options/FFmpegOptContext.cpp
  ${CMAKE_CURRENT_LIST_DIR}/options/FFmpegOpt.cpp
  ${CMAKE_CURRENT_LIST_DIR}/options/FFmpegOptTable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/options/FFmpegOptHandlers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/options/FFmpegOptDefault.cpp
  ${CMAKE_CURRENT_LIST_DIR}/options/FFmpegOptPresets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/options/FFmpegOptTarget.cpp
  ${CMAKE_CURRENT_LIST_DIR}/options/FFmpegOptAttachments.cpp)
target_include_directories(tarvo_engine_options PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(tarvo_engine_options PUBLIC tarvo_engine_core)
tarvo_warnings(tarvo_engine_options)
