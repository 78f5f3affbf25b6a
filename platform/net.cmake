# HTTP for the update and news checks and the news page; only what goes on the network links
# Qt Network.
add_library(tarvo_platform_net STATIC
  ${CMAKE_CURRENT_LIST_DIR}/Http.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RichText.cpp)
target_link_libraries(tarvo_platform_net PUBLIC tarvo_platform PRIVATE Qt6::Network Qt6::Gui Qt6::Core)
tarvo_warnings(tarvo_platform_net)
