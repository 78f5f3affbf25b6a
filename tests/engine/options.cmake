# Tests of the option parser: the tokenizer needs no FFmpeg, the parser binds the system's.
tarvo_add_test(EngineOptionTokenizerTest SOURCES ${CMAKE_CURRENT_LIST_DIR}/OptionTokenizerTest.cpp
  LIBS tarvo_engine_options)
tarvo_add_test(EngineOptionParserTest SOURCES ${CMAKE_CURRENT_LIST_DIR}/OptionParserTest.cpp
  LIBS tarvo_engine_options)
tarvo_add_test(EngineOptionHostStringsTest
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/OptionHostStringsTest.cpp
  LIBS tarvo_engine_options tarvo_tasks_model)
tarvo_add_test(EngineOptionAttachmentTest
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/OptionAttachmentTest.cpp LIBS tarvo_engine_options)
