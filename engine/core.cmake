# The engine core: run-time binding of FFmpeg, logging, the main-thread call queue, the probe,
# frame conversion to RGB and the engine's own video filter stages.
add_library(tarvo_engine_core STATIC
  ${CMAKE_CURRENT_LIST_DIR}/FFBase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FFBitmap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FFDecode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FFDecodeVideo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FFFileInfo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FFFilterChain.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FFFormatConverter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FFInputGuard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FFInterrupt.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FFLoad.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FFLog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FFLogLevel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FFMainThread.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FFNativeEqStage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FFNativeHueStage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FFRotateStage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FFUtils.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FFVideoStage.cpp)
target_include_directories(tarvo_engine_core PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(tarvo_engine_core PUBLIC ffmpeg_headers Threads::Threads ${CMAKE_DL_LIBS})
tarvo_warnings(tarvo_engine_core)
