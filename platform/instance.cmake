# Single instance and the desktop shell services of the application shell.
add_library(tarvo_platform_shell STATIC
  ${CMAKE_CURRENT_LIST_DIR}/LinkRecorder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SingleInstance.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HandOverMessage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Shell.cpp)
set_target_properties(tarvo_platform_shell PROPERTIES AUTOMOC ON)
target_include_directories(tarvo_platform_shell PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(tarvo_platform_shell PUBLIC tarvo_platform
  PRIVATE Qt6::Core Qt6::DBus Qt6::Gui Qt6::Network)
tarvo_warnings(tarvo_platform_shell)
