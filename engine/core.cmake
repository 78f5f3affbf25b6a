# The engine core: run-time binding of FFmpeg, logging, the main-thread call queue, the probe,
# frame conversion to RGB and the engine's own video filter stages.
add_library(tarvo_engine_core STATIC
  ${CMAKE_CURRENT_LIST_DIR}/binding/FFBase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pipeline/FFBitmap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/probe/FFDecode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/probe/FFDecodeVideo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/probe/FFFileInfo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/probe/FFFrameCapture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pipeline/FFFilterChain.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pipeline/FFFormatConverter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/binding/FFInputGuard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/binding/FFInterrupt.cpp
  ${CMAKE_CURRENT_LIST_DIR}/binding/FFLoad.cpp
  ${CMAKE_CURRENT_LIST_DIR}/binding/FFLog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/binding/FFLogLevel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pipeline/FFNativeEqStage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pipeline/FFNativeHueStage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pipeline/FFRotateStage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pipeline/FFUpright.cpp
  ${CMAKE_CURRENT_LIST_DIR}/binding/FFUtils.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pipeline/FFVideoStage.cpp)
target_include_directories(tarvo_engine_core PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(tarvo_engine_core PUBLIC tarvo_core ffmpeg_headers Threads::Threads ${CMAKE_DL_LIBS})
tarvo_warnings(tarvo_engine_core)
