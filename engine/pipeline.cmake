# The transcoding pipeline (one stage per file), the transcoder of a task and the encoder
# component with its queue and worker threads.
add_library(tarvo_engine_pipeline STATIC
  ${CMAKE_CURRENT_LIST_DIR}/pipeline/FFPipeline.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pipeline/FFDemux.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pipeline/FFTimeJumps.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pipeline/FFFileSource.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pipeline/FFDec.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pipeline/FFFilter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pipeline/FFSync.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pipeline/FFEnc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pipeline/FFCodecThread.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pipeline/FFMux.cpp
  ${CMAKE_CURRENT_LIST_DIR}/encoder/FFmpeg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/encoder/FFTranscodeInit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/encoder/FFTranscode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/encoder/FFPassLog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/encoder/FFProgress.cpp
  ${CMAKE_CURRENT_LIST_DIR}/encoder/FFHooks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pipeline/FFHookModule.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pipeline/FFFormatConverterFromRGB.cpp
  ${CMAKE_CURRENT_LIST_DIR}/encoder/FFTaskRun.cpp
  ${CMAKE_CURRENT_LIST_DIR}/encoder/FFEncode.cpp)
target_include_directories(tarvo_engine_pipeline PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(tarvo_engine_pipeline PUBLIC tarvo_engine_options tarvo_engine_core)
tarvo_warnings(tarvo_engine_pipeline)
