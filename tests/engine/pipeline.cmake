# Tests of the transcoding pipeline and the encoder component on generated media.
tarvo_add_test(EnginePipelineTest SOURCES ${CMAKE_CURRENT_LIST_DIR}/PipelineTest.cpp
  LIBS tarvo_engine_pipeline)
tarvo_add_test(EngineEncoderTest SOURCES ${CMAKE_CURRENT_LIST_DIR}/EncoderTest.cpp
  LIBS tarvo_engine_pipeline)
tarvo_add_test(EngineHookTest SOURCES ${CMAKE_CURRENT_LIST_DIR}/HookTest.cpp
  LIBS tarvo_engine_pipeline)
tarvo_add_test(EngineTranscodeMediaTest SOURCES ${CMAKE_CURRENT_LIST_DIR}/TranscodeMediaTest.cpp
  LIBS tarvo_engine_pipeline)
