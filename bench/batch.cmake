# tarvo-convert on a batch of many tiny files under ulimit -n 256, run by hand:
# batch_bench [work folder] [small count] [large count]. Prints both peak memories and the ratio.
add_executable(batch_bench ${CMAKE_CURRENT_LIST_DIR}/batch_bench.cpp)
target_compile_definitions(batch_bench PRIVATE TARVO_APP_DIR="${TARVO_APP_DIR}")
add_dependencies(batch_bench tarvo-convert)
tarvo_warnings(batch_bench)
