# Our transcoding engine against the ffmpeg command-line tool on the same generated inputs, run
# by hand: transcode_bench [work folder] [pairs]. Prints the median per-pair ratios.
add_executable(transcode_bench ${CMAKE_CURRENT_LIST_DIR}/transcode_bench.cpp)
target_link_libraries(transcode_bench PRIVATE tarvo_engine_pipeline)
tarvo_warnings(transcode_bench)
