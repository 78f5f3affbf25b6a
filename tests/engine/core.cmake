# Tests of the engine core. Loader tests bind fake libraries built here and copies of the
# system's FFmpeg libraries.
add_library(tarvo_fake_swresample_old SHARED ${CMAKE_CURRENT_LIST_DIR}/FakeSwresample.c)
add_library(tarvo_fake_swresample_incomplete SHARED ${CMAKE_CURRENT_LIST_DIR}/FakeSwresample.c)
target_link_libraries(tarvo_fake_swresample_old PRIVATE -L${FFMPEG_HEADERS_LIBRARY_DIRS} -Wl,--no-as-needed -lswresample)
tarvo_warnings(tarvo_fake_swresample_old)
tarvo_warnings(tarvo_fake_swresample_incomplete)

tarvo_add_test(EngineLoaderTest SOURCES ${CMAKE_CURRENT_LIST_DIR}/LoaderTest.cpp
  LIBS tarvo_engine_core)
target_compile_definitions(EngineLoaderTest PRIVATE
  TARVO_FFMPEG_LIBDIR="${FFMPEG_HEADERS_LIBRARY_DIRS}"
  TARVO_FAKE_SWRESAMPLE_OLD="$<TARGET_FILE:tarvo_fake_swresample_old>"
  TARVO_FAKE_SWRESAMPLE_INCOMPLETE="$<TARGET_FILE:tarvo_fake_swresample_incomplete>")
add_dependencies(EngineLoaderTest tarvo_fake_swresample_old tarvo_fake_swresample_incomplete)

tarvo_add_test(EngineLogTest SOURCES ${CMAKE_CURRENT_LIST_DIR}/LogTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainThreadTest.cpp LIBS tarvo_engine_core)

tarvo_add_test(EngineDecoderTest SOURCES ${CMAKE_CURRENT_LIST_DIR}/DecoderTest.cpp
  LIBS tarvo_engine_core)

tarvo_add_test(EngineVideoStageTest SOURCES ${CMAKE_CURRENT_LIST_DIR}/VideoStageTest.cpp
  LIBS tarvo_engine_core)

tarvo_add_test(EngineFormatConverterTest SOURCES ${CMAKE_CURRENT_LIST_DIR}/FormatConverterTest.cpp
  LIBS tarvo_engine_core)

tarvo_add_test(EngineProbeMediaTest SOURCES ${CMAKE_CURRENT_LIST_DIR}/ProbeMediaTest.cpp
  LIBS tarvo_engine_core)

tarvo_add_test(EngineUprightTest SOURCES ${CMAKE_CURRENT_LIST_DIR}/UprightTest.cpp
  LIBS tarvo_engine_core)
