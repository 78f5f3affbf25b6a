# Windows, events, text, dialogs and desktop services over Qt. Public headers hold no Qt types.
add_library(tarvo_platform STATIC
  ${CMAKE_CURRENT_LIST_DIR}/Application.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainThreadQueue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PixelRows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SyntheticInput.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UriList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Window.cpp)
target_include_directories(tarvo_platform PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(tarvo_platform PRIVATE Qt6::Widgets Qt6::Gui Qt6::Core)
tarvo_warnings(tarvo_platform)

# Rasterising skin sources; only build tools link it.
add_library(tarvo_platform_svg STATIC ${CMAKE_CURRENT_LIST_DIR}/SvgRaster.cpp)
target_include_directories(tarvo_platform_svg PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(tarvo_platform_svg PRIVATE Qt6::Svg Qt6::Gui)
tarvo_warnings(tarvo_platform_svg)

# The main-thread call queue drained from the event loop; the application links it.
add_library(tarvo_platform_engine STATIC ${CMAKE_CURRENT_LIST_DIR}/EngineQueue.cpp)
target_link_libraries(tarvo_platform_engine PUBLIC tarvo_platform tarvo_core)
tarvo_warnings(tarvo_platform_engine)
