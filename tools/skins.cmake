# Rasterises skin sources (SVG) into PNGs at build time, one per screen density.
add_executable(tarvo_skinraster ${CMAKE_CURRENT_LIST_DIR}/SkinRaster/SkinRaster.cpp)
target_link_libraries(tarvo_skinraster PRIVATE tarvo_platform_svg tarvo_ddui)
tarvo_warnings(tarvo_skinraster)

# Renders the application icon's sizes at build time.
add_executable(tarvo_iconraster ${CMAKE_CURRENT_LIST_DIR}/IconRaster/IconRaster.cpp)
target_link_libraries(tarvo_iconraster PRIVATE tarvo_platform_svg)
tarvo_warnings(tarvo_iconraster)
