# One wheel step on a list view of 10,000 rows against a QPainter fill-and-blit of the same area,
# and the memory the rows take, run by hand: list_bench [runs]. Prints medians and ratios.
add_executable(list_bench ${CMAKE_CURRENT_LIST_DIR}/list_bench.cpp)
target_link_libraries(list_bench PRIVATE tarvo_ddui Qt6::Gui)
target_compile_definitions(list_bench PRIVATE TARVO_SKIN_DIR="${TARVO_APP_DIR}/skins")
add_dependencies(list_bench tarvo_skins)
tarvo_warnings(list_bench)
