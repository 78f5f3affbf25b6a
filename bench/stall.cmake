# Encoding speed while the main thread stalls 2 s at a time, against the same encoding with the
# main thread serving, run by hand: stall_bench [work folder] [pairs]. Prints the median ratio.
add_executable(stall_bench ${CMAKE_CURRENT_LIST_DIR}/stall_bench.cpp)
target_link_libraries(stall_bench PRIVATE tarvo_engine_pipeline)
tarvo_warnings(stall_bench)
