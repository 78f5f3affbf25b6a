# The skinned window frame against a plain QPainter fill-and-blit of the same size, run by hand:
# ui_bench [skin folder] [runs]. Prints medians and ratios.
add_executable(ui_bench ${CMAKE_CURRENT_LIST_DIR}/ui_bench.cpp)
target_link_libraries(ui_bench PRIVATE tarvo_ddui Qt6::Gui)
target_compile_definitions(ui_bench PRIVATE TARVO_SKIN_DIR="${TARVO_APP_DIR}/skins")
add_dependencies(ui_bench tarvo_skins)
tarvo_warnings(ui_bench)
