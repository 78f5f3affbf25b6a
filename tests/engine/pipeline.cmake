# Tests of the transcoding pipeline and the encoder component on generated media.
tarvo_add_test(EnginePipelineTest SOURCES ${CMAKE_CURRENT_LIST_DIR}/PipelineTest.cpp
  LIBS tarvo_engine_pipeline)
tarvo_add_test(EngineEncoderTest SOURCES ${CMAKE_CURRENT_LIST_DIR}/EncoderTest.cpp
  LIBS tarvo_engine_pipeline)
tarvo_add_test(EngineEncoderThreadsTest SOURCES ${CMAKE_CURRENT_LIST_DIR}/EncoderThreadsTest.cpp
  LIBS tarvo_engine_pipeline)
add_library(tarvo_paint_hook_module MODULE ${CMAKE_CURRENT_LIST_DIR}/PaintHookModule.c)
add_library(tarvo_no_process_hook_module MODULE ${CMAKE_CURRENT_LIST_DIR}/NoProcessHookModule.c)
tarvo_warnings(tarvo_paint_hook_module)
tarvo_warnings(tarvo_no_process_hook_module)
tarvo_add_test(EngineHookTest SOURCES ${CMAKE_CURRENT_LIST_DIR}/HookTest.cpp
  LIBS tarvo_engine_pipeline)
target_compile_definitions(EngineHookTest PRIVATE
  TARVO_PAINT_HOOK_MODULE="$<TARGET_FILE:tarvo_paint_hook_module>"
  TARVO_NO_PROCESS_HOOK_MODULE="$<TARGET_FILE:tarvo_no_process_hook_module>")
add_dependencies(EngineHookTest tarvo_paint_hook_module tarvo_no_process_hook_module)
tarvo_add_test(EngineTranscodeMediaTest SOURCES ${CMAKE_CURRENT_LIST_DIR}/TranscodeMediaTest.cpp
  LIBS tarvo_engine_pipeline)
tarvo_add_test(EngineIoWatchTest SOURCES ${CMAKE_CURRENT_LIST_DIR}/IoWatchTest.cpp
  LIBS tarvo_engine_pipeline)
tarvo_add_test(EngineSourceTimingTest SOURCES ${CMAKE_CURRENT_LIST_DIR}/SourceTimingTest.cpp
  LIBS tarvo_engine_pipeline)
tarvo_add_test(EngineStreamEncoderTest SOURCES ${CMAKE_CURRENT_LIST_DIR}/StreamEncoderTest.cpp
  LIBS tarvo_engine_pipeline)
tarvo_add_test(EngineStreamDecoderTest SOURCES ${CMAKE_CURRENT_LIST_DIR}/StreamDecoderTest.cpp
  LIBS tarvo_engine_pipeline)
