# The transcoding pipeline (one stage per file), the transcoder of a task and the encoder
# component with its queue and worker threads.
add_library(tarvo_engine_pipeline STATIC
  ${CMAKE_CURRENT_LIST_DIR}/FFPipeline.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FFDemux.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FFDec.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FFFilter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FFSync.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FFEnc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FFMux.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FFmpeg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FFTranscodeInit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FFTranscode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FFPassLog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FFProgress.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FFHooks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FFHookModule.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FFFormatConverterFromRGB.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FFTaskRun.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FFEncode.cpp)
target_include_directories(tarvo_engine_pipeline PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(tarvo_engine_pipeline PUBLIC tarvo_engine_options tarvo_engine_core)
tarvo_warnings(tarvo_engine_pipeline)
