# A full redraw of the gallery window (every control) against a plain QPainter fill-and-blit of
# the same area, run by hand: gallery_bench [runs]. Prints medians and ratios.
add_executable(gallery_bench ${CMAKE_CURRENT_LIST_DIR}/gallery_bench.cpp)
target_link_libraries(gallery_bench PRIVATE tarvo_gallery Qt6::Gui)
target_include_directories(gallery_bench PRIVATE ${CMAKE_SOURCE_DIR}/tools)
target_compile_definitions(gallery_bench PRIVATE TARVO_SKIN_DIR="${TARVO_APP_DIR}/skins")
add_dependencies(gallery_bench tarvo_skins)
tarvo_warnings(gallery_bench)
