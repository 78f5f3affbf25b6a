# The media probe against ffprobe on the same generated files, run by hand:
# probe_bench [work folder] [rounds]. Prints per-file medians and the ratios ours / ffprobe.
add_executable(probe_bench ${CMAKE_CURRENT_LIST_DIR}/probe_bench.cpp)
target_link_libraries(probe_bench PRIVATE tarvo_engine_core)
tarvo_warnings(probe_bench)
