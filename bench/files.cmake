# Opening the File page over 5,000 converted-file lines (real files on disk) against reading the
# same list file with a plain loop, run by hand: files_bench [work folder] [runs]. Prints medians
# and the ratio.
add_executable(files_bench ${CMAKE_CURRENT_LIST_DIR}/files_bench.cpp)
target_link_libraries(files_bench PRIVATE tarvo_app_windows)
target_compile_definitions(files_bench PRIVATE TARVO_APP_DIR="${TARVO_APP_DIR}")
add_dependencies(files_bench tarvo_skins tarvo_resources)
tarvo_warnings(files_bench)
