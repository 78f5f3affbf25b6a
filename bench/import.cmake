# Import cost per file against ffprobe + the ffmpeg tool grabbing the same frame, run by hand:
# import_bench [work folder] [rounds]. Prints medians and ratios ours / peer.
add_executable(import_bench ${CMAKE_CURRENT_LIST_DIR}/import_bench.cpp)
target_link_libraries(import_bench PRIVATE tarvo_tasks_control)
target_compile_definitions(import_bench PRIVATE TARVO_APP_DIR="${TARVO_APP_DIR}")
add_dependencies(import_bench tarvo-convert)
tarvo_warnings(import_bench)
