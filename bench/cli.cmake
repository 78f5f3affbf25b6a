# tarvo-convert against the ffmpeg tool with the same option string, run by hand:
# cli_bench [work folder] [pairs]. Prints the median wall-time ratio per device default.
add_executable(cli_bench ${CMAKE_CURRENT_LIST_DIR}/cli_bench.cpp)
target_compile_definitions(cli_bench PRIVATE TARVO_APP_DIR="${TARVO_APP_DIR}")
add_dependencies(cli_bench tarvo-convert)
tarvo_warnings(cli_bench)
